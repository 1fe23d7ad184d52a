#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace bv {

// MONTHS.DAT as written: one item a line, the 20 names and then, after the 20
// rates written bare as exact decimals ("0.07"), the 20 kinds, texts in double
// quotes. Index 1..20 of each array.
QByteArray IncomeCategoryFileText(const std::array<QString, 21>& names,
                                  const std::array<QString, 21>& rates,
                                  const std::array<QString, 21>& kinds);

// NSIC.DAT as written: the 10 non-student names in double quotes, then their
// 10 rates bare. Index 1..10 of each array.
QByteArray NonStudentCategoryFileText(const std::array<QString, 11>& names,
                                      const std::array<QString, 11>& rates);

// The category files a new year-and-location folder starts with: MONTHS.DAT
// (" 1 ---------" to "20 ---------", rates 0, kinds "V"), NSIC.DAT (ten names
// of nine dashes, rates 0) and EXPCAT.DAT (the expense program's 50 names and
// 50 lines of 0,0), each replaced whole.
// failedPath: the file that could not be written.
bool WriteStartingCategoryFiles(const QString& yearStudioFolder, QString* error = nullptr,
                                QString* failedPath = nullptr);

} // namespace bv
