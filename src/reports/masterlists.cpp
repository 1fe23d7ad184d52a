/*
 * Turns student records into the text of the master lists, the code definition lists, the
 * all-information table and the grid printouts. The list builders go through StudentsByName from
 * slot 1, load each record into the shared StudentRec, format it and collect the result; printing
 * is left to the caller. They take the name order as it stands, so it has to be built beforehand.
 * Headings and lines are lined up purely by counted characters, so a width changed in a line
 * builder needs the same change in its heading.
 */
#include "reports/masterlists.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/listprinting.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "records/studentfields.h"

#include <algorithm>

namespace bv {

namespace {

QString currencyText(Currency amount) {
    return legacy::formatNumber(amount, QStringLiteral("$#,##0.00"));
}

// P of lists 1 and 5: name 30, the number and the family number.
QString commonPrefix(const StudentRecord& r) {
    // Adds up to 50 characters when each part keeps its width: 30 + 2 + 5 + 4 + 5 + 4. What lists
    // 1 and 5 append starts right after that.
    return FixedWidth(r.Name, 30) + legacy::blanks(2) + Num5(r.Number) + legacy::blanks(4) + Num5(r.FamilyNumber) +
           legacy::blanks(4);
}

} // namespace

QString FixedWidth(const QString& text, int n) {
    return legacy::padTo(text, n);
}

QString AgeTwoDigits(const QString& age) {
    // A blank age stays two blanks; formatted as a number it would print "00". An age of "7"
    // becomes "07".
    if (age.trimmed().isEmpty())
        return FixedWidth(age, 2);
    return legacy::formatNumber(legacy::Val(age), QStringLiteral("00"));
}

QString Num5(int number) {
    // 42 becomes three blanks and "42". A number of more than five characters is not cut and
    // pushes the rest of the line to the right.
    return QString::number(number).rightJustified(5, QLatin1Char(' '));
}

// Each number brings its own leading blank, so classes 3 and 12 give " 3 12". Slots with 0 or less
// are passed over, and a student without classes gives an empty text.
QString ClassListText(const StudentRecord& r) {
    QString out;
    for (int slot = 1; slot <= 25; ++slot) {
        if (r.Classes[std::size_t(slot)] > 0)
            out += QLatin1Char(' ') + QString::number(r.Classes[std::size_t(slot)]);
    }
    return out;
}

QString MeasurementLine(const StudentRecord& r) {
    // Matched by index to Measurements, which is read from 0, unlike Classes. The blanks inside
    // the labels separate the eight columns.
    static const char* const labels[8] = {"Bst: ",   " Wst: ",  " Hps: ",  " Insm: ",
                                          " Outsm: ", " Grth: ", " Hght: ", "  Sz: "};
    QString out;
    for (std::size_t i = 0; i < 8; ++i)
        out += QLatin1String(labels[i]) + FixedWidth(r.Measurements[i], 4);
    return out;
}

PrintedList MasterListLayout(int list, bool byCodes) {
    PrintedList l;
    // These values serve lists 1, 5, 6, 7 and 8; lists 2 and 3 set their own. In each case the
    // heading tab is 6 more than the line tab, so the two move together.
    l.minimumAdjust = -5;
    l.headingTab = 12;
    l.lineTab = 6;
    switch (list) {
    case 1:
        l.columnHeading = QStringLiteral("Name") + legacy::blanks(24) +
                          QStringLiteral("No.   Family    Code  Classes");
        break;
    case 2:
        // The address columns make this one of the widest lines, and it starts furthest to the
        // left. By codes or not, "Guardian" begins at the same character of the heading, just as
        // the column does in the line.
        l.minimumAdjust = -1;
        l.headingTab = 8;
        l.lineTab = 2;
        l.boldLines = true;
        l.columnHeading = QStringLiteral("Name") + legacy::blanks(17) +
                          (byCodes ? QStringLiteral(" No. Code   Guardian")
                                   : QStringLiteral("No.    Fam  Guardian")) +
                          legacy::blanks(23) + QStringLiteral("Address");
        break;
    case 3:
        l.minimumAdjust = -7;
        l.headingTab = 14;
        l.lineTab = 8;
        l.boldLines = true;
        // By codes, "Guardian" stands one character further left, because the code column is one
        // narrower than the family number.
        l.columnHeading = QStringLiteral("Name") + legacy::blanks(20) +
                          (byCodes ? QStringLiteral("No.  Code  Guardian")
                                   : QStringLiteral("No.    Fam  Guardian")) +
                          legacy::blanks(23) + QStringLiteral("Phone 1      Phone 2      Phone 3");
        break;
    case 5:
        l.columnHeading = QStringLiteral("Name") + legacy::blanks(24) +
                          QStringLiteral("No.   Family     Tuition");
        break;
    case 6:
        // Lists 6 and 7 take only their layout from here; CodeDefinitionLine makes their lines.
        l.boldLines = true;
        l.columnHeading = QStringLiteral("Name") + legacy::blanks(18) + QStringLiteral("No.   Code");
        break;
    case 7:
        l.boldLines = true;
        l.columnHeading = QStringLiteral("Name") + legacy::blanks(18) + QStringLiteral("No.    Code");
        break;
    case 8:
        l.columnHeading = QStringLiteral("Name") + legacy::blanks(24) +
                          QStringLiteral("No.   Code    BirthDate       Age");
        break;
    default:
        break;
    }
    return l;
}

QString MasterListLine(int list, bool byCodes, const StudentRecord& r) {
    const QString codes = FixedWidth(r.Codes, 4);
    switch (list) {
    case 1:
        // The code is four wide and the class list starts with a blank of its own. Without a code
        // selection one more blank goes between them.
        return commonPrefix(r) + codes + (byCodes ? QString() : QStringLiteral(" ")) +
               ClassListText(r);
    case 2:
        // The name is one wider by codes to make up for the narrower code: 25+1+5+2+4+2 and
        // 24+1+5+2+5+2 both come to 39, so the guardian starts in the same column either way.
        return (byCodes ? FixedWidth(r.Name, 25) : FixedWidth(r.Name, 24)) + legacy::blanks(1) + Num5(r.Number) +
               legacy::blanks(2) + (byCodes ? codes : Num5(r.FamilyNumber)) + legacy::blanks(2) +
               FixedWidth(r.Guardian, 30) + legacy::blanks(1) + FixedWidth(r.Address, 30) + legacy::blanks(1) +
               FixedWidth(r.City, 15) + legacy::blanks(1) + FixedWidth(r.State, 4) + legacy::blanks(1) +
               FixedWidth(r.PostalCode, 10);
    case 3:
        // The name is 27 wide in both forms, so the guardian starts after 41 characters by codes
        // and after 42 otherwise. The heading shifts with it.
        return FixedWidth(r.Name, 27) + legacy::blanks(1) + Num5(r.Number) + legacy::blanks(2) +
               (byCodes ? codes : Num5(r.FamilyNumber)) + legacy::blanks(2) + FixedWidth(r.Guardian, 30) +
               legacy::blanks(1) + FixedWidth(r.Phone1, 12) + legacy::blanks(1) + FixedWidth(r.Phone2, 12) + legacy::blanks(1) +
               FixedWidth(r.Phone3, 12);
    case 5:
        // "$120.00" gets one blank in front to fill eight places. A longer amount such as
        // "$1,234.50" is not cut and runs one place further right.
        return commonPrefix(r) + currencyText(r.Tuition).rightJustified(8, QLatin1Char(' '));
    case 8:
        return FixedWidth(r.Name, 30) + legacy::blanks(2) + Num5(r.Number) + legacy::blanks(3) + codes + legacy::blanks(4) +
               legacy::formatDate(legacy::dateFromDayNumber(r.BirthDate),
                                  QStringLiteral("dd-mmm-yyyy")) +
               legacy::blanks(6) + AgeTwoDigits(r.Age);
    // Lists 6 and 7 come here, as does list 4, whose text MasterList4Block builds.
    default:
        return QString();
    }
}

QString CodeDefinitionLine(const StudentRecord& r, const QString& studentCodeText) {
    return FixedWidth(r.Name, 24) + legacy::blanks(2) + Num5(r.Number) + legacy::blanks(4) + FixedWidth(r.Codes, 4) +
           legacy::blanks(1) + studentCodeText;
}


// Called once for each student listed, so the totals cover exactly the printed lines. Each age is
// cut to a whole number before it is added.
void MasterListTotals::add(const StudentRecord& r) {
    ++count;
    tuition += r.Tuition;
    // A blank or unreadable age counts 0.
    ages += int64_t(legacy::Val(r.Age));
}

QStringList MasterListClosingLines(int list, bool byCodes, const MasterListTotals& totals) {
    switch (list) {
    case 1:
        // The count closes list 1 only when it was made for a code selection; the full list ends
        // without a line.
        if (byCodes)
            return {QStringLiteral("There are ") + QString::number(totals.count) +
                    QStringLiteral(" students on this list.")};
        return {};
    case 5:
        return {QString::number(totals.count) + QStringLiteral(" students; ") +
                currencyText(totals.tuition) + QStringLiteral(" total tuition.")};
    case 8:
        // Nobody listed, no average.
        if (totals.count == 0)
            return {};
        // The cast keeps the fraction that whole-number division would drop. Students without an
        // age are still in the count: ages 10, 12 and a blank give 22 / 3, printed as "07.3".
        return {QStringLiteral("Average Age = ") +
                legacy::formatNumber(double(totals.ages) / totals.count, QStringLiteral("00.0"))};
    default:
        return {};
    }
}

PrintedList BuildMasterList(ProgramState& state, int list,
                            const std::optional<CodeSelection>& selection) {
    const bool byCodes = selection.has_value();
    PrintedList out = MasterListLayout(list, byCodes);
    // Puts the selection and an empty line above the list.
    if (byCodes)
        out.leadLines = {SelectionLine(*selection), QString()};
    MasterListTotals totals;
    const std::vector<int>& byName = state.files.StudentsByName;
    for (std::size_t i = 1; i < byName.size(); ++i) {
        if (!GetStudent(state, byName[i]))
            continue;
        const StudentRecord& r = state.files.StudentRec;
        // With a selection the codes alone decide, so a temporarily deleted student appears if the
        // selection takes his code. Without one, those students are left out.
        if (byCodes ? !selection->Selects(r.Codes) : IsTemporarilyDeleted(r.Codes))
            continue;
        out.lines << MasterListLine(list, byCodes, r);
        totals.add(r);
    }
    out.closingLines = MasterListClosingLines(list, byCodes, totals);
    return out;
}

PrintedList BuildCodeDefinitionList(ProgramState& state, bool nonFamilyOnly) {
    // The heading follows the choice of students: list 6 without family students, list 7 with
    // everyone.
    PrintedList out = MasterListLayout(nonFamilyOnly ? 6 : 7, false);
    const std::vector<int>& byName = state.files.StudentsByName;
    for (std::size_t i = 1; i < byName.size(); ++i) {
        if (!GetStudent(state, byName[i]))
            continue;
        const StudentRecord& r = state.files.StudentRec;
        if (IsTemporarilyDeleted(r.Codes) || (nonFamilyOnly && r.FamilyNumber != 0))
            continue;
        // Gets only the state, so the student's record must already be loaded. Its result is read
        // from StudentCodeText on the next line and has to be made anew for each student.
        BuildCodeText(state);
        out.lines << CodeDefinitionLine(r, state.config.StudentCodeText);
    }
    // Counts the lines made, so students passed over above are not in the total.
    out.closingLines = {QStringLiteral("Total Students this Printout = ") +
                        QString::number(out.lines.size())};
    return out;
}

// Gives six rows for each student. The age is printed as stored, so "7" stays "7 " where list 8
// shows "07", and the caller chooses the date format.
QStringList MasterList4Block(const StudentRecord& r, const QString& dateFormat) {
    return {FixedWidth(r.Name, 30) + legacy::blanks(2) + Num5(r.Number) + legacy::blanks(2) +
                QStringLiteral("Family: ") + Num5(r.FamilyNumber) + legacy::blanks(2) +
                QStringLiteral("Class: ") + ClassListText(r),
            FixedWidth(r.Address, 30) + legacy::blanks(2) + FixedWidth(r.City, 15) + legacy::blanks(2) + FixedWidth(r.State, 4) +
                legacy::blanks(2) + FixedWidth(r.PostalCode, 10) + QStringLiteral("  Year: ") +
                FixedWidth(r.Year, 4),
            FixedWidth(r.Guardian, 30) + legacy::blanks(2) + FixedWidth(r.Phone1, 12) + legacy::blanks(2) +
                FixedWidth(r.Phone2, 12) + legacy::blanks(2) + FixedWidth(r.Phone3, 12),
            QStringLiteral("BirthDate: ") +
                legacy::formatDate(legacy::dateFromDayNumber(r.BirthDate), dateFormat) +
                QStringLiteral("  Age: ") + FixedWidth(r.Age, 2) + QStringLiteral("  Grade: ") +
                FixedWidth(r.Grade, 2) + QStringLiteral("  Tuition: ") + currencyText(r.Tuition) +
                QStringLiteral("  Code: ") + FixedWidth(r.Codes, 4),
            MeasurementLine(r),
            QStringLiteral("Msc: ") + FixedWidth(r.Misc, 64)};
}

// Returns a place in the name list, not a record position, ready to be the start of AllInfoText.
// Whatever names no known student falls back to 1, the top of the list.
int StartInNameOrder(const ProgramState& state, const QString& answer, bool allowLower) {
    if (answer == QLatin1String("All") || answer == QLatin1String("ALL") ||
        (allowLower && answer == QLatin1String("all")))
        return 1;
    // Read wide: a number past the 16-bit range is no student's, never another's.
    const double value = legacy::Val(answer);
    // The negated form also turns away a value that is not a number, and it keeps the conversion
    // to int below within range.
    if (!(value >= 1 && value <= 32767))
        return 1;
    const int position = StudentPosition(state, int(legacy::roundHalfEven(value)));
    if (position == 0)
        return 1;
    const std::vector<int>& byName = state.files.StudentsByName;
    // The search begins behind the unused slot 0, so the list must have at least that entry.
    // Record position 7 standing in slot 3 gives 3.
    const auto it = std::find(byName.begin() + 1, byName.end(), position);
    return it == byName.end() ? 1 : int(it - byName.begin());
}

// The 21 titles stand in the same order as the values of AllInfoFields. A column added to or moved
// in one has to follow in the other.
QStringList AllInfoHeading() {
    return {QStringLiteral("Name"),      QStringLiteral("Stud Num"),   QStringLiteral("Family Num"),
            QStringLiteral("Address"),   QStringLiteral("City"),       QStringLiteral("State"),
            QStringLiteral("Postal/Zip"), QStringLiteral("Year"),      QStringLiteral("Guardian"),
            QStringLiteral("Phone1"),    QStringLiteral("Phone2"),     QStringLiteral("Phone3"),
            QStringLiteral("BirthDate"), QStringLiteral("Age"),        QStringLiteral("Grade"),
            QStringLiteral("Tuition"),   QStringLiteral("Code"),       QStringLiteral("Measurements"),
            QStringLiteral("Misc"),      QStringLiteral("Classes"),    QStringLiteral("First Class")};
}

QStringList AllInfoFields(const StudentRecord& r, const QString& dateFormat) {
    // A code with a "%" anywhere in it leaves its column empty; any other goes out padded to four.
    // The last column is class slot 1 as stored, so it shows 0 where the class list would leave
    // the slot out.
    const QString codes = FixedWidth(r.Codes, 4);
    return {FixedWidth(r.Name, 30),
            Num5(r.Number),
            Num5(r.FamilyNumber),
            FixedWidth(r.Address, 30),
            FixedWidth(r.City, 15),
            FixedWidth(r.State, 4),
            FixedWidth(r.PostalCode, 10),
            FixedWidth(r.Year, 4),
            FixedWidth(r.Guardian, 30),
            FixedWidth(r.Phone1, 12),
            FixedWidth(r.Phone2, 12),
            FixedWidth(r.Phone3, 12),
            legacy::formatDate(legacy::dateFromDayNumber(r.BirthDate), dateFormat),
            FixedWidth(r.Age, 2),
            FixedWidth(r.Grade, 2),
            currencyText(r.Tuition),
            codes.contains(QLatin1Char('%')) ? QString() : codes,
            MeasurementLine(r),
            QStringLiteral("Msc: ") + FixedWidth(r.Misc, 64),
            QStringLiteral(" ") + ClassListText(r),
            QString::number(r.Classes[1])};
}

ListClipboardText AllInfoText(ProgramState& state, int start,
                              const std::function<void(int)>& progress) {
    ListClipboardText text;
    text.addLine(AllInfoHeading());
    const std::vector<int>& byName = state.files.StudentsByName;
    // A start below 1 is raised to 1 so that the unused slot 0 is never read. A start past the end
    // gives the heading alone.
    for (std::size_t i = std::size_t(std::max(start, 1)); i < byName.size(); ++i) {
        // The callback may be empty. It gets the place in the name list and runs before the
        // student is tested, so it also moves on for students left out.
        if (progress)
            progress(int(i));
        // The read comes first: the codes belong to this student only once it has succeeded.
        if (!GetStudent(state, byName[i]) || IsTemporarilyDeleted(state.files.StudentRec.Codes))
            continue;
        text.addLine(AllInfoFields(state.files.StudentRec, state.config.DateFormat));
    }
    return text;
}


QString GridPrintLine(const std::array<QString, 4>& row) {
    // The third column starts after 39 characters and the fourth after 46. With a first column of
    // five, 9 + 5 + 2 + 22 makes 38, so the cut at 22 leaves one blank before the third.
    return legacy::padTo(legacy::blanks(9) + row[0] + legacy::blanks(2) + row[1].left(22), 39) +
           legacy::padTo(row[2], 7) + row[3];
}

QStringList GridFileLines(const GridRows& rows) {
    // Three headings for four columns: the first column is written without one, hence the k - 1
    // below.
    static const char* const headings[3] = {"Name", "Fam No.", "Code(s)"};
    QStringList out;
    for (const auto& row : rows) {
        // Each grid row becomes four lines, the first column alone at the margin and the other
        // three indented under it with their headings.
        out << row[0];
        for (std::size_t k = 1; k < 4; ++k)
            out << legacy::blanks(5) + QLatin1String(headings[k - 1]) + legacy::blanks(4) + row[k];
    }
    return out;
}

} // namespace bv
