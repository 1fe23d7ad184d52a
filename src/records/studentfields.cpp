/*
 * Converts a student record to the texts shown in the window and back, and answers small questions
 * about an account's e-mail, EFT and balance. StudentFieldTextsOf makes the texts;
 * StudentRecordFromFields later compares the edited texts with those first shown and rewrites
 * mainly what differs, so both must format a field the same way. In between, FocusedFieldText
 * empties placeholders on entering a field and the leave rules put them back. The account lookups
 * read the address and EFT files, and the deletion checks use the EFT one.
 */
#include "records/studentfields.h"

#include "core/data/studentfile.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/emailaddresses.h"

namespace bv {

namespace {

using legacy::padTo;
using legacy::rtrim;

// Stands for an empty field on the screen. On saving, a measurement that starts with it is stored
// as blanks.
const QString Dashes = QStringLiteral("--");

// Indexed by the same field numbers as the texts, so a field added or moved needs its width at the
// same place.
constexpr const auto& Widths = StudentFieldLengths;

// Lets the loops below treat the text fields alike. The pointer leads into the given record, so
// writing through it changes that record and it must not outlive it. An index without a text
// member gives null, and callers have to skip it.
QString* textField(StudentRecord& r, int index) {
    switch (index) {
    case FieldAddress:
        return &r.Address;
    case FieldCity:
        return &r.City;
    case FieldState:
        return &r.State;
    case FieldPostalCode:
        return &r.PostalCode;
    case FieldGuardian:
        return &r.Guardian;
    case FieldPhone1:
        return &r.Phone1;
    case FieldPhone2:
        return &r.Phone2;
    case FieldPhone3:
        return &r.Phone3;
    case FieldYear:
        return &r.Year;
    case FieldGrade:
        return &r.Grade;
    case FieldCodes:
        return &r.Codes;
    case FieldMisc:
        return &r.Misc;
    default:
        if (index >= FieldFirstMeasurement && index < StudentFieldCount)
            return &r.Measurements[static_cast<std::size_t>(index - FieldFirstMeasurement)];
        return nullptr;
    }
}

} // namespace

// The name and age have members of their own outside the indexed fields.
StudentFieldTexts StudentFieldTextsOf(const StudentRecord& record, const QString& dateFormat) {
    StudentFieldTexts t;
    // A copy is needed because textField hands out pointers that can be written through, which a
    // const record does not allow.
    StudentRecord r = record;
    t.name = r.Name.trimmed();
    for (int i = 0; i < StudentFieldCount; ++i) {
        // Misc is shown only up to 64 characters. The texts kept for comparison are cut the same
        // way, so an untouched Misc is not taken for an edited one and its stored remainder
        // survives a save.
        if (QString* f = textField(r, i))
            t.fields[static_cast<std::size_t>(i)] = rtrim(i == FieldMisc ? f->left(64) : *f);
    }
    // Tuition and birth date are not stored as text, so the loop leaves them out and they are
    // formatted here.
    t.fields[FieldTuition] = r.Tuition.toFixed2();
    t.fields[FieldBirthDate] =
        legacy::formatDate(legacy::dateFromDayNumber(r.BirthDate), dateFormat);
    t.age = r.Age.trimmed();
    t.familyNumber = QString::number(r.FamilyNumber);
    return t;
}

StudentRecord StudentRecordFromFields(const StudentFieldTexts& now, const ShownStudent& shown,
                                      const CurrentStudentState& current, const QDate& today) {
    const StudentRecord& was = shown.record;
    const StudentFieldTexts& then = shown.texts;
    // Starting from the record as it was read keeps every value that nobody edited, including any
    // that the screen text shows only in part or in another form.
    StudentRecord r = was;

    r.Number = static_cast<int16_t>(current.CurrentStudentNumber);
    r.Name = now.name == then.name ? was.Name : padTo(now.name, 30);

    for (int i = 0; i < StudentFieldCount; ++i) {
        QString* f = textField(r, i);
        if (!f)
            continue;
        const auto k = static_cast<std::size_t>(i);
        const QString& text = now.fields[k];
        // An empty code field is stored as "%" even if it was already empty when shown, so this
        // test has to come before the comparison. A measurement starting with dashes is likewise
        // blanked whether or not it was edited.
        if (i == FieldCodes && text.isEmpty()) {
            *f = padTo(QStringLiteral("%"), 4);
        } else if (i >= FieldFirstMeasurement && text.startsWith(Dashes)) {
            *f = padTo(QString(), Widths[k]);
        } else if (text != then.fields[k]) {
            *f = padTo(text, Widths[k]);
        }
    }

    // A tuition that is no figure (still being typed) stores nothing; its leave refuses it.
    if (now.fields[FieldTuition] != then.fields[FieldTuition])
        r.Tuition = Currency::parseAmount(now.fields[FieldTuition]).value_or(was.Tuition);
    // An edited date that cannot be read is stored as today's date; one left alone keeps its
    // stored day number and is not parsed again.
    if (now.fields[FieldBirthDate] != then.fields[FieldBirthDate]) {
        const auto date = legacy::parseDate(now.fields[FieldBirthDate]);
        r.BirthDate = legacy::toDayNumber(date ? *date : today);
    }
    if (now.age != then.age)
        r.Age = padTo(now.age, 2);
    if (now.familyNumber != then.familyNumber)
        r.FamilyNumber = legacy::toInt16HalfEven(legacy::Val(now.familyNumber));

    // From here on the values come from the current student state, not from the texts, and replace
    // those in the record without a comparison. The state must therefore belong to the student
    // being saved, or another student's classes and balances would be written.
    r.ClassMinutes = static_cast<int16_t>(current.StudentClassMinutes);
    r.Flags = padTo(current.StudentFlags, 4);
    r.PrevStatementDate = current.StudentPrevStatementDate;
    r.PrevStatementAmount = current.StudentPrevStatementAmount;
    for (std::size_t s = 0; s < r.Classes.size(); ++s)
        r.Classes[s] = static_cast<int16_t>(current.StudentSchedule[s]);
    r.Balances = current.StudentBalances;
    for (std::size_t c = 0; c < r.Statuses.size(); ++c)
        r.Statuses[c] = padTo(current.StudentStatuses[c], 1);
    return r;
}

// --- focus and keys ---------------------------------------------------------

QString FocusedFieldText(int index, const QString& text, const QString& todayText) {
    // Placeholders are cleared on entry so that typing does not have to delete them first. Only
    // the exact text counts for date, tuition and postal code: "0.00" is emptied, "10.00" stays.
    if (index == FieldBirthDate && text == todayText)
        return QString();
    if (index == FieldTuition && text == QLatin1String("0.00"))
        return QString();
    if (text.startsWith(Dashes))
        return QString();
    if (index == FieldPostalCode && text == QLatin1String("0"))
        return QString();
    return text;
}

// --- leaving a field --------------------------------------------------------

bool FillsEmptyWithDashes(int index) {
    // The fields left out have other ways to stand empty: tuition goes back to "0.00", a postal
    // code is tested by PostalCodeNeedsZeros, and empty codes become "%" when stored.
    return index != FieldCity && index != FieldPostalCode && index != FieldTuition &&
           index != FieldBirthDate && index != FieldCodes;
}

bool PostalCodeNeedsZeros(const QString& text) {
    return text.isEmpty() || text == Dashes;
}

// Gives the text to put in the field and whether the entry was refused. Empty gives "0.00" without
// refusal, "45" gives "45.00", and "1/2" gives "0.00" with refusal.
TuitionLeave TuitionLeaveRule(const QString& text) {
    if (text.isEmpty())
        return TuitionLeave{QStringLiteral("0.00"), false};
    // Only a figure is an amount; "1/2", "12-5" or "1,50" are refused like any
    // other text rather than read as a date, half a number or its first digits.
    const auto amount = Currency::parseAmount(text);
    if (!amount)
        return TuitionLeave{QStringLiteral("0.00"), true};
    return TuitionLeave{amount->toFixed2(), false};
}

// --- the city picker --------------------------------------------------------

QString CityPickerEntry(const QString& city, const QString& postalCode) {
    // CityPickerChoice splits the entry at this colon again, so the two must change together.
    return city + QLatin1Char(':') + postalCode;
}

std::optional<std::pair<QString, QString>>
CityPickerChoice(const QString& text, const QString& shownCity, const QString& shownPostalCode) {
    // Splits at the first colon and takes at most 12 characters after it: "Salem:97301" gives
    // "Salem" and "97301". Without a colon, only the city already shown is accepted, ignoring case
    // and outer blanks, and it comes back in its shown spelling with its postal code. Any other
    // text gives no choice.
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        return std::make_pair(text.left(colon), text.mid(colon + 1, 12));
    if (text.trimmed().compare(shownCity.trimmed(), Qt::CaseInsensitive) == 0)
        return std::make_pair(shownCity, shownPostalCode);
    return std::nullopt;
}

// --- labels and panels --------------------------------------------------------

QString StudentNumberLabel(int number) {
    // Pads with zeros to five digits, so 12 reads "00012".
    return QStringLiteral(" Student No. ") +
           legacy::formatNumber(static_cast<double>(number), QStringLiteral("00000"));
}

QString RecordPanelText(int position, int count) {
    return QStringLiteral("Record ") + QString::number(position) + QLatin1Char('/') +
           QString::number(count);
}

QString PhoneLabelCaption(const QString& phoneLabels, int k) {
    // The three captions sit in one string, ten characters each, and k counts from 0: k = 1 takes
    // characters 10 to 19, "Phone 2" and its blanks in the default. A string that is too short
    // gives a shorter or empty caption.
    const QString value =
        phoneLabels.isEmpty() ? QStringLiteral("Phone 1   Phone 2   Phone 3   ") : phoneLabels;
    return value.mid(10 * k, 10);
}

QString StudentWindowCaption(const ProgramState& state) {
    return QStringLiteral("SRD - Student Record Display - ") + state.folders.CurrentYear +
           LocationCaptionSuffixFor(state);
}

// Looks only at entry 1 of each rate table, and the student rates win when both are set.
TuitionHeadingKind TuitionHeadingFor(const TuitionState& tuition) {
    if (tuition.StudentTuitionRates[1] > Currency())
        return TuitionHeadingKind::Scale1;
    if (tuition.MinuteTuitionRates[1] > Currency())
        return TuitionHeadingKind::Scale2;
    return TuitionHeadingKind::Plain;
}

QString TuitionHeadingText(TuitionHeadingKind kind) {
    switch (kind) {
    case TuitionHeadingKind::Scale1:
        return QStringLiteral("Tuition Scale 1");
    case TuitionHeadingKind::Scale2:
        return QStringLiteral("Tuition Scale 2");
    case TuitionHeadingKind::Plain:
        break;
    }
    return QStringLiteral("Tuition");
}

// Tests the minute rates first, the reverse of TuitionHeadingFor. With both rates above zero the
// panel reads "Scale 2" while the heading reads "Tuition Scale 1".
QString ScalePanelText(const TuitionState& tuition) {
    if (tuition.MinuteTuitionRates[1] > Currency())
        return QStringLiteral("Scale 2");
    if (tuition.StudentTuitionRates[1] > Currency())
        return QStringLiteral("Scale 1");
    return QStringLiteral("Total Cost");
}

// Looks at the first character only and is case-sensitive, so "T" does not count.
bool IsTemporarilyDeleted(const QString& codes) {
    return codes.startsWith(QLatin1Char('t'));
}

// Each balance is judged alone, so a credit does not offset a debt: 20.00 in one and -50.00 in
// another still counts as due. A "+" status is enough by itself, even with a zero balance.
// Statuses are read by the balance's index, so the two arrays must run in parallel.
bool HasBalanceDue(const StudentRecord& record) {
    for (std::size_t c = 0; c < record.Balances.size(); ++c) {
        if (record.Statuses[c].startsWith(QLatin1Char('+')) || record.Balances[c] > Currency())
            return true;
    }
    return false;
}

bool OnAutomaticCardList(const QString& flags) {
    return flags.startsWith(QLatin1Char('1'));
}

namespace {

// Only the first address decides; a record with just a second address counts as having no e-mail.
bool holdsEMailAddress(const EMailAddressRecord& r) {
    return r.Address1.contains(QLatin1Char('@'));
}

// Students and families share this one file, so the letter in the reference is what tells them
// apart.
QString eftPath(const ProgramState& state) {
    return InDataRoot(state, QStringLiteral("EFTRec.dat"));
}

// An account's reference without blanks ("S12", "F7").
QString eftReference(const QByteArray& record) {
    QString reference = EftAccount::decode(record).AccountReference;
    reference.remove(QLatin1Char(' '));
    return reference;
}

// Must build the same form that eftReference yields once the blanks are gone. The whole text is
// compared, so "S1" does not match "S12".
QString eftReferenceOf(bool family, int number) {
    return (family ? QStringLiteral("F") : QStringLiteral("S")) + QString::number(number);
}

} // namespace

// Each lookup is given the record length and a function that makes a record's key. A record
// without a usable address gets an empty key, which can never equal the text of a number.
StudentLinks::StudentLinks()
    : mail_(EMailAddressRecord::Length,
            [](const QByteArray& b) {
                const EMailAddressRecord r = EMailAddressRecord::decode(b);
                return holdsEMailAddress(r) ? QString::number(r.Number) : QString();
            }),
      eft_(EftAccount::Length, eftReference) {}

bool StudentLinks::hasEMailAddress(const ProgramState& state, int number) {
    return mail_.contains(EMailAddressesPath(state, false), QString::number(number));
}

bool StudentLinks::hasEftAccount(const ProgramState& state, int number) {
    KeepOwnerOnly(eftPath(state));
    return eft_.contains(eftPath(state), eftReferenceOf(false, number));
}

// Goes on past records for the number that have no "@", so a later usable address is still found.
// An empty result means there is none.
QString AccountEMailAddress(const ProgramState& state, bool family, int number) {
    for (const QByteArray& b : RecordFile::readAll(EMailAddressesPath(state, family),
                                                   EMailAddressRecord::Length)) {
        const EMailAddressRecord r = EMailAddressRecord::decode(b);
        if (r.Number == number && holdsEMailAddress(r))
            return r.Address1.trimmed();
    }
    return QString();
}

// Collects the numbers in one pass, which suits a caller with many accounts, since
// AccountEMailAddress reads the file again on each call. Several records for one number leave a
// single entry.
std::unordered_set<int> EMailAccountNumbers(const ProgramState& state, bool family) {
    std::unordered_set<int> numbers;
    for (const QByteArray& b : RecordFile::readAll(EMailAddressesPath(state, family),
                                                   EMailAddressRecord::Length)) {
        const EMailAddressRecord r = EMailAddressRecord::decode(b);
        if (holdsEMailAddress(r))
            numbers.insert(r.Number);
    }
    return numbers;
}

// Reads the file anew on each call and stops at the first match; FindDeletionBlock relies on it
// for both students and families.
bool AccountHasEftAccount(const ProgramState& state, bool family, int number) {
    const QString wanted = eftReferenceOf(family, number);
    KeepOwnerOnly(eftPath(state));
    for (const QByteArray& b : RecordFile::readAll(eftPath(state), EftAccount::Length)) {
        if (eftReference(b) == wanted)
            return true;
    }
    return false;
}

bool StudentHasEMailAddress(const ProgramState& state, int number) {
    return !AccountEMailAddress(state, false, number).isEmpty();
}

bool StudentHasEftAccount(const ProgramState& state, int number) {
    return AccountHasEftAccount(state, false, number);
}

} // namespace bv
