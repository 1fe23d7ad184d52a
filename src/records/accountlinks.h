#pragma once

#include "core/programstate.h"
#include "core/values/currency.h"

#include <QString>

// Small rules of the record windows' links that are not a file of their own.
namespace bv {

// The "Previous Statement" box's text: the date in the date format and the
// amount billed, or that there is no record of one for this student (family) (date 0).
QString PreviousStatementText(double date, Currency amount, const QString& name,
                              const QString& dateFormat, const QString& crLf, bool family = false);

// A student's picture: "Pic" + number + ".bmp" in the "PicturePath" folder.
QString StudentPicturePath(const ProgramState& state, int number);

} // namespace bv
