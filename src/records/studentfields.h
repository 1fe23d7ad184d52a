#pragma once

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/recordindex.h"
#include "core/programstate.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <unordered_set>
#include <utility>

// The student window's fields: what a record shows as, what the shown texts
// write back, and the rules each field applies when it gets or leaves the focus.
namespace bv {

// Indexes of the text fields txtSRD.
enum StudentField : int {
    FieldAddress = 0,
    FieldCity = 1,
    FieldState = 2,
    FieldPostalCode = 3,
    FieldGuardian = 4,
    FieldPhone1 = 5,
    FieldPhone2 = 6,
    FieldPhone3 = 7,
    FieldTuition = 8,
    FieldYear = 9,
    FieldBirthDate = 10,
    FieldGrade = 11,
    FieldCodes = 12,
    FieldMisc = 13,
    FieldFirstMeasurement =
        14, // bust; waist, hips, inseam, outseam, girth, height, size, misc follow
};
inline constexpr int StudentFieldCount = 23;
// How many characters each field holds as the window shows it: the record's
// text widths, the tuition as "###0.00" up to 99999.99, the birth date in the
// long date form "mmm dd yyyy".
inline constexpr std::array<int, StudentFieldCount> StudentFieldWidths{
    30, 15, 4, 10, 30, 12, 12, 12, 8, 4, 11, 2, 4, 64, 4, 4, 4, 4, 4, 4, 4, 4, 4};
// How many characters each field's text takes in the record, so also in its
// box; 0 for the tuition and the birth date, which are kept as a figure and a date.
inline constexpr std::array<int, StudentFieldCount> StudentFieldLengths{
    30, 15, 4, 10, 30, 12, 12, 12, 0, 4, 0, 2, 4, 64, 4, 4, 4, 4, 4, 4, 4, 4, 4};

// The texts the window shows for a record.
struct StudentFieldTexts {
    QString name; // the name list's text
    std::array<QString, StudentFieldCount> fields;
    QString age;          // lblAge
    QString familyNumber; // lblFamilyNumber
};

// Trailing blanks removed; tuition "###0.00"; birth date in dateFormat; the
// comment's first 64 characters.
StudentFieldTexts StudentFieldTextsOf(const StudentRecord& record, const QString& dateFormat);

// The record as it was read for showing, and the texts it was shown as.
struct ShownStudent {
    StudentRecord record;
    StudentFieldTexts texts;
};

// The record the window's texts stand for. A text still as it was shown keeps
// the stored value, so that showing a record and saving it writes the same
// bytes even where the display rounds (tuition past the cent, a date with a
// time, an age stored with a blank). Changed texts are read: tuition as a
// figure (one that is none keeps the stored tuition), a birth date that is not a date as today, an empty code
// field as "%", a measurement beginning with "--" as blanks. The account
// values, classes and minutes come from the shown-student state.
StudentRecord StudentRecordFromFields(const StudentFieldTexts& now, const ShownStudent& shown,
                                      const CurrentStudentState& current, const QDate& today);

// --- focus and keys ---------------------------------------------------------

// The text a field shows once it has the focus: today's date in the birth
// date, "0.00" in the tuition, "0" in the postal code and anything beginning
// with "--" are emptied for typing.
QString FocusedFieldText(int index, const QString& text, const QString& todayText);

// --- leaving a field --------------------------------------------------------

// Fields that become "--" when left empty (all but city, postal code, tuition,
// birth date and codes).
bool FillsEmptyWithDashes(int index);
// An empty or "--" postal code is stored as "00000".
bool PostalCodeNeedsZeros(const QString& text);

struct TuitionLeave {
    QString text;
    bool refused = false; // beep; nothing is saved by this leave
};
// Only a figure ("1,250.00"), shown again "###0.00"; empty is "0.00"; anything
// else is refused and shows "0.00".
TuitionLeave TuitionLeaveRule(const QString& text);


// --- the city picker --------------------------------------------------------

QString CityPickerEntry(const QString& city, const QString& postalCode);
// The picker's text read as city and postal code: an entry ("city:code") gives
// both; the city already shown (case aside) keeps the shown city and code; any
// other text is refused (nullopt), so a stray word never blanks a stored city.
std::optional<std::pair<QString, QString>>
CityPickerChoice(const QString& text, const QString& shownCity, const QString& shownPostalCode);

// --- labels and panels --------------------------------------------------------

QString StudentNumberLabel(int number); // " Student No. 00007"
QString RecordPanelText(int position, int count);
// Characters 1-10, 11-20 and 21-30 of the phone-labels setting (k = 0, 1, 2).
QString PhoneLabelCaption(const QString& phoneLabels, int k);
QString StudentWindowCaption(const ProgramState& state);

enum class TuitionHeadingKind { Scale1, Scale2, Plain };
TuitionHeadingKind TuitionHeadingFor(const TuitionState& tuition);
QString TuitionHeadingText(TuitionHeadingKind kind);
// "Scale 2" wins over "Scale 1"; "Total Cost" when no scale is in use.
QString ScalePanelText(const TuitionState& tuition);

bool IsTemporarilyDeleted(const QString& codes);
// Some category status "+" or some balance above 0.
bool HasBalanceDue(const StudentRecord& record);
bool OnAutomaticCardList(const QString& flags);
// The first address 1 holding an at sign of a student (StRD2.dat) or a family
// (FmRD2.dat) of the data folder, without surrounding blanks; empty when none.
QString AccountEMailAddress(const ProgramState& state, bool family, int number);
// The numbers of StRD2.dat (students) or FmRD2.dat (families) of the data
// folder whose first address holds an at sign; none when the file is missing.
std::unordered_set<int> EMailAccountNumbers(const ProgramState& state, bool family);
// EFTRec.dat of the data folder has an account for "S" or "F" and the number.
bool AccountHasEftAccount(const ProgramState& state, bool family, int number);
// StRD2.dat of the data folder has an address with an at sign for the student.
bool StudentHasEMailAddress(const ProgramState& state, int number);
// EFTRec.dat of the data folder has an account for "S" and the number.
bool StudentHasEftAccount(const ProgramState& state, int number);
// The two questions asked of every student shown, answered from the keys of the
// data folder's files, read again only when a file may have been written since.
class StudentLinks {
public:
    StudentLinks();
    // StRD2.dat has an address with an at sign for the student.
    bool hasEMailAddress(const ProgramState& state, int number);
    // EFTRec.dat has an account for "S" and the number.
    bool hasEftAccount(const ProgramState& state, int number);

private:
    RecordFileIndex mail_;
    RecordFileIndex eft_;
};

} // namespace bv
