/*
 * Turns typed class entries into fixed-layout records of CLASS.DAT and back into display texts,
 * and carries out the operations that change those records. A save runs CheckClassEntry, which may
 * alter the entry, then BuildClassRecord, then WriteClassRecord; the later steps do not repeat the
 * checks. Record numbers start at 1 and double as class numbers. Enrolled counts are derived from
 * the student file, so deleting and refreshing recount first, while emptying edits the students
 * before the class. Helpers open the class file for a single call and report failures themselves,
 * except ReadClassRecord, which leaves that to its caller.
 */
#include "records/classedit.h"

#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/attendancerecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/attendance.h"
#include "records/classdata.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace bv {

namespace {

// The order matters: a day's position plus 1 is the digit that leads the sort key, so moving an
// entry would change where classes fall in the week.
const QStringList Days{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                       QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                       QStringLiteral("Sun")};

const QString EntryTitle = QStringLiteral("When Entering Classes . . .");

// The hour before the first colon, as the time was typed.
double StartHour(const QString& time) {
    const QString t = time.trimmed();
    // Without a colon the whole text goes to Val, so "9" and "9:00A" both give 9.
    const int colon = t.indexOf(QLatin1Char(':'));
    return legacy::Val(colon < 0 ? t : t.left(colon));
}

void Warn(AppContext& ctx, const QString& title, const QString& text) {
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{title, text, Icon::Exclamation, Buttons::OK});
}

Answer AskYesNo(AppContext& ctx, const QString& title, const QString& text, int defaultButton = 1) {
    return ctx.dialogs().message(
        MessageSpec{title, text, Icon::Question, Buttons::YesNo, defaultButton});
}

// Every record of CLASS.DAT passed to change; those it changes are written.
bool RewriteClasses(AppContext& ctx, const std::function<bool(ClassRecord&)>& change) {
    const QString path = ClassFilePath(ctx.state);
    TypedRecordFile<ClassRecord> classes(path);
    if (!classes.open(true)) {
        ReportFileProblem(ctx, QStringLiteral("open"), path, classes.errorString());
        return false;
    }
    // Records are numbered from 1, so the loop includes count itself.
    const int count = classes.count();
    for (int i = 1; i <= count; ++i) {
        auto c = classes.get(i);
        // An unreadable record is skipped, not treated as a failure, and a false from change
        // leaves the record on disk untouched.
        if (!c || !change(*c))
            continue;
        // A failed write stops the pass at once; records already rewritten before it stay changed,
        // as nothing is rolled back.
        if (!classes.put(i, *c)) {
            ReportFileProblem(ctx, QStringLiteral("write record %1 of").arg(i), path,
                              classes.errorString());
            return false;
        }
    }
    return true;
}

} // namespace

// --- one class as the window shows it --------------------------------------------

std::variant<ClassView, ClassDataFault> ClassViewOf(const ClassRecord& c,
                                                    const QStringList& commentChoices) {
    // The class data is positional: length at offsets 1 to 3, amount at 4 to 8. Padding to ten
    // first keeps a short record from shifting or shortening the pieces cut below.
    const QString data = legacy::padTo(c.ClassData, 10);
    const QString amountText = legacy::leadingNumberText(data.mid(4, 5));
    if (!amountText.isEmpty()) {
        bool ok = false;
        const double v = amountText.toDouble(&ok);
        // Five plain digits reach 99999 at most, so the size limit can only be met by a number in
        // exponent form. The fault returned here is what RepairClassData shows and clears.
        if (!ok || !std::isfinite(v) || std::fabs(v) >= 1e14)
            return ClassDataFault{6, QStringLiteral("Overflow")};
    }
    ClassView v;
    v.number = c.Number;
    v.day = legacy::rtrim(c.Day);
    v.time = c.Time.trimmed();
    v.description = legacy::rtrim(c.Description);
    v.teacher = legacy::rtrim(c.Teacher);
    // "Studio " takes seven characters, so the room sits in the eighth and ninth: "Studio 12"
    // gives "12".
    v.room = legacy::padTo(c.Studio, 9).right(2);
    v.length = data.mid(1, 3);
    v.amount = legacy::formatNumber(c.amount(), QStringLiteral("0.00"));
    v.closed = c.isClosed();
    v.enrolled = c.Enrolled;
    v.students = QString::number(c.Enrolled) + (v.closed ? QStringLiteral("*") : QString());
    v.commentIndex = c.commentIndex();
    const QString none = commentChoices.value(0, QStringLiteral(" "));
    // Only the text falls back to entry 0; v.commentIndex keeps the stored value, and
    // SavedCommentIndex brings it into range at the next save.
    v.comment = v.commentIndex == 0 || v.commentIndex >= 256
                    ? none
                    : commentChoices.value(v.commentIndex, none);
    return v;
}

// A number of four digits or more is not cut, so it makes the field longer than four characters.
QString ClassNumberField(int number) {
    return QString::number(number).rightJustified(3, QLatin1Char(' ')) + QLatin1Char(' ');
}

// An unknown day works because indexOf returns -1, which becomes 0. The match is exact apart from
// outer blanks: "mon" also gives 0.
int ClassDayDigit(const QString& day) {
    return static_cast<int>(Days.indexOf(day.trimmed())) + 1;
}

// Builds a five-character text whose plain order is week order. For "Tue" and "6:15P-7:45" the
// hour 6 becomes 18 and the minute digit is 1, giving "2*181". Only the tens of the minutes count,
// so 9:00 and 9:05 on one day share a key.
QString ClassSortKey(const QString& day, const QString& time) {
    const QString t = time.trimmed();
    const int colon = t.indexOf(QLatin1Char(':'));
    int hour = static_cast<int>(legacy::roundHalfEven(StartHour(t)));
    // The letter is looked for three places after the colon, which relies on two-digit minutes.
    // Noon is left alone, as 12 plus 12 would give 24.
    if (colon >= 0 && t.mid(colon + 3, 1) == QLatin1String("P") && hour != 12)
        hour += 12;
    const QString minute = colon >= 0 ? t.mid(colon + 1, 1) : QString();
    const int digit = ClassDayDigit(day);
    // An unknown day puts a blank in front, which keeps the key's width and sorts before the
    // digits. The hour is held to two characters for the same reason.
    return (digit > 0 ? QString::number(digit) : QStringLiteral(" ")) + QLatin1Char('*') +
           legacy::formatNumber(static_cast<double>(hour), QStringLiteral("00")).right(2) +
           (minute.isEmpty() ? QStringLiteral("0") : minute);
}

QString StoredClassTime(const QString& time) {
    const QString t = time.trimmed();
    // The blank lines up one-digit hours with two-digit ones: " 9:00A-10:15" under "11:30A-1:00".
    return StartHour(t) < 10 ? QLatin1Char(' ') + t : t;
}

bool ClassTimeAccepted(const QString& time) {
    // This test has to come first, since back() needs a non-empty string. CheckClassEntry refuses
    // an empty time before it gets here.
    if (time.isEmpty())
        return true;
    // Besides the digits 6 to 9 this refuses a closing letter, as letters sort after digits:
    // "9:00A-10:15A" fails.
    if (time.back() > QLatin1Char('5'))
        return false;
    // Ten characters is the shortest full form, such as "9:00A-9:45".
    if (time.size() < 10)
        return false;
    if (!time.contains(QLatin1String("P-")) && !time.contains(QLatin1String("A-")))
        return false;
    // Val takes the leading number and stops at the colon, so "11:30A-1:00" is tested as 11.
    const double hour = legacy::Val(time);
    return hour >= 1 && hour <= 12;
}

QStringList ClassCommentChoices(const QStringList& comments) {
    QStringList out;
    // The limit applies to positions in the incoming list, empty ones included. Dropped empties
    // leave no gap, so the choices after them move down.
    for (int i = 0; i < comments.size() && i <= 250; ++i) {
        if (!comments[i].isEmpty())
            out << comments[i];
    }
    return out;
}

QString ClassCountLabel(const QList<ClassRecord>& classes) {
    const auto n = std::count_if(classes.begin(), classes.end(),
                                 [](const ClassRecord& c) { return !c.isDeleted(); });
    return QString::number(n) + QStringLiteral(" Classes");
}

int NewClassNumber(const QList<ClassRecord>& classes) {
    for (int i = 0; i < classes.size(); ++i) {
        // DeleteClass stores "0" as the number, so a deleted class's record is found here and used
        // again: with classes 1, deleted, 3 the result is 2.
        if (legacy::Val(classes[i].Number) == 0)
            return i + 1;
    }
    return static_cast<int>(classes.size()) + 1;
}

// --- boxes ---------------------------------------------------------------------------

void ClassDayKeysMessage(AppContext& ctx) {
    ctx.dialogs().beep();
    ctx.dialogs().message(
        MessageSpec{QStringLiteral("Class Day . . ."),
                    QStringLiteral("Press:  1 for Mon   2 for Tue   3 for Wed   4 for Thu") + CrLf +
                        QStringLiteral("              5 for Fri     6 for Sat    7 for Sun"),
                    Icon::None, Buttons::OK});
}

void ClassAmountMessage(AppContext& ctx) {
    Warn(ctx, QStringLiteral("Class Tuition Amount"),
         QStringLiteral("The amount is not a number.  Enter the cost of the class, such as "
                        "45.00, or leave the field empty."));
}

void ClassTimeFormMessage(AppContext& ctx) {
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Entering Class Time . . ."),
        QStringLiteral("The CORRECT FORM for entering class times is:  9:00A-10:15   or   "
                       "11:30A-1:00   or   2:00P-3:00  or    6:15P-7:45.") +
            CrLf + CrLf + QStringLiteral("See Page 4-2."),
        Icon::Exclamation, Buttons::OK});
}

Answer AskSaveChangedClass(AppContext& ctx, int recordChanged) {
    const QString first =
        recordChanged == 2
            ? QStringLiteral(
                  "The Class Comments have changed since you originally displayed that data.")
            : QStringLiteral("Some of this class data has changed since you displayed it.");
    // Cancel drops the changes: Escape and the close box stay with them (Yes).
    return ctx.dialogs().message(MessageSpec{
        QStringLiteral("Class Data Has Changed"),
        first + CrLf + CrLf +
            QStringLiteral("Do you want to Save the new data?  If so, click Yes, then click "
                           "Save on the Menu Bar."),
        Icon::Information, Buttons::YesNoCancel, 1, false, Answer::Yes});
}

// --- saving ------------------------------------------------------------------------

ClassEntryCheck CheckClassEntry(AppContext& ctx, ClassEntry& e) {
    using F = ClassEntryField;
    // An amount is a figure ("1,250" is 1250) or nothing, never its first digits.
    const auto amount = Currency::parseAmount(e.amount);
    // Having no value means the text could not be read as an amount, which is different from an
    // amount of zero.
    if (!amount) {
        ClassAmountMessage(ctx);
        return {false, F::Amount};
    }
    // Exactly 200 passes without a question; only a larger amount asks.
    if (*amount > Currency::fromUnits(200)) {
        // No saves the class without the amount; Esc and the close box keep the
        // amount as typed and save nothing.
        MessageSpec question{QStringLiteral("Class Tuition Amount"),
                             QStringLiteral("The amount seems too high.  Are you certain that the "
                                            "tuition") +
                                 CrLf + QStringLiteral("for the class is ") + e.amount +
                                 QStringLiteral("?"),
                             Icon::Question, Buttons::YesNo};
        // With only Yes and No on the box, a separate escape answer is what lets closing it be
        // told apart from No.
        question.escape = Answer::Cancel;
        const Answer a = ctx.dialogs().message(question);
        if (a == Answer::Cancel)
            return {false, F::Amount};
        // The entry belongs to the caller, so the clearing carries through to BuildClassRecord,
        // which then stores a zero amount.
        if (a == Answer::No)
            e.amount.clear();
    }
    // The array order decides which field is reported when several are blank: with Day and Room
    // both empty, Day is returned.
    const std::pair<const QString*, F> required[] = {{&e.day, F::Day},
                                                     {&e.time, F::Time},
                                                     {&e.description, F::Description},
                                                     {&e.teacher, F::Teacher},
                                                     {&e.room, F::Room}};
    for (const auto& [text, field] : required) {
        // Trimming makes a field of blanks count as empty.
        if (text->trimmed().isEmpty()) {
            Warn(ctx, EntryTitle,
                 QStringLiteral("You must make an entry in EACH of the first five fields") + CrLf +
                     QStringLiteral("(Day, Time, Description, Teacher and Room)."));
            return {false, field};
        }
    }
    // A day outside the seven would give the class no place in the week.
    if (ClassDayDigit(e.day) == 0) {
        ClassDayKeysMessage(ctx);
        return {false, F::Day};
    }
    // This must follow the test for blank fields, because ClassTimeAccepted lets an empty time
    // through.
    if (!ClassTimeAccepted(e.time)) {
        ClassTimeFormMessage(ctx);
        e.time.clear();
        return {false, F::Time};
    }
    // Every reader skips a class whose description holds "Deleted".
    const std::pair<const QString*, F> named[] = {{&e.description, F::Description},
                                                  {&e.teacher, F::Teacher}};
    // The teacher is checked too because BuildClassLists searches the whole list line for the
    // word. The search respects case, so "deleted" is accepted.
    for (const auto& [text, field] : named) {
        if (!text->contains(QLatin1String("Deleted")))
            continue;
        Warn(ctx, EntryTitle,
             QStringLiteral("The ") +
                 (field == F::Description ? QStringLiteral("Description")
                                          : QStringLiteral("Teacher")) +
                 QStringLiteral(" may not contain \"Deleted\": Brelvano would treat the class as "
                                "deleted."));
        return {false, field};
    }
    // Val reads an empty or non-numeric length as 0, so both end in the same message.
    const double length = legacy::Val(e.length);
    if (length < 1) {
        Warn(ctx, EntryTitle,
             QStringLiteral("You have no entry in the Length field.  Enter the number of minutes "
                            "this class meets."));
        return {false, F::Length};
    }
    // Lengths from 15 to 180 pass unasked. Outside that range the user may still confirm, so 200
    // minutes can be saved after a Yes.
    if (length < 15 || length > 180) {
        ctx.dialogs().beep();
        const Answer a = AskYesNo(
            ctx, EntryTitle, QStringLiteral("Are you certain that the Class length is correct?"));
        if (a == Answer::No) {
            ctx.dialogs().beep();
            ctx.dialogs().message(MessageSpec{
                QStringLiteral("Entering Classes"),
                QStringLiteral("Please enter the correct length of time this class meets."),
                Icon::None, Buttons::OK});
            return {false, F::Length};
        }
    }
    return {true, F::None};
}

// Expects an entry that CheckClassEntry has accepted. Nothing is validated here, and an unreadable
// amount would quietly be stored as zero.
ClassRecord BuildClassRecord(int number, const ClassEntry& e, bool closed, int16_t enrolled,
                             int commentIndex) {
    ClassRecord r;
    r.Number = ClassNumberField(number);
    r.Day = e.day;
    r.Time = StoredClassTime(e.time);
    r.Description = e.description;
    r.Teacher = e.teacher;
    // The prefix and its blank put the room where ClassViewOf and ClassListLine cut it out again,
    // so its length must not change.
    r.Studio = QStringLiteral("Studio ") + e.room;
    r.SortKey = ClassSortKey(e.day, e.time);
    r.Enrolled = enrolled;
    // Halves go to the even number: "62.5" is stored as 62.
    const int minutes = static_cast<int>(legacy::roundHalfEven(legacy::Val(e.length)));
    r.ClassData = ClassRecord::makeClassData(
        closed, minutes, Currency::parseAmount(e.amount).value_or(Currency()), commentIndex);
    return r;
}

int SavedCommentIndex(bool commentEdited, const QString& commentText,
                      const QStringList& commentChoices, int shownIndex, int commentEntries) {
    int index = shownIndex;
    // An unedited comment keeps its shown index without a search. An edited text that is not among
    // the choices gives -1 from indexOf, which max turns into 0.
    if (commentEdited)
        index = commentText.isEmpty() ? 0 : std::max(0, int(commentChoices.indexOf(commentText)));
    // With four entries index 3 stays and 4 becomes 0; an empty list turns every index into 0.
    return index > commentEntries - 1 ? 0 : index;
}

bool WriteClassRecord(AppContext& ctx, int number, const ClassRecord& record) {
    const QString path = ClassFilePath(ctx.state);
    TypedRecordFile<ClassRecord> classes(path);
    // The put is reached only after a successful open, so the report below serves both failures
    // with the file's own error text.
    if (classes.open(true) && classes.put(number, record))
        return true;
    ReportFileProblem(ctx, QStringLiteral("write record %1 of").arg(number), path,
                      classes.errorString());
    return false;
}

// An unopened file and an unreadable record both come back as nullopt without a message, so a
// caller that needs one must show it.
std::optional<ClassRecord> ReadClassRecord(const ProgramState& state, int number) {
    TypedRecordFile<ClassRecord> classes(ClassFilePath(state));
    if (!classes.openReadOnly())
        return std::nullopt;
    return classes.get(number);
}

bool WriteBlankAttendance(AppContext& ctx, int number) {
    return WriteAttendance(ctx, number, AttendanceRecord::blank());
}

// --- the other operations -------------------------------------------------------

int CountStudentsInClass(const ProgramState& state, int number) {
    // The number becomes an unsigned index below, so zero and negatives have to be turned away
    // first.
    if (number < 1)
        return 0;
    // The number is passed along so that the counts reach as far as the index read from them.
    return EnrolledCounts(state, number)[static_cast<std::size_t>(number)];
}

namespace {

// While the student file is missing no count is taken from no students: the
// operation is refused naming the file.
bool studentsToCount(AppContext& ctx) {
    // An empty text means the file can be used. DeleteClass depends on this refusal: a missing
    // file counted as 0 students would let an occupied class be deleted.
    const QString refusal = StudentFileRefusal(ctx.state);
    if (refusal.isEmpty())
        return true;
    ReportFileProblem(ctx, QStringLiteral("count the students in"), StudentFilePath(ctx.state),
                      refusal);
    return false;
}

// The class's enrolled count from the students; written when it differs.
std::optional<int> RecountClass(AppContext& ctx, int number) {
    if (!studentsToCount(ctx))
        return std::nullopt;
    auto c = ReadClassRecord(ctx.state, number);
    if (!c) {
        SayClassRecordUnread(ctx, number);
        return std::nullopt;
    }
    // Enrolled is a 16-bit field, so the count is capped at its largest value before the
    // comparison and the cast.
    const int count = std::min(CountStudentsInClass(ctx.state, number), 32767);
    // Skipping an equal count avoids a needless write, which could also fail.
    if (c->Enrolled != count) {
        c->Enrolled = static_cast<int16_t>(count);
        if (!WriteClassRecord(ctx, number, *c))
            return std::nullopt;
    }
    return count;
}

} // namespace

std::optional<int> ChangeEnrolledCount(AppContext& ctx, int number, int delta) {
    auto c = ReadClassRecord(ctx.state, number);
    if (!c) {
        SayClassRecordUnread(ctx, number);
        return std::nullopt;
    }
    // The sum is made in int, so it cannot wrap before it is clamped: 0 with delta -1 stays 0, and
    // 32767 with delta 1 stays 32767.
    c->Enrolled = static_cast<int16_t>(std::clamp(c->Enrolled + delta, 0, 32767));
    if (!WriteClassRecord(ctx, number, *c))
        return std::nullopt;
    return std::max(0, c->minutes());
}

bool RefreshClassCount(AppContext& ctx, int number) {
    return RecountClass(ctx, number).has_value();
}

DeleteOutcome DeleteClass(AppContext& ctx, int number) {
    // The decision rests on a fresh count from the students, not on the stored one, which may be
    // out of date.
    const auto count = RecountClass(ctx, number);
    if (!count)
        return DeleteOutcome::Failed;
    if (*count > 0) {
        Warn(ctx, QStringLiteral("Class Deletion Error"),
             QStringLiteral("There are ") + QLatin1Char(' ') + QString::number(*count) +
                 QStringLiteral(" Students in this class.  You must first empty this class of "
                                "students before Brelvano can delete the class!"));
        return DeleteOutcome::Refused;
    }
    // The recount returns only a number and may have just rewritten the record, so the record is
    // read afresh before it is changed.
    auto c = ReadClassRecord(ctx.state, number);
    // A record whose number already reads as 0 is a deleted or unused one, so it ends here without
    // a question.
    if (!c || legacy::Val(c->Number) <= 0)
        return DeleteOutcome::Declined;
    ctx.dialogs().beep();
    if (AskYesNo(ctx, QStringLiteral("Delete A Class"),
                 QStringLiteral("Ok to Delete Class ") + QLatin1Char(' ') +
                     QString::number(number) + QStringLiteral("?")) != Answer::Yes)
        return DeleteOutcome::Declined;
    // Two marks make the record a deleted one: number "0" lets NewClassNumber hand it out again,
    // and the description "Deleted" keeps it out of the class lists.
    c->Number = QStringLiteral("0");
    c->Day.clear();
    c->Time.clear();
    c->Teacher.clear();
    c->Studio.clear();
    c->Description = QStringLiteral("Deleted");
    // Nine digit zeros clear the positional parts; the tenth character is code 0, not the digit
    // "0".
    c->ClassData = QStringLiteral("000000000") + QChar(0);
    return WriteClassRecord(ctx, number, *c) ? DeleteOutcome::Deleted : DeleteOutcome::Failed;
}

EmptyOutcome EmptyClass(AppContext& ctx, int number) {
    ProgramState& st = ctx.state;
    if (!studentsToCount(ctx))
        return EmptyOutcome::Failed;
    BusyGuard busy(ctx.busy);
    // Without an open student file the count is 0 and the loop makes no pass.
    const int count = st.files.StudentFile ? st.files.StudentFile->count() : 0;
    EmptyOutcome outcome = EmptyOutcome::Emptied;
    for (int pos = 1; pos <= count; ++pos) {
        if (!GetStudent(st, pos))
            continue;
        // This is the shared current-student record that GetStudent fills. PutStudent is given
        // only a position, so the changes must be made in place here.
        StudentRecord& s = st.files.StudentRec;
        // Slot 0 holds the number of classes and slots 1 to 25 the class numbers, so a student
        // with no classes needs no search.
        if (s.Classes[0] < 1)
            continue;
        for (int slot = 1; slot <= 25; ++slot) {
            if (s.Classes[slot] != number)
                continue;
            // The slot is left empty and later ones do not move up. Taking class 12 from {3, 7,
            // 12, 9} leaves {2, 7, 0, 9}, so readers must go through all 25 slots.
            s.Classes[slot] = 0;
            s.Classes[0] = static_cast<int16_t>(s.Classes[0] - 1);
            if (PutStudent(ctx, pos) == Flow::EndProgram)
                outcome = EmptyOutcome::EndProgram;
            // Leaves after the first match, so the count in slot 0 drops by one at most for each
            // student.
            break;
        }
        if (outcome == EmptyOutcome::EndProgram)
            break;
    }
    // The class count is set to 0 only after the whole student pass. When the pass is cut short,
    // students already written stay changed and the class record is left as it was.
    if (outcome == EmptyOutcome::Emptied) {
        auto c = ReadClassRecord(st, number);
        if (!c) {
            SayClassRecordUnread(ctx, number);
            outcome = EmptyOutcome::Failed;
        } else {
            c->Enrolled = 0;
            if (!WriteClassRecord(ctx, number, *c))
                outcome = EmptyOutcome::Failed;
        }
    }
    busy.close();
    return outcome;
}

bool RemoveCommentsFromAllClasses(AppContext& ctx) {
    return RewriteClasses(ctx, [](ClassRecord& c) {
        // Returning false spares the write. Deleted classes are not excluded here, unlike in
        // ResetClassComments.
        if (c.commentIndex() <= 0)
            return false;
        c.setCommentIndex(0);
        return true;
    });
}

bool ResetClassComments(AppContext& ctx) {
    // The list is written before any class is touched, so a failure here leaves the stored indexes
    // matching the old list.
    if (!WriteClassComments(ctx, DefaultClassComments()))
        return false;
    const bool written = RewriteClasses(ctx, [](ClassRecord& c) {
        if (c.isDeleted() || c.commentIndex() == 0)
            return false;
        c.setCommentIndex(0);
        return true;
    });
    // The list is read again even when rewriting the classes failed, because the file already
    // holds the defaults.
    LoadClassComments(ctx);
    return written;
}

std::optional<int> AppendClassComment(AppContext& ctx, const QStringList& commentChoices,
                                      const QString& text) {
    const QString title = QStringLiteral("Entering and Creating Class Comments");
    // A comment file that was not read is not written over with a short list.
    if (!ctx.state.files.ClassCommentsRead) {
        ReportUnreadableClassComments(ctx);
        return std::nullopt;
    }
    // The file holds each comment between double quotes, one comment a line.
    if (text.contains(QLatin1Char('"'))) {
        Warn(ctx, title, QStringLiteral("A comment may not contain a double quote (\")."));
        return std::nullopt;
    }
    if (std::any_of(text.begin(), text.end(),
                    [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; })) {
        Warn(ctx, title,
             QStringLiteral("A comment is one line: it may not contain a line break or a tab."));
        return std::nullopt;
    }
    // The new text goes at the end, so its index is the present size. Index 250 is the last one
    // ClassCommentChoices would keep; with 251 choices the list is full.
    const int index = static_cast<int>(commentChoices.size());
    if (index > 250) {
        Warn(ctx, title,
             QStringLiteral("The list of comments is full.  Choose one of its comments for this "
                            "class."));
        return std::nullopt;
    }
    // The text is added to a copy, so the caller's list is unchanged whether or not the write
    // succeeds.
    if (!WriteClassComments(ctx, QStringList(commentChoices) << text))
        return std::nullopt;
    LoadClassComments(ctx);
    return index;
}

void RepairClassData(AppContext& ctx, int number, const ClassDataFault& fault) {
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{QStringLiteral("Class Data Error"),
                                      QStringLiteral("The system has detected Error ") +
                                          QString::number(fault.number) + QLatin1Char(' ') +
                                          fault.description + QLatin1Char('.'),
                                      Icon::None, Buttons::OK});
    const QString n = QString::number(number);
    const Answer a = ctx.dialogs().message(MessageSpec{
        QStringLiteral("Class Data Problem"),
        QStringLiteral("There appears to be a serious problem with some data in Class ") + n +
            QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("Brelvano will attempt to fix the problem"),
        Icon::Critical, Buttons::YesNo});
    // The first box only informs; this answer decides, and without a Yes the record is not even
    // read.
    if (a != Answer::Yes)
        return;
    auto c = ReadClassRecord(ctx.state, number);
    if (!c) {
        SayClassRecordUnread(ctx, number);
        return;
    }
    // Length, amount and comment are all lost along with the damaged part, while day, time,
    // teacher and count stay. The zero amount can be read, so ClassViewOf no longer returns a
    // fault for this record.
    c->ClassData = QStringLiteral("000000000") + QChar(0);
    if (!WriteClassRecord(ctx, number, *c))
        return;
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Class Data Problem"),
        QStringLiteral("Brelvano has fixed the problem, but you should look closely at the data "
                       "for Class ") +
            n + QStringLiteral(" and make any necessary changes at once."),
        Icon::None, Buttons::OK});
}

} // namespace bv
