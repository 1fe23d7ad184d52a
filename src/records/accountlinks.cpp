/*
 * Words the previous-statement message and builds the picture path from values handed in, keeping
 * no state between calls.
 */
#include "records/accountlinks.h"

#include "core/files/paths.h"
#include "core/values/legacy.h"

namespace bv {

QString PreviousStatementText(double date, Currency amount, const QString& name,
                              const QString& dateFormat, const QString& crLf, bool family) {
    // Day number 0 stands for no statement, so the name and amount go unused here and only the
    // family flag changes the wording.
    if (date == 0)
        return QStringLiteral("Brelvano can find no available record of a previous statement "
                              "for this ") +
               (family ? QStringLiteral("family.") : QStringLiteral("student."));
    return legacy::formatDate(legacy::dateFromDayNumber(date), dateFormat) +
           QStringLiteral(" was the last time a statement was sent to ") + name +
           QStringLiteral(".") + crLf + legacy::formatNumber(amount, QStringLiteral("$#,##0.00")) +
           QStringLiteral(" was the total amount billed.");
}

QString StudentPicturePath(const ProgramState& state, int number) {
    // The number is not padded: student 7 gives Pic7.bmp, not Pic007.bmp.
    return resolveCase(state.config.ConfigOptions[8],
                       QStringLiteral("Pic") + QString::number(number) + QStringLiteral(".bmp"));
}

} // namespace bv
