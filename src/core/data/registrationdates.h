#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/registrationdaterecord.h"

#include <QDate>
#include <QString>
#include <optional>

// The registration dates of the data folder: StRD.dat for students, FmRD.dat
// for families, one 60-byte record per number, the first record with the
// number counting. Kept in the data folder, so a number keeps its date in
// every year and location.
namespace bv {

enum class AccountKind { Student, Family };

QString RegistrationDatesPath(const ProgramState& state, AccountKind kind);

struct RegistrationDateFound {
    int position = 0; // 0 = no record has the number
    RegistrationDateRecord record;
    // A real date: the stored day number is 10 or more.
    bool hasDate() const { return position > 0 && record.RegistrationDate >= 10; }
};

// The first record with the number; nullopt (with the reason) when the file
// exists but can not be read. A missing file has no records.
std::optional<RegistrationDateFound> FindRegistrationDate(const QString& path, int number,
                                                          QString* error = nullptr);

// A new record: the number, the date, a blank old address and zero spare bytes.
RegistrationDateRecord NewRegistrationDate(int number, const QDate& date);

// Appends a record (the file is made when missing); false with the reason.
bool AppendRegistrationDate(const QString& path, const RegistrationDateRecord& record,
                            QString* error = nullptr);
// Writes a record at its position (1..count+1); false with the reason.
bool PutRegistrationDate(const QString& path, int position, const RegistrationDateRecord& record,
                         QString* error = nullptr);

} // namespace bv
