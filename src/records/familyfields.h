#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/familyrecord.h"
#include "records/studentlist.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The family window's name list, its fields and the texts of its labels.
namespace bv {

// Indexes of the text boxes txtFRD.
enum FamilyField : int {
    FamAddress = 0,
    FamCity = 1,
    FamState = 2,
    FamPostalCode = 3,
    FamMailingName = 4,
    FamPhone1 = 5,
    FamPhone2 = 6,
    FamPhone3 = 7,
    FamTuition = 8,
    FamMisc = 9,
};
inline constexpr int FamilyFieldCount = 10;
// How many characters each field holds as the window shows it: the record's
// text widths and the tuition as "###0.00" up to 99999.99.
inline constexpr std::array<int, FamilyFieldCount> FamilyFieldWidths{30, 15, 4,  10, 35,
                                                                     12, 12, 12, 8,  60};
// How many characters each field's text takes in the record, so also in its
// box; 0 for the tuition, which is kept as a figure.
inline constexpr std::array<int, FamilyFieldCount> FamilyFieldLengths{30, 15, 4,  10, 35,
                                                                      12, 12, 12, 0,  60};

// Every family of the open family file whose name does not begin with a
// blank, in name order without regard to case (equal names in record order);
// upperNames gets the listed families' 30-character names in upper case, in
// record order, for the equal-name warning.
void ReadFamilyNameList(ProgramState& state, QList<NameListEntry>& entries,
                        QStringList& upperNames);
// The equal-name warning, once for each name that more than one family holds.
void WarnEqualFamilyNames(AppContext& ctx, const QStringList& upperNames);
// FamiliesByName[i]: the record position of the i-th family (blank names
// included) in order of the 30-character name; element 0 unused.
void BuildFamiliesByName(ProgramState& state);

// What the boxes show for a record: text fields without trailing blanks, the
// tuition "###0.00".
std::array<QString, FamilyFieldCount> FamilyFieldTextsOf(const FamilyRecord& record);

// The family shown: the record as it was read and the texts it was shown as.
struct ShownFamily {
    FamilyRecord record;
    std::array<QString, FamilyFieldCount> texts;
    QString name;
};
// The record the window stands for. A box still holding what was shown keeps
// the stored value (a tuition of 34.9965 stays), the classes of members and
// minutes are the shown record's, members, balances, statuses, flags and the
// previous statement come from the shown-family state; member slots 0 and 6 are 0.
FamilyRecord FamilyRecordFromFields(const QString& name,
                                    const std::array<QString, FamilyFieldCount>& texts,
                                    const ShownFamily& shown, const CurrentFamilyState& current);

// The text a box shows once it has the focus: "--..." emptied (all but the
// tuition), a tuition of "0.00" and a postal code of "0" emptied.
QString FamilyFocusedText(int index, const QString& text);

struct FamilyTuitionLeave {
    QString text;
    bool refused = false; // beep
};
// A figure without a sign ("1,250.00") is an amount shown "###0.00"; empty
// is "0.00"; anything else is refused as "0.00".
FamilyTuitionLeave FamilyTuitionLeaveRule(const QString& text);

// Label4: "3 Classes - 3.5 hrs" (the minutes in hours to two places, trailing zeros dropped).
QString FamilyClassesLabel(int classes, int minutes);
QString FamilyNumberLabel(int number); // " Family No. 00012"
QString FamilyWindowCaption(const ProgramState& state);
// lblBasedUpon: the scale in use, empty when none.
QString TuitionBasedUponText(const TuitionState& tuition);
// Status panel 5: "Temp Del", "1 Member", "0 Members" or empty.
QString FamilyStatusPanelText(bool tempDeleted, int members);
bool FamilyTemporarilyDeleted(const QString& flags);
// A category balance above 0.
bool FamilyHasBalanceDue(const FamilyRecord& record);

// The clipboard text of Copy: name, address, "city state  postal", an empty
// line, the member lines; CR LF between lines.
QString FamilyCopyText(const QString& name, const std::array<QString, FamilyFieldCount>& texts,
                       const QStringList& memberLines);

} // namespace bv
