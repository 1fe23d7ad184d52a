/*
 * Decides who gets a label, builds the rows of each label and hands them to a LabelSheet. A job
 * asks its questions first, then walks record positions or copied records in name, postal-code,
 * class or file order, drops those it must skip and places the rest one by one. GetStudent and
 * GetFamily load into one shared record in state.files, so a reference to it holds only until the
 * next read. The name orders count from 1 with slot 0 unused, and EnsureNameOrders has to run
 * before they are used. The range checks yield the record positions that PrintRangeLabels takes.
 */
#include "reports/labels.h"

#include "core/data/familyfile.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "records/familyfields.h"
#include "records/studentfields.h"
#include "records/studentlist.h"

#include <algorithm>
#include <numeric>

namespace bv::labels {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

const QString Title = QStringLiteral("Labels");

// City and state lose their trailing blanks so that the parts close up; the postal code goes in as
// stored. "Salem   ", "OR  " and "97301" with a gap of 2 give "Salem OR  97301".
QString cityLine(const QString& city, const QString& state, const QString& postal, int gap) {
    return legacy::rtrim(city) + QLatin1Char(' ') + legacy::rtrim(state) +
           QString(gap, QLatin1Char(' ')) + postal;
}

QString nameFirst(const StudentRecord& s) {
    return FirstNameFirst(legacy::rtrim(s.Name));
}

// The guardian is returned with its stored padding, which does no harm on a row where nothing
// follows it. CodeLines adds text after the name and so trims for itself.
QString addressee(const StudentRecord& s, bool toGuardian) {
    return toGuardian ? s.Guardian : nameFirst(s);
}

bool inClass(const StudentRecord& s, int classNumber) {
    // The class slots in use are 1 to 25; slot 0 is left out here as in the other walks over
    // Classes.
    for (int slot = 1; slot <= 25; ++slot)
        if (s.Classes[std::size_t(slot)] == classNumber)
            return true;
    return false;
}


// "Label Addressed To Guardian . . . ?": Yes the guardian, No the student,
// nullopt after Cancel (with its beep).
std::optional<bool> askGuardian(AppContext& ctx, const QString& sentence) {
    const QString crlf = ctx.state.CrLf;
    QString text =
        QStringLiteral("Brelvano will print these labels addressed to the Guardian.  If this is "
                       "Ok, click YES.") +
        crlf + crlf +
        QStringLiteral("If this is not Ok; you would rather have the labels addressed with the "
                       "Student Name instead of the Guardian Name, click NO.");
    // The range labels pass an empty sentence, because they leave nobody out for an e-mail
    // address.
    if (!sentence.isEmpty())
        text += crlf + crlf + sentence;
    const Answer a = ctx.dialogs().message(MessageSpec{
        QStringLiteral("Label Addressed To Guardian . . . ?"), text, Icon::Question,
        Buttons::YesNoCancel, 1, false});
    if (a == Answer::Cancel) {
        ctx.dialogs().beep();
        return std::nullopt;
    }
    // Cancel is gone by now, so every answer but Yes means the student's name.
    return a == Answer::Yes;
}

QString fileInData(const ProgramState& state, const QString& name) {
    return resolveCase(state.folders.DataRoot, name);
}

} // namespace

// --- lines ------------------------------------------------------------------------

std::vector<LabelLine> FamilyLines(const FamilyRecord& f) {
    // Every row builder here returns four rows. A family needs only three, so a blank one fills up
    // the label at the bottom.
    return {{legacy::rtrim(f.MailingName)},
            {legacy::rtrim(f.Address)},
            {cityLine(f.City, f.State, f.PostalCode, 2)},
            {QStringLiteral(" ")}};
}

std::vector<LabelLine> StudentLines(const StudentRecord& s, bool toGuardian) {
    // The unused row stands at the top here, not at the bottom as on family labels.
    return {{QString()},
            {addressee(s, toGuardian)},
            {s.Address},
            {cityLine(s.City, s.State, s.PostalCode, 2)}};
}

std::vector<LabelLine> PostalStudentLines(const StudentRecord& s, bool toGuardian) {
    // Differs from StudentLines in two details: the top row is one blank instead of empty, and
    // three blanks stand before the postal code instead of two.
    return {{QStringLiteral(" ")},
            {addressee(s, toGuardian)},
            {s.Address},
            {cityLine(s.City, s.State, s.PostalCode, 3)}};
}

std::vector<LabelLine> CodeLines(const StudentRecord& s, bool toGuardian, bool showCode,
                                 double printFontSize) {
    // The code follows the name directly, so padding left on the guardian would push it far to the
    // right.
    const QString who = toGuardian ? s.Guardian.trimmed() : nameFirst(s);
    // Codes "AB  " give " (AB)" after the name. A blank code field still prints its brackets, as "
    // ()".
    const QString suffix = showCode
                               ? QStringLiteral(" (") + legacy::rtrim(s.Codes) + QLatin1Char(')')
                               : QStringLiteral(" ");
    // Only this top row sets the further LabelLine values; the other three leave them at their
    // defaults.
    return {{QStringLiteral("  "), 10, printFontSize},
            {who + suffix},
            {s.Address},
            {cityLine(s.City, s.State, s.PostalCode, 2)}};
}

std::vector<LabelLine> ClassLines(const StudentRecord& s, int classOption, int classNumber) {
    const QString name = FirstNameFirst(s.Name.trimmed());
    const QString number = QStringLiteral("No. ") + QString::number(s.Number);
    // The class number is the one being printed, handed in by the caller, since a student may hold
    // up to 25 of them.
    const QString cls = QStringLiteral("Class ") + QString::number(classNumber);
    const QString blank = QStringLiteral(" ");
    switch (classOption) {
    case 1:
        return {{name}, {s.Address}, {cityLine(s.City, s.State, s.PostalCode, 2)}, {blank}};
    case 2:
        return {{name}, {number}, {cls}, {s.Phone1}};
    case 3:
        return {{name}, {number}, {cls}, {blank}};
    // Option 0 lands here, and so does any value outside 1 to 3.
    default:
        return {{name}, {number}, {blank}, {blank}};
    }
}

// The caller passes the lowest valid class of the student. The empty row at the top keeps the
// count at four.
std::vector<LabelLine> OneClassLines(const StudentRecord& s, int classNumber) {
    return {{QString()},
            {FirstNameFirst(s.Name.trimmed())},
            {QStringLiteral("No. ") + QString::number(s.Number)},
            {QStringLiteral("Class ") + QString::number(classNumber)}};
}

// --- selection --------------------------------------------------------------------

bool CodesMatch(const QString& codeField, const QString& typedCodes) {
    // Padding and cutting make the field exactly four characters, so a short one counts as ending
    // in blanks. Field "AB" becomes "AB  ": typed "XB" matches through the B, a typed blank
    // matches too, and typed "b" does not, as case counts. With nothing typed nobody matches.
    const QString field = legacy::padTo(codeField, 4).left(4);
    for (QChar c : typedCodes)
        if (field.contains(c))
            return true;
    return false;
}

bool TemporarilyDeleted(const StudentRecord& s) {
    // Only a small "t" in first place counts; a "T", or a "t" further on, leaves the student in.
    return s.Codes.startsWith(QLatin1Char('t'));
}

EMailSkip ReadEMailSkip(AppContext& ctx, bool families) {
    EMailSkip skip;
    // The option is stored as text. Anything that does not read as 10 or 11 leaves the set empty,
    // which is what "not skipping" means to the callers.
    const int slot = int(legacy::Val(ctx.state.config.ConfigOptions[15]));
    if (slot != 10 && slot != 11)
        return skip;
    const QString path =
        fileInData(ctx.state, families ? QStringLiteral("FmRD2.dat") : QStringLiteral("StRD2.dat"));
    {
        // The inner block ends this object's life before EMailAccountNumbers turns to the same
        // data, by which time the file exists.
        RecordFile file(path, EMailAddressRecord::Length);
        file.open(true); // a missing file is made empty: nobody is skipped
    }
    skip.numbers = EMailAccountNumbers(ctx.state, families);
    return skip;
}

QString EMailSkipText(const EMailSkip& skip, SkipWording wording) {
    // An empty set gives the "include" wording, whether the option is off or it is on and no
    // address was found.
    if (!skip.skipping())
        return wording == SkipWording::Families
                   ? QStringLiteral("Brelvano will include families with E-Mail Addresses.")
                   : QStringLiteral("Brelvano will include students with E-Mail Addresses.");
    switch (wording) {
    case SkipWording::Families:
        return QStringLiteral("Brelvano will skip families with E-Mail Addresses.");
    case SkipWording::StudentsByName:
        return QStringLiteral("Brelvano will skip students with E-Mail Addresses.");
    // Leaves the switch for the return below, so that every path out of the function gives a
    // sentence.
    case SkipWording::StudentsByPostalCode:
        break;
    }
    return QStringLiteral("Brelvano will skip any student with an E-Mail Address.");
}

// Takes the codes in file order, where entry 0 belongs to record position 1, and returns
// positions. Codes {"9", "10", "10"} give {2, 3, 1}: as text "10" sorts before "9", and the stable
// sort keeps the two equal codes in file order.
std::vector<int> PostalOrder(const std::vector<QString>& postalCodes) {
    std::vector<int> order(postalCodes.size());
    // Positions start at 1, hence the a - 1 and b - 1 when the comparison goes back to the codes.
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QString::compare(postalCodes[std::size_t(a - 1)], postalCodes[std::size_t(b - 1)],
                                Qt::CaseInsensitive) < 0;
    });
    return order;
}

int64_t WideNumber(const QString& text) {
    const double v = legacy::Val(text);
    // Past any class count or student number either way; never narrowed into a small number.
    if (!(v > -1e15 && v < 1e15))
        return v < 0 ? int64_t(-1'000'000'000'000'000) : int64_t(1'000'000'000'000'000);
    // The limits above keep the value well inside 64 bits. An exact half goes to the even
    // neighbour, so "2.5" gives 2.
    return legacy::roundHalfEven(v);
}

// For "12-28" the first reading stops at the dash and gives 12, and the text after the dash gives
// 28. At most four characters after the dash are read, and without a dash both ends are the same
// class. Whether the classes exist and stand in order is left to the caller.
ClassRange ParseClassAnswer(const QString& answer) {
    ClassRange r;
    r.first = WideNumber(answer);
    const qsizetype dash = answer.indexOf(QLatin1Char('-'));
    r.last = dash >= 0 ? WideNumber(answer.mid(dash + 1, 4)) : r.first;
    return r;
}

int LookupLabelStudent(const ProgramState& state, int64_t number) {
    // Tested while the number is still 64 bits wide. Narrowed first, 4294967297 would turn into 1
    // and find another student.
    if (number < INT16_MIN || number > INT16_MAX)
        return 0;
    return StudentPosition(state, int(number));
}

// Returns copies, so callers may go over the list several times without reading the file again or
// minding the shared record. A record that cannot be read is left out, so the result may be
// shorter than StudentCount.
std::vector<StudentRecord> StudentsInNameOrder(ProgramState& state) {
    EnsureNameOrders(state);
    std::vector<StudentRecord> out;
    out.reserve(std::size_t(state.files.StudentCount));
    for (int i = 1; i <= state.files.StudentCount; ++i)
        if (GetStudent(state, state.files.StudentsByName[std::size_t(i)]))
            out.push_back(state.files.StudentRec);
    return out;
}

// The same walk for families, with FamilyRec as the shared record that each read overwrites.
std::vector<FamilyRecord> FamiliesInNameOrder(ProgramState& state) {
    EnsureNameOrders(state);
    std::vector<FamilyRecord> out;
    out.reserve(std::size_t(state.files.FamilyCount));
    for (int i = 1; i <= state.files.FamilyCount; ++i)
        if (GetFamily(state, state.files.FamiliesByName[std::size_t(i)]))
            out.push_back(state.files.FamilyRec);
    return out;
}

void EnsureNameOrders(ProgramState& state) {
    auto& f = state.files;
    // A complete list has one entry more than there are records, because slot 0 is unused: 3
    // students need a size of 4, and an empty file a size of 1. Only the size is looked at, so a
    // list of the right length is kept as it stands.
    const auto whole = [](const std::vector<int>& v, int count) {
        return v.size() == std::size_t(count) + 1;
    };
    if (!whole(f.StudentNumbers.numbers(), f.StudentCount))
        LoadStudentNumbers(state);
    if (!whole(f.StudentsByName, f.StudentCount))
        BuildStudentsByName(state);
    if (!whole(f.FamiliesByName, f.FamilyCount))
        BuildFamiliesByName(state);
}

namespace {

// The record positions of the family or student file in name order, or in
// postal-code order (every record read, in file order, into the sorted list).
std::vector<int> recordOrder(ProgramState& st, bool families, bool byPostalCode) {
    EnsureNameOrders(st);
    // Taken after EnsureNameOrders, which may have rebuilt the list.
    const std::vector<int>& byName = families ? st.files.FamiliesByName : st.files.StudentsByName;
    // Drops the unused slot 0. Stepping past it needs at least one entry, which a complete list
    // has even for an empty file.
    if (!byPostalCode)
        return {byName.begin() + 1, byName.end()};
    const int count = families ? st.files.FamilyCount : st.files.StudentCount;
    std::vector<QString> codes;
    codes.reserve(std::size_t(std::max(count, 0)));
    // An unreadable record still adds an empty code. Leaving it out would shift every later code
    // to the wrong record position. Empty codes sort to the front, and the printing loops pass
    // over the record when their own read fails.
    for (int pos = 1; pos <= count; ++pos) {
        if (families)
            codes.push_back(GetFamily(st, pos) ? st.files.FamilyRec.PostalCode : QString());
        else
            codes.push_back(GetStudent(st, pos) ? st.files.StudentRec.PostalCode : QString());
    }
    return PostalOrder(codes);
}

} // namespace

// --- the jobs ---------------------------------------------------------------------

void PrintFamilyLabels(AppContext& ctx, LabelKind kind, bool byPostalCode) {
    ProgramState& st = ctx.state;
    // Read before the question, because the sentence in the message depends on what was found.
    const EMailSkip skip = ReadEMailSkip(ctx, true);
    const Answer a = ctx.dialogs().message(
        QStringLiteral("Family Labels"),
        QStringLiteral("Brelvano will skip Temporarily Deleted Families.") + st.CrLf + st.CrLf +
            EMailSkipText(skip, SkipWording::Families),
        Icon::None, Buttons::OKCancel);
    if (a == Answer::Cancel)
        return;
    // Built only after OK: in postal-code order this reads the whole file.
    const std::vector<int> order = recordOrder(st, true, byPostalCode);
    LabelSheet sheet(ctx, kind, Title);
    for (int pos : order) {
        if (!GetFamily(st, pos))
            continue;
        const FamilyRecord& f = st.files.FamilyRec;
        // The second character of Flags is "1" for a temporarily deleted family. If Flags is
        // shorter than two characters, mid gives an empty text and the family stays in.
        if (f.Flags.mid(1, 1) == QLatin1String("1") || skip.numbers.count(f.Number))
            continue;
        // A label that could not be placed ends the job at once, without Finish. The other jobs
        // here do the same.
        if (!sheet.PlaceLabel(FamilyLines(f)))
            return;
    }
    sheet.Finish();
}

void PrintNonFamilyLabels(AppContext& ctx, LabelKind kind, bool byPostalCode) {
    const EMailSkip skip = ReadEMailSkip(ctx, false);
    const auto toGuardian = askGuardian(
        ctx, EMailSkipText(skip, byPostalCode ? SkipWording::StudentsByPostalCode
                                              : SkipWording::StudentsByName));
    if (!toGuardian)
        return;
    LabelSheet sheet(ctx, kind, Title);
    // Finish belongs to this caller, so PlaceNonFamilyLabels can also fill a sheet that has other
    // labels on it.
    if (PlaceNonFamilyLabels(ctx, sheet, byPostalCode, *toGuardian, skip))
        sheet.Finish();
}

bool PlaceNonFamilyLabels(AppContext& ctx, LabelSheet& sheet, bool byPostalCode, bool toGuardian,
                          const EMailSkip& skip) {
    ProgramState& st = ctx.state;
    const std::vector<int> order = recordOrder(st, false, byPostalCode);
    // The positions are read again here, since building the order left only the last record in the
    // shared place.
    for (int pos : order) {
        if (!GetStudent(st, pos))
            continue;
        const StudentRecord& s = st.files.StudentRec;
        // Family number 0 means the student belongs to no family; the others are reached through
        // the family labels.
        if (s.FamilyNumber != 0 || TemporarilyDeleted(s) || skip.numbers.count(s.Number))
            continue;
        // The row layout goes with the sort order, not with the kind of label.
        const auto lines =
            byPostalCode ? PostalStudentLines(s, toGuardian) : StudentLines(s, toGuardian);
        if (!sheet.PlaceLabel(lines))
            return false;
    }
    return true;
}

void PrintRangeLabels(AppContext& ctx, LabelKind kind, const std::vector<int>& positions) {
    ProgramState& st = ctx.state;
    const auto toGuardian = askGuardian(ctx, QString());
    if (!toGuardian)
        return;
    LabelSheet sheet(ctx, kind, Title);
    for (int pos : positions) {
        if (!GetStudent(st, pos))
            continue;
        const StudentRecord& s = st.files.StudentRec;
        // The range checks look only at the two ends, so family students and temporarily deleted
        // ones in between are dropped here.
        if (s.FamilyNumber != 0 || TemporarilyDeleted(s))
            continue;
        if (!sheet.PlaceLabel(StudentLines(s, *toGuardian)))
            return;
    }
    sheet.Finish();
}

// Prints every readable position it is given. It asks nothing and tests neither the family number
// nor the deleted mark.
void PrintHeldLabels(AppContext& ctx, LabelKind kind, const std::vector<int>& positions) {
    LabelSheet sheet(ctx, kind, Title);
    for (int pos : positions) {
        if (!GetStudent(ctx.state, pos))
            continue;
        if (!sheet.PlaceLabel(StudentLines(ctx.state.files.StudentRec, false)))
            return;
    }
    sheet.Finish();
}

void PrintCodeLabels(AppContext& ctx, LabelKind kind, const QString& typedCodes) {
    ProgramState& st = ctx.state;
    const QString crlf = st.CrLf;
    // A trailing blank left in would count as a typed code and select every student whose code
    // field is not full.
    const QString codes = legacy::rtrim(typedCodes);
    const bool showCode =
        ctx.dialogs().message(QStringLiteral("Include Code on Label?"),
                              QStringLiteral("Brelvano can print the Code to the right of the "
                                             "Adressee on the label for easy identification.") +
                                  crlf + crlf +
                                  QStringLiteral("Do you want Brelvano to do that for you?"),
                              Icon::Question, Buttons::YesNo) == Answer::Yes;
    const bool toGuardian =
        ctx.dialogs().message(QStringLiteral("Labels by Codes"),
                              QStringLiteral("Do you want the addressee to be the Guardian Name "
                                             "instead of the Student Name?"),
                              Icon::Question, Buttons::YesNo) == Answer::Yes;
    LabelSheet sheet(ctx, kind, Title);
    // The codes alone decide here. Family students are included, and typing "t" brings in the
    // temporarily deleted ones.
    for (const StudentRecord& s : StudentsInNameOrder(st)) {
        if (!CodesMatch(s.Codes, codes))
            continue;
        if (!sheet.PlaceLabel(CodeLines(s, toGuardian, showCode, st.print.PrintFontSize)))
            return;
    }
    sheet.Finish();
}

void PrintClassLabels(AppContext& ctx, LabelKind kind, int classOption, int firstClass,
                      int lastClass) {
    // Read once before the loops, because the list is gone through again for each class.
    const std::vector<StudentRecord> students = StudentsInNameOrder(ctx.state);
    LabelSheet sheet(ctx, kind, Title);
    // A student gets one label for each of his classes in the range: with classes 12 and 14, a
    // range of 12 to 14 gives two labels. If the first class is above the last, nothing is placed.
    for (int c = firstClass; c <= lastClass; ++c) {
        for (const StudentRecord& s : students) {
            if (inClass(s, c) && !sheet.PlaceLabel(ClassLines(s, classOption, c)))
                return;
        }
    }
    sheet.Finish();
}

void PrintOneClassLabels(AppContext& ctx, LabelKind kind) {
    const int classCount = ctx.state.files.ClassCount;
    const std::vector<StudentRecord> students = StudentsInNameOrder(ctx.state);
    // Each student under the lowest class it holds; taken class by class and,
    // within a class, in name order, each number labelled once.
    std::vector<std::vector<std::size_t>> byClass(std::size_t(std::max(classCount, 0)) + 1);
    // Slot 0 of byClass stays empty so that a class number can be used directly as index. The
    // lists hold indexes into students, and filling them in name order keeps each class in name
    // order.
    for (std::size_t i = 0; i < students.size(); ++i) {
        // 0 stands for "no class found yet". With 50 classes, a student holding 14, 3 and 900 ends
        // at 3, as 900 is out of range.
        int lowest = 0;
        for (int slot = 1; slot <= 25; ++slot) {
            const int c = students[i].Classes[std::size_t(slot)];
            if (c >= 1 && c <= classCount && (lowest == 0 || c < lowest))
                lowest = c;
        }
        // A student without a valid class is in no list and gets no label.
        if (lowest > 0)
            byClass[std::size_t(lowest)].push_back(i);
    }
    std::set<int> labelled;
    LabelSheet sheet(ctx, kind, Title);
    for (int c = 1; c <= classCount; ++c) {
        for (std::size_t i : byClass[std::size_t(c)]) {
            const StudentRecord& s = students[i];
            // Each record sits in one class list only, so this matters when two records carry the
            // same number: the one met first gets the label.
            if (!labelled.insert(s.Number).second)
                continue;
            if (!sheet.PlaceLabel(OneClassLines(s, c)))
                return;
        }
    }
    sheet.Finish();
}

// --- the student frame's ranges -------------------------------------------------------

namespace {

// Shows the message and returns a refusal without positions. The callers keep the boxes filled
// only when the number was found but belongs to a family student.
RangeCheck refuse(AppContext& ctx, const QString& text, bool clearBoxes) {
    DataEntryProblem(ctx, text);
    return RangeCheck{false, clearBoxes, {}};
}

QString familyStudentText(AppContext& ctx, const StudentRecord& s) {
    return s.Name.trimmed() + QStringLiteral(" is a family student.") + ctx.state.CrLf +
           QStringLiteral("You must select a non-family student.");
}

} // namespace

RangeCheck CheckStudentRange(AppContext& ctx, const QString& fromText, const QString& toText) {
    ProgramState& st = ctx.state;
    const double from = legacy::Val(fromText);
    const double to = legacy::Val(toText);
    // Written as a negated "within range" so that a value that is not a number is refused too. It
    // is tested before the conversion to int.
    if (!(from >= 1 && from <= 32000 && to >= 1 && to <= 32000))
        return refuse(ctx, QStringLiteral("You have not entered a valid student number."), true);
    const int fromNumber = int(legacy::roundHalfEven(from));
    const int toNumber = int(legacy::roundHalfEven(to));
    EnsureNameOrders(st);

    // The place in name order of a number, with its record; 0 when none.
    auto find = [&](int number, StudentRecord& found) {
        // Returns the place in the name list, not the record position, because the range is later
        // cut out of that list. The comparison uses the number in the record itself, so each step
        // reads a record.
        for (int i = 1; i <= st.files.StudentCount; ++i) {
            if (GetStudent(st, st.files.StudentsByName[std::size_t(i)]) &&
                st.files.StudentRec.Number == number) {
                // Copied out, since the second search overwrites the shared record while the From
                // student is still needed for the name comparison.
                found = st.files.StudentRec;
                return i;
            }
        }
        return 0;
    };
    StudentRecord fromStudent, toStudent;
    const int fromPlace = find(fromNumber, fromStudent);
    if (fromPlace == 0)
        return refuse(ctx,
                      QStringLiteral("Can't find Student Number ") + QString::number(fromNumber) +
                          QLatin1Char('.'),
                      true);
    if (fromStudent.FamilyNumber > 0)
        return refuse(ctx, familyStudentText(ctx, fromStudent), false);
    const int toPlace = find(toNumber, toStudent);
    if (toPlace == 0)
        return refuse(ctx,
                      QStringLiteral("Can't find a Student Number ") + QString::number(toNumber) +
                          QLatin1Char('.'),
                      true);
    if (toStudent.FamilyNumber > 0)
        return refuse(ctx, familyStudentText(ctx, toStudent), false);
    // The order of the name list: names equal under it would make no range.
    if (CompareNameOrder(fromStudent.Name.trimmed(), toStudent.Name.trimmed()) >= 0)
        return refuse(ctx,
                      QStringLiteral("The FROM student must alphabetically") + st.CrLf +
                          QStringLiteral("preceed the TO student."),
                      true);
    RangeCheck ok{true, false, {}};
    // Everyone between the two places in the name list belongs to the range, family students
    // included; PrintRangeLabels drops those. Places 4 to 6 give the record positions stored in
    // slots 4, 5 and 6.
    for (int i = fromPlace; i <= toPlace; ++i)
        ok.positions.push_back(st.files.StudentsByName[std::size_t(i)]);
    return ok;
}

RangeCheck CheckRecordRange(AppContext& ctx, const QString& fromText, const QString& toText) {
    ProgramState& st = ctx.state;
    const double from = legacy::Val(fromText);
    const double to = legacy::Val(toText);
    const int count = st.files.StudentCount;
    // With an empty file count is 0 and no number passes. The two may be equal, which gives a
    // range of one record.
    if (!(from >= 1 && from <= count && to >= 1 && to <= count && from <= to))
        return refuse(ctx,
                      QStringLiteral("You have not entered valid Record Numbers") + st.CrLf +
                          QStringLiteral("in chronological sequence."),
                      true);
    const int first = int(legacy::roundHalfEven(from));
    const int last = int(legacy::roundHalfEven(to));
    if (!GetStudent(st, first))
        return refuse(ctx, QStringLiteral("You have not entered valid Record Numbers"), true);
    // The last record is read only if the first is no family student. The shared record then holds
    // whichever end has to be tested below, and the message names the right student.
    if (st.files.StudentRec.FamilyNumber <= 0) {
        if (!GetStudent(st, last))
            return refuse(ctx, QStringLiteral("You have not entered valid Record Numbers"), true);
    }
    if (st.files.StudentRec.FamilyNumber > 0)
        return refuse(ctx, familyStudentText(ctx, st.files.StudentRec), false);
    RangeCheck ok{true, false, {}};
    // Record positions are consecutive in the file, so this range runs in file order without the
    // name list.
    for (int pos = first; pos <= last; ++pos)
        ok.positions.push_back(pos);
    return ok;
}

} // namespace bv::labels
