/*
 * Registers students and families, transfers them from another year's files and searches the years
 * by name, asking and reporting through the dialogs of ctx. CheckNextNumber can warn before a
 * registration; AppendNewAccount then takes the number, writes a blank record under it and adds
 * the registration date. A transfer asks for number, year and location, finds the record there and
 * adds a stripped copy under the same number to the open file. The open files, their counts and
 * the current numbers are shared in ctx.state, so a successful add is followed by a refresh of the
 * count. A cancelled question or failed write ends an operation early.
 */
#include "records/registration.h"

#include "core/data/familyfile.h"
#include "core/data/lastnumbers.h"
#include "core/data/lookups.h"
#include "core/data/nonstudfile.h"
#include "core/data/registrationdates.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/values/legacy.h"

#include <QDir>
#include <QFileInfo>

namespace bv {

namespace {

// SearchEveryYear passes this year over. SearchOneYear does not ask here, so the year can be
// searched by name if the year list holds it.
bool isPracticeYear(const QString& year) {
    return year == QLatin1String("0000-00");
}

// A name holds no double quote and no control character: the quoted text
// files and logs the name goes into have no escape for them.
bool nameCharactersAllowed(const QString& name) {
    // Refused are the double quote, the codes 0 to 31 and 127. An empty name passes, so AskNewName
    // turns that away before it calls this.
    for (const QChar c : name)
        if (c == QLatin1Char('"') || c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

} // namespace

// --- registration -----------------------------------------------------------------

int CheckNextNumber(AppContext& ctx, AccountKind kind, int lastNumber) {
    ProgramState& st = ctx.state;
    const bool family = kind == AccountKind::Family;
    // The shared answer is cleared first, so that a return without a warning leaves 0 there as
    // well as in the result, and no answer of an earlier question is taken for this one.
    st.print.MsgAnswer = 0;
    const NumberPositions& numbers = family ? st.files.FamilyNumbers : st.files.StudentNumbers;
    bool ahead = false;
    // Slot 0 is left out because record positions start at 1. With lastNumber 120, stored numbers
    // 118 and 120 raise no warning, while a stored 121 does, since 121 is the number about to be
    // given out.
    for (std::size_t p = 1; p < numbers.size(); ++p)
        ahead = ahead || numbers[p] > lastNumber;
    if (!ahead)
        return 0;
    const QString n = QString::number(lastNumber + 1);
    QString text;
    if (family)
        text = QStringLiteral("Brelvano has detected that the family number that it is about to "
                              "assign to this new family (") +
               n +
               QStringLiteral(") may not be correct.  There is at least one current family "
                              "number greater than ") +
               QString::number(lastNumber) + QStringLiteral(".") + CrLf + CrLf +
               QStringLiteral("Unless you are ABSOLUTELY CERTAIN that you will not be "
                              "potentially duplicating family numbers by having Brelvano assign ") +
               n +
               QStringLiteral(" to this new family, you should Cancel this New Family "
                              "Resistration process NOW by clicking the Cancel Button!") +
               CrLf + CrLf +
               QStringLiteral("You should then determine the highest student and family numbers "
                              "that you have used, then run Set Registration Numbers from GoTo in "
                              "the Brelvano Main Window.") +
               CrLf + CrLf + QStringLiteral("This is a very serious warning!!");
    else
        text = QStringLiteral("Brelvano has detected that the student number that it is about to "
                              "assign to this student (") +
               n +
               QStringLiteral(") is probably not correct.  There is at least one current student "
                              "number greater than ") +
               n + QStringLiteral(".") + CrLf + CrLf +
               QStringLiteral("Unless you are ABSOLUTELY CERTAIN that you will not be "
                              "potentially duplicating student numbers by having Brelvano assign ") +
               n +
               QStringLiteral(" to this new student, you should Cancel this New Student "
                              "Resistration process NOW by clicking the Cancel Button!") +
               CrLf + CrLf +
               QStringLiteral("You should then determine the highest student and family numbers "
                              "that you have used, then run Set Registration Numbers from GoTo in "
                              "the Main Window.") +
               CrLf + CrLf + QStringLiteral("This is a very serious warning!!  Do NOT ignore it!!");
    ctx.dialogs().beep();
    const Answer a = ctx.dialogs().message(MessageSpec{QStringLiteral("  IMPORTANT WARNING!"), text,
                                                       Icon::Critical, Buttons::OKCancel, 2});
    // The answer goes into the shared state and back to the caller, so both tell the same; a
    // result other than 0 means that the warning was shown.
    st.print.MsgAnswer = static_cast<int>(a);
    ctx.dialogs().beep();
    return st.print.MsgAnswer;
}

// Builds the record in memory only; AppendNewAccount writes it. Text fields with nothing known yet
// get "--", while city, state and postal code come from the configuration. Tuition, classes and
// balances are not set here and keep what a fresh StudentRecord holds.
StudentRecord NewStudentRecord(const QString& name, int number, const ProgramState& state,
                               const QDate& today) {
    const ConfigState& cfg = state.config;
    const QString dashes = QStringLiteral("--");
    StudentRecord r;
    r.Number = static_cast<int16_t>(number);
    r.Name = name;
    r.Address = r.Guardian = r.Phone1 = r.Phone2 = r.Phone3 = r.Grade = r.Misc = dashes;
    for (auto& m : r.Measurements)
        m = dashes;
    r.City = cfg.DefaultCity;
    r.State = cfg.DefaultState;
    const QString zip = cfg.ConfigOptions[2].trimmed();
    // Trimming serves the test alone: a blank option gives "00000", and any other is stored just
    // as configured, blanks included.
    r.PostalCode = zip.isEmpty() ? QStringLiteral("00000") : cfg.ConfigOptions[2];
    // Today stands in as the birth date, which goes with the age "0" set next; both are
    // placeholders until the real ones are entered.
    r.BirthDate = legacy::toDayNumber(today);
    r.Age = QStringLiteral("0");
    r.Codes = QStringLiteral("%");
    r.Year = QString::number(today.year());
    // Slot 0 holds one character of code 0, not the digit "0", and the loop below starts at 1 so
    // that it stays. TransferredCopy also leaves slot 0 alone and resets the slots from 1 up.
    r.Statuses[0] = QString(QChar(0));
    for (std::size_t c = 1; c < r.Statuses.size(); ++c)
        r.Statuses[c] = QStringLiteral("V");
    r.Flags = QStringLiteral("    ");
    // Fifty characters of code 0, not blanks; the flags above are blanks, so the two fills are not
    // interchangeable.
    r.Spare = QString(50, QChar(0));
    return r;
}

// The family counterpart of NewStudentRecord, also in memory only. It needs no date, because no
// field set here depends on the day; the registration date is written to a file of its own by
// AppendNewAccount.
FamilyRecord NewFamilyRecord(const QString& name, int number, const ProgramState& state) {
    const ConfigState& cfg = state.config;
    const QString dashes = QStringLiteral("--");
    FamilyRecord r;
    r.Number = static_cast<int16_t>(number);
    r.Name = name;
    r.Address = r.MailingName = r.Phone1 = r.Phone2 = r.Phone3 = r.Misc = dashes;
    r.City = cfg.DefaultCity;
    r.State = cfg.DefaultState;
    // Taken as configured, even when blank; the "00000" that NewStudentRecord puts in for a blank
    // option is not used for families.
    r.PostalCode = cfg.ConfigOptions[2];
    r.Statuses[0] = QString(QChar(0));
    for (std::size_t c = 1; c < r.Statuses.size(); ++c)
        r.Statuses[c] = QStringLiteral("V");
    r.Flags = QString(7, QLatin1Char(' '));
    return r;
}

// The result is filled in step by step and shows how far the registration came. No number: nothing
// was used up. A number without a position: the number is spent but no record was added. A
// position with dateWritten unset: the account exists and only its registration date is missing.
// Callers must therefore look at position, not at number, to know whether there is a record.
RegisteredAccount AppendNewAccount(AppContext& ctx, AccountKind kind, const QString& name) {
    ProgramState& st = ctx.state;
    const bool family = kind == AccountKind::Family;
    RegisteredAccount out;
    // A file kept unwritten this run takes no new record: refused before a
    // number is used up.
    const RecordFile* held = family ? static_cast<const RecordFile*>(st.files.FamilyFile.get())
                                    : st.files.StudentFile.get();
    // Only an open file can give a refusal here. A file that is not open passes this test and is
    // reported further down, where the position comes out as 0.
    if (held && !held->writeRefusal().isEmpty()) {
        ReportFileProblem(ctx, QStringLiteral("add a record to"), held->path(),
                          held->writeRefusal());
        return out;
    }
    const NumberKind numberKind = family ? NumberKind::Family : NumberKind::Student;
    const auto number = TakeNextNumber(ctx, numberKind);
    if (!number)
        return out;
    out.number = *number;
    const QDate today = ctx.clock().today();
    // The number is on the disk now (TakeNextNumber); the record is made so
    // before the registration goes on, so that no power cut keeps one without
    // the other. A number used without a record is said in the one box.
    auto unused = [&](const auto& file) {
        // The parameter is generic because the family and student files are pointers of different
        // types. A null one has no errorString to ask, hence the fixed text.
        return (file ? file->errorString() : QStringLiteral("the file is not open")) +
               NumberUsedWithoutRecord(numberKind, *number);
    };

    if (family) {
        // The shared state names the new family, with its member list emptied, before the record
        // is written. It is not put back when the write fails, so the current family number may
        // then stand for a number that has no record.
        st.family.CurrentFamilyNumber = *number;
        st.family.FamilyMembers.fill(0);
        auto& file = st.files.FamilyFile;
        // Positions start at 1, so 0 can stand both for a file that is not open and for a failed
        // add.
        const int position = file ? file->addDurably(NewFamilyRecord(name, *number, st)) : 0;
        if (position == 0) {
            ReportFileProblem(ctx, QStringLiteral("add a record to"), FamilyFilePath(st),
                              unused(file));
            return out;
        }
        out.position = position;
        // The count is read back from the file rather than raised by one, so that it matches what
        // is stored. Look-ups such as PositionOfNumber are handed this count.
        st.files.FamilyCount = file->count();
    } else {
        st.student.CurrentStudentNumber = *number;
        auto& file = st.files.StudentFile;
        const int position =
            file ? file->addDurably(NewStudentRecord(name, *number, st, today)) : 0;
        if (position == 0) {
            // A student file failure also yields a flow, which the caller finds in the result; a
            // family failure is reported by the box alone.
            out.flow = LogStudentFileProblem(ctx, QStringLiteral("add a record to"), unused(file));
            return out;
        }
        out.position = position;
        st.files.StudentCount = file->count();
    }

    const QString dates = RegistrationDatesPath(st, kind);
    QString error;
    // The date comes last because it belongs to a record that must already exist. When this fails,
    // number and record stay and the position is still returned; the date can be entered later
    // through ShowRegistrationDate.
    if (!AppendRegistrationDate(dates, NewRegistrationDate(*number, today), &error)) {
        ReportFileProblem(ctx, QStringLiteral("add a record to"), dates, error);
        return out;
    }
    out.dateWritten = true;
    return out;
}

// Names are compared whole, without regard to case or outer blanks: " smith, john" equals "Smith,
// John", but "Smith, Johnny" does not. A result of 2 or more means that the name is in the list
// more than once.
int CountEqualNames(const QList<NameListEntry>& entries, const QString& name) {
    const QString wanted = name.trimmed().toUpper();
    int n = 0;
    for (const NameListEntry& e : entries)
        n += e.text.trimmed().toUpper() == wanted ? 1 : 0;
    return n;
}

// This only informs: it offers a single OK button, changes no record and returns nothing. The
// wording for families is the stronger one.
void WarnSecondRegistration(AppContext& ctx, AccountKind kind, const QString& name) {
    const bool family = kind == AccountKind::Family;
    const QString what = family ? QStringLiteral("family") : QStringLiteral("student");
    const QString shown = FirstNameFirst(name.trimmed());
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("WARNING!  -  WARNING!  -  WARNING!"),
        QStringLiteral("Brelvano believes that the ") + what +
            QStringLiteral(" you just registered, ") + shown + QStringLiteral(",") + CrLf +
            QStringLiteral(" was already a registered ") + what +
            QStringLiteral(".  Now you have two.") + CrLf + CrLf +
            QStringLiteral("This is a SERIOUS problem.  You need to immediately check and make "
                           "certain") +
            CrLf + QStringLiteral("that you have only ONE ") + what + QStringLiteral(" named ") +
            shown + QStringLiteral("!") + CrLf + CrLf +
            (family ? QStringLiteral("If you do not fix this, then disastrous data corruption "
                                     "will probably result!")
                    : QStringLiteral("If you do not fix this, then data corruption may "
                                     "eventually result!")) +
            CrLf + CrLf + QStringLiteral("This is a very serious warning!"),
        Icon::Critical, Buttons::OK});
    ctx.dialogs().beep();
}

// True only when the search had a hit and the message was shown. A blank name is turned away
// before the search, so it can match nothing by accident.
bool NoteAlsoInNamesFile(AppContext& ctx, const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return false;
    const NamesFileSearch found = SearchNamesFile(ctx.state, wanted);
    if (found.hits.empty())
        return false;
    const QString shown = FirstNameFirst(wanted);
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Some Information About ") + shown,
        QStringLiteral("Did you know that the student you have just registered,") + CrLf + CrLf +
            shown + QStringLiteral(", is also in Kellory?"),
        Icon::Information, Buttons::OK});
    return true;
}

// --- the new-student and new-family dialogs -------------------------------------------

bool NameCharacterAllowed(NameBox box, QChar c) {
    const char16_t u = c.unicode();
    // These characters are good in each box; the switch adds what belongs to one kind.
    // "Smith-Jones" passes as a last name but not as a first name, and "John & Mary" passes as a
    // family's first name but not as a student's. Digits, commas and double quotes are refused in
    // all three.
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == ' ' || u == '\'')
        return true;
    switch (box) {
    case NameBox::LastName:
        return u == '-' || u == 0x00F1; // the small n with tilde
    case NameBox::StudentFirstName:
        return u == '.';
    case NameBox::FamilyFirstName:
        return u == '.' || u == '&';
    }
    return false;
}

namespace {

// A right entry has two or more characters, does not begin with a blank and holds only what its
// box allows: "X" and " Li" are refused, "Li" passes. A blank at the end is not refused.
bool entryRight(NameBox box, const QString& text) {
    if (text.size() <= 1 || text.startsWith(QLatin1Char(' ')))
        return false;
    for (const QChar c : text)
        if (!NameCharacterAllowed(box, c))
            return false;
    return true;
}

} // namespace

// The width comes from the record layout itself, so the limits in the dialogs follow when the name
// field of a layout changes.
int NameLength(AccountKind kind) {
    return kind == AccountKind::Family ? FamilyRecord::textWidth(&FamilyRecord::Name)
                                       : StudentRecord::textWidth(&StudentRecord::Name);
}

// The two taken off are for the comma and blank between last and first name. Were the field 30
// wide and the other box held 10 characters, 18 would be left here. The result goes below 0 when
// the other box alone is too long, so a caller must be ready for that.
int NameBoxRoom(AccountKind kind, const QString& otherBox) {
    return NameLength(kind) - 2 - int(otherBox.size());
}

// The last name is judged first, so two wrong entries give the message for the last name alone. An
// empty result means that both are right. The kind of first name box is passed in because students
// and families allow different characters.
QString NewNameProblem(NameBox firstNameBox, const QString& lastName, const QString& firstName) {
    if (!entryRight(NameBox::LastName, lastName))
        return QStringLiteral("The Last Name entry is not correct.");
    if (!entryRight(firstNameBox, firstName))
        return QStringLiteral("The First Name entry is not correct.");
    return {};
}

// --- the registration date ----------------------------------------------------------

RegistrationDateAnswer ParseRegistrationDateAnswer(const std::optional<QString>& answer) {
    using Kind = RegistrationDateAnswer::Kind;
    const QString text = answer.value_or(QString());
    // Asked before the length, so "H", "help" and a ten-character text beginning with H all count
    // as a call for help.
    if (text.startsWith(QLatin1Char('H'), Qt::CaseInsensitive))
        return {Kind::Help, {}};
    // Cancel and nothing count as ten characters that are no date.
    if (text.isEmpty())
        return {Kind::WrongFormat, {}};
    // The length decides between the two refusals: "1/5/2020" has eight characters and gives
    // WrongDate, while ten characters that do not parse as a date give WrongFormat.
    if (text.size() != 10)
        return {Kind::WrongDate, {}};
    const auto d = legacy::parseTenCharacterDate(text);
    return d ? RegistrationDateAnswer{Kind::Date, *d} : RegistrationDateAnswer{Kind::WrongFormat, {}};
}

void ShowRegistrationDate(AppContext& ctx, AccountKind kind, int number, const QString& name) {
    ProgramState& st = ctx.state;
    const bool family = kind == AccountKind::Family;
    st.print.MsgAnswer = 0;
    const QString path = RegistrationDatesPath(st, kind);
    QString error;
    const auto found = FindRegistrationDate(path, number, &error);
    // No value here means that the file could not be read. A number without an entry still gives a
    // value, with position 0, and so gets the offer to enter a date further down.
    if (!found) {
        ReportFileProblem(ctx, QStringLiteral("read"), path, error);
        return;
    }
    const QString shown = FirstNameFirst(name.trimmed());
    const QString title = family ? QStringLiteral("Family Registration Date")
                                 : QStringLiteral("Student Registration Date");
    QString question;
    // An entry may exist and yet hold no date, so this test is separate from the one on position
    // below. A student's date leads to the offer to change it; without a date, students and
    // families alike are offered to enter one.
    if (found->hasDate()) {
        const QString date = legacy::formatDate(
            legacy::dateFromDayNumber(found->record.RegistrationDate), st.config.DateFormat);
        if (family) {
            // A family's date is only shown.
            ctx.dialogs().message(MessageSpec{
                title,
                QStringLiteral("When you register a family, Brelvano records the Registration "
                               "Date.") +
                    CrLf + CrLf + QStringLiteral("The Registration Date for ") + shown +
                    QStringLiteral(" is ") + date + QStringLiteral("."),
                Icon::None, Buttons::OK});
            return;
        }
        question = QStringLiteral("When you register a student, Brelvano automatically records the") +
                   CrLf + QStringLiteral("Registration Date.") + CrLf + CrLf +
                   QStringLiteral("The Registration Date for ") + shown + QStringLiteral(" is ") +
                   date + QStringLiteral(".") + CrLf + CrLf +
                   QStringLiteral("Do you need to change that?");
    } else {
        if (family)
            ctx.dialogs().beep();
        question = QStringLiteral("When you register a ") +
                   (family ? QStringLiteral("family") : QStringLiteral("student")) +
                   QStringLiteral(", Brelvano") + CrLf +
                   QStringLiteral("automatically records the Registration Date.") + CrLf + CrLf +
                   (family ? QStringLiteral("Sorry, there is no Registration Date available")
                           : QStringLiteral("There is now no Registration Date available")) +
                   CrLf +
                   QStringLiteral("for ") + shown + QStringLiteral(".") + CrLf + CrLf +
                   QStringLiteral("Would you like to enter one?");
    }
    // Both wordings of the question end here. Anything but Yes leaves the file untouched.
    if (ctx.dialogs().message(MessageSpec{title, question, Icon::Question, Buttons::YesNo}) !=
        Answer::Yes)
        return;

    const RegistrationDateAnswer answer = ParseRegistrationDateAnswer(ctx.dialogs().input(
        InputSpec{QStringLiteral("Enter Registration Date"),
                  QStringLiteral("Enter a Registration Date (or [Help]).") + CrLf + CrLf +
                      QStringLiteral("Or, use Cancel to select no date."),
                  QString(), false}));
    using Kind = RegistrationDateAnswer::Kind;
    switch (answer.kind) {
    case Kind::Help:
        // Help and the refusals end the operation instead of asking again; the user has to start
        // it anew to enter a date.
        HelpIncomePostingDate(ctx);
        return;
    case Kind::WrongFormat:
        ctx.dialogs().beep();
        DataEntryProblem(ctx, QStringLiteral("You entered an incorrect date format."));
        return;
    case Kind::WrongDate:
        ctx.dialogs().beep();
        DataEntryProblem(ctx, QStringLiteral("You entered an incorrect date."));
        return;
    // The only case that goes on, so answer.date is a parsed date from here on.
    case Kind::Date:
        break;
    }
    bool ok = false;
    // An entry found before is written back at its own position, as a copy in which only the date
    // differs, so its other fields survive and the number gets no second entry. Position 0 means
    // that there was none, and one is appended.
    if (found->position > 0) {
        RegistrationDateRecord r = found->record;
        r.RegistrationDate = legacy::toDayNumber(answer.date);
        ok = PutRegistrationDate(path, found->position, r, &error);
    } else {
        ok = AppendRegistrationDate(path, NewRegistrationDate(number, answer.date), &error);
    }
    if (!ok)
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
}

// --- renaming ----------------------------------------------------------------------

std::optional<QString> AskNewName(AppContext& ctx, AccountKind kind) {
    const bool family = kind == AccountKind::Family;
    const QString indent = QStringLiteral("    ");
    const QString examples =
        family ? indent + QStringLiteral("Smith, Mr & Mrs John") + CrLf + indent +
                     QStringLiteral("Jones, Mrs Mary") + CrLf + indent +
                     QStringLiteral("O'Neil, Dr. Kathleen M.")
               : indent + QStringLiteral("Smith, Mary Ann") + CrLf + indent +
                     QStringLiteral("Jones, Robert T.") + CrLf + indent +
                     QStringLiteral("O'Neil, Kathleen");
    const std::optional<QString> answer = ctx.dialogs().input(InputSpec{
        family ? QStringLiteral("Change A Family Name") : QStringLiteral("Change A Student Name"),
        (family ? QStringLiteral("Enter the NEW name of this family:")
                : QStringLiteral("Enter the NEW name for this student:")) +
            CrLf + CrLf + QStringLiteral("LAST NAME - COMMA - FIRST NAME (MIDDLE NAME)") + CrLf +
            CrLf + QStringLiteral("EXAMPLES:") + CrLf + examples,
        QString(), false, InputKind::Text, NameLength(kind)});
    // Cancel and an empty box are treated alike and end without a message; the refusals below each
    // say why.
    if (!answer || answer->isEmpty())
        return std::nullopt;
    const QString& name = *answer;
    // The comma must be followed by a blank: "Smith, John" passes and "Smith,John" is refused. The
    // two may stand anywhere in the name, so this does not test that there is text on both sides.
    if (!name.contains(QLatin1String(", "))) {
        DataEntryProblem(ctx, QStringLiteral("You must have a comma and space") + CrLf +
                                  QStringLiteral("after the last name."));
        return std::nullopt;
    }
    // This holds for students alone; a family name may begin with a blank.
    if (!family && name.startsWith(QLatin1Char(' '))) {
        DataEntryProblem(ctx, QStringLiteral("You can't have a space before the last name.") +
                                  CrLf + QStringLiteral("See the examples in the Input Box."));
        return std::nullopt;
    }
    if (!nameCharactersAllowed(name)) {
        DataEntryProblem(ctx, QStringLiteral("A name can't have quotation marks (\")") + CrLf +
                                  QStringLiteral("or control characters in it."));
        return std::nullopt;
    }
    // The input box has no key filter of its own: a letter the file cannot
    // hold would be stored as "?".
    if (const QString letter = legacy::firstCharacterNotCp1252(name); !letter.isEmpty()) {
        LetterNotStoredMessage(ctx, letter);
        return std::nullopt;
    }
    // The name is returned as the input box gave it, not trimmed. Nothing is stored here: writing
    // it to the record is left to the caller.
    return name;
}

// --- transfer ----------------------------------------------------------------------

StudentRecord TransferredCopy(const StudentRecord& record) {
    // Starts from a full copy, so whatever is not reset below moves along, such as name, address
    // and the number itself. Because the number is kept, AskTransferSource must first make sure
    // that it is not in use in the current files.
    StudentRecord r = record;
    r.Tuition = Currency();
    r.ClassMinutes = 0;
    r.Classes.fill(0);
    r.Balances.fill(Currency());
    for (std::size_t c = 1; c < r.Statuses.size(); ++c)
        r.Statuses[c] = QStringLiteral("V");
    // 0 stands for no family. The family need not exist in the current year, so the student
    // arrives without one.
    r.FamilyNumber = 0;
    return r;
}

// The same for a family: name, address and number are kept, while money, class figures and
// statuses are reset. The member list is emptied because the students are not brought along; each
// of them is transferred alone and arrives with family number 0.
FamilyRecord TransferredCopy(const FamilyRecord& record) {
    FamilyRecord r = record;
    r.Tuition = Currency();
    r.MemberClasses = 0;
    r.ClassMinutes = 0;
    r.Members.fill(0);
    r.Balances.fill(Currency());
    for (std::size_t c = 1; c < r.Statuses.size(); ++c)
        r.Statuses[c] = QStringLiteral("V");
    return r;
}

namespace {

// The whole number a typed answer stands for, as the system reads numbers.
int typedNumber(const QString& text) {
    const double v = legacy::Val(text);
    // Converting a double outside the range of int is undefined in C++, so large values are capped
    // before the cast. The cap of one million either way is then left to the range checks of the
    // caller.
    if (v > 1e6 || v < -1e6)
        return v > 0 ? 1000000 : -1000000;
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(legacy::roundHalfEven(v));
}

// STUDENTS.DAT or FAMILY.DAT of a year and location folder, in the spelling found on disk.
QString OtherYearFile(const ProgramState& st, AccountKind kind, const QString& year, int location) {
    // For the year 2019-20 and location 2 a student path ends in "2019-20/STUDIO2/STUDENTS.DAT"
    // below the data root. The year must come from the year list, since it becomes a folder name
    // as it stands.
    return resolvePath(st.folders.DataRoot,
                       year + QStringLiteral("/STUDIO") + QString::number(location) +
                           (kind == AccountKind::Family ? QStringLiteral("/FAMILY.DAT")
                                                        : QStringLiteral("/STUDENTS.DAT")));
}

// Where a transfer comes from, once every answer was right and the user agreed to look.
struct TransferSource {
    int number = 0;
    QString year; // as the year list holds it
    int location = 0;
    QString where() const { return year + QStringLiteral(", Location ") + QString::number(location); }
};

// The questions of a transfer, each refusal through the data-entry problem box.
std::optional<TransferSource> AskTransferSource(AppContext& ctx, AccountKind kind) {
    ProgramState& st = ctx.state;
    const bool family = kind == AccountKind::Family;
    const QString who = family ? QStringLiteral("Family ") : QStringLiteral("Student ");

    const auto typed = ctx.dialogs().input(platform::FigureInput(
        QStringLiteral("Transfer Who?"),
        family ? QStringLiteral("Enter the FAMILY NUMBER of the family you wish to transfer.")
               : QStringLiteral("Enter the STUDENT NUMBER of the student you wish to transfer.")));
    if (!typed || typed->isEmpty())
        return std::nullopt;
    TransferSource src;
    src.number = typedNumber(*typed);
    // The typed text was turned into a number first, so a text that reads as 0 fails at the lower
    // limit and needs no test of its own.
    if (src.number < 1 || src.number > HighestRegistrationNumber) {
        DataEntryProblem(ctx, family ? QStringLiteral("That's not a valid Family Number.")
                                     : QStringLiteral("No such student number."));
        return std::nullopt;
    }
    // The copy will keep its number, so a number already in the current files is refused: two
    // records would otherwise share it, and a look-up by number could return the wrong one.
    const bool present =
        family ? PositionOfNumber(st.files.FamilyNumbers, st.files.FamilyCount, src.number) > 0
               : StudentPosition(st, src.number) > 0;
    if (present) {
        DataEntryProblem(ctx, who + QString::number(src.number) +
                                  QStringLiteral(" is already registered.") +
                                  (family ? QString()
                                          : CrLf + QStringLiteral("Please check your data file.")));
        return std::nullopt;
    }
    const QString number = QString::number(src.number);

    const auto typedYear = ctx.dialogs().input(InputSpec{
        QStringLiteral("Transfer From What Year?"),
        QStringLiteral("Enter the YEAR from which you wish to transfer ") + who + number +
            QStringLiteral(".") + CrLf + CrLf + QStringLiteral("(The year is NOT case sensitive.)"),
        QString(), false});
    if (!typedYear || typedYear->isEmpty())
        return std::nullopt;
    // A year has the form "2019-20", seven characters. The practice year has that length too and
    // is therefore refused by name, before the list is searched.
    if (typedYear->size() != 7 || *typedYear == QLatin1String("0000-00")) {
        DataEntryProblem(ctx, family ? QStringLiteral("That is not a valid year.") + CrLf + CrLf +
                                           QStringLiteral("0000-00 cant't be used; the year must") +
                                           CrLf + QStringLiteral("be seven characters.")
                                     : QStringLiteral("That is not a valid year for a transfer."));
        return std::nullopt;
    }
    // The folder is the year as the year list holds it, never the typed text.
    for (const QString& y : st.config.YearList)
        if (!y.isEmpty() && y.compare(*typedYear, Qt::CaseInsensitive) == 0) {
            src.year = y;
            break;
        }
    // Still empty only when no entry of the list matched, because the match above is what fills
    // it.
    if (src.year.isEmpty()) {
        DataEntryProblem(ctx, family ? QStringLiteral("Can't find such a year in your database.")
                                     : QStringLiteral("Can't find such a year."));
        return std::nullopt;
    }

    const auto typedLocation = ctx.dialogs().input(
        family ? InputSpec{QStringLiteral("Transfer From What Location?"),
                           QStringLiteral("Enter the Location (Studio) from which you wish to "
                                          "transfer Family ") +
                               number + QStringLiteral("."),
                           QString(), false}
               : InputSpec{QStringLiteral("Transfer From What Location (Studio)?"),
                           QStringLiteral("Please enter the Location (Studio) from which you "
                                          "wish to transfer Student ") +
                               number + QStringLiteral(".") + CrLf + CrLf +
                               QStringLiteral("Use the NUMBER of the Location, ie. 1, or 2, etc."),
                           QString(), false});
    if (!typedLocation || typedLocation->isEmpty())
        return std::nullopt;
    src.location = typedNumber(*typedLocation);
    if (src.location < 1 || src.location > st.config.LocationCount) {
        DataEntryProblem(ctx, family
                                  ? QStringLiteral("That is not a valid Studio (Location) Number.")
                                  : QStringLiteral("That is not a valid Studio Location Number."));
        return std::nullopt;
    }
    const QString where =
        family ? src.year + QStringLiteral(", Location (Studio) ") + QString::number(src.location)
               : src.where();
    // This question comes before the other year's file is opened and names only number, year and
    // location. ConfirmTransfer asks a second time once the record is found and its name is known.
    if (ctx.dialogs().message(MessageSpec{family ? QStringLiteral("Transfer A Family")
                                                 : QStringLiteral("Transfer A Student"),
                                          QStringLiteral("About to look for ") + who + number +
                                              CrLf + QStringLiteral("in ") + where +
                                              QStringLiteral("."),
                                          Icon::Question, Buttons::YesNo}) != Answer::Yes)
        return std::nullopt;
    return src;
}

// The first record with the number in the other year's file, read only; records counts them.
template <typename Record>
std::optional<Record> FindInOtherYear(const QString& path, int number, int& records) {
    // Set before anything can fail, so a missing or unreadable file leaves 0. TransferStudent
    // relies on this to tell an empty source from a number that is not in it.
    records = 0;
    TypedRecordFile<Record> other(path);
    if (!QFileInfo(path).isFile() || !other.openReadOnly())
        return std::nullopt;
    records = other.count();
    for (int p = 1; p <= records; ++p) {
        const auto r = other.get(p);
        // A record that cannot be read is passed over and the search goes on. With duplicates the
        // lowest position wins.
        if (r && r->Number == number)
            return r;
    }
    return std::nullopt;
}

// Shows the name from the record found, so that the user can notice a mistyped number before
// anything is added. Anything but Yes counts as a refusal.
bool ConfirmTransfer(AppContext& ctx, const QString& title, const QString& name,
                     const TransferSource& src) {
    return ctx.dialogs().message(MessageSpec{title,
                                             QStringLiteral("Transfer ") + legacy::padTo(name, 30) +
                                                 CrLf + QStringLiteral("from ") + src.where() +
                                                 QStringLiteral("?"),
                                             Icon::Question, Buttons::YesNo, 2}) == Answer::Yes;
}

} // namespace

// The steps are ask, find, confirm, add. The position in the result is set only after the copy is
// in the file, so every earlier return gives a result without one; flow is set only when the add
// fails.
TransferredStudent TransferStudent(AppContext& ctx) {
    ProgramState& st = ctx.state;
    TransferredStudent out;
    const QString title = QStringLiteral("Transfer A Student");
    const auto src = AskTransferSource(ctx, AccountKind::Student);
    if (!src)
        return out;
    int records = 0;
    const auto found = FindInOtherYear<StudentRecord>(
        OtherYearFile(st, AccountKind::Student, src->year, src->location), src->number, records);
    // Reached for a file that is missing, cannot be opened or holds no records. It has to come
    // before the test for the record, which would also be true here and would give the less
    // helpful message.
    if (records == 0) {
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Problem"),
            QStringLiteral("Sorry, there do not seem to be any students in the year/location you "
                           "selected.  This may be because that year/studio was created with a "
                           "version prior to Version 8 and the data files have not yet been "
                           "converted.  If so, please run Brelvano in that year/location and do "
                           "the Version 8 Conversion."),
            Icon::Critical, Buttons::OK});
        return out;
    }
    if (!found) {
        // RecordNotFoundMessage is given nothing but ctx, so the number looked for is placed in
        // the shared state before the call.
        st.handOver.SelectedNumber = src->number;
        RecordNotFoundMessage(ctx);
        return out;
    }
    if (!ConfirmTransfer(ctx, title, found->Name, *src))
        return out;

    auto& file = st.files.StudentFile;
    // The copy keeps its old number, so no new number is taken, and no registration date is
    // written on this path either.
    const int position = file ? file->add(TransferredCopy(*found)) : 0;
    if (position == 0) {
        out.flow = LogStudentFileProblem(
            ctx, QStringLiteral("add a record to"),
            file ? file->errorString() : QStringLiteral("the file is not open"));
        return out;
    }
    // Refreshed only after the add succeeded; look-ups and the searches' test for an empty file
    // use this count.
    st.files.StudentCount = file->count();
    out.position = position;
    ctx.dialogs().message(MessageSpec{title,
                                      found->Name.trimmed() + QStringLiteral(" has") + CrLf +
                                          QStringLiteral("been transferred as a non-family student,") +
                                          CrLf + QStringLiteral("in no classes, with a blank ledger."),
                                      Icon::None, Buttons::OK});
    return out;
}

// Runs like TransferStudent but adds the family record alone; the student records of its members
// stay in the other year. Failures are told by a box, and flow is not set.
TransferredStudent TransferFamily(AppContext& ctx) {
    ProgramState& st = ctx.state;
    TransferredStudent out;
    const QString title = QStringLiteral("Transfer A Family");
    const auto src = AskTransferSource(ctx, AccountKind::Family);
    if (!src)
        return out;
    int records = 0;
    const auto found = FindInOtherYear<FamilyRecord>(
        OtherYearFile(st, AccountKind::Family, src->year, src->location), src->number, records);
    // A missing file, an empty one and an unknown number all end here with the same message; the
    // count of records is not looked at for families.
    if (!found) {
        DataEntryProblem(ctx, QStringLiteral("Couldn't find Family ") + QString::number(src->number));
        return out;
    }
    if (!ConfirmTransfer(ctx, title, found->Name, *src))
        return out;

    auto& file = st.files.FamilyFile;
    const int position = file ? file->add(TransferredCopy(*found)) : 0;
    if (position == 0) {
        ReportFileProblem(ctx, QStringLiteral("add a record to"), FamilyFilePath(st),
                          file ? file->errorString() : QStringLiteral("the file is not open"));
        return out;
    }
    st.files.FamilyCount = file->count();
    out.position = position;
    ctx.dialogs().message(MessageSpec{title,
                                      found->Name.trimmed() + QStringLiteral(" has") + CrLf +
                                          QStringLiteral("been transferred with no members,") +
                                          CrLf + QStringLiteral("and with a blank ledger."),
                                      Icon::None, Buttons::OK});
    return out;
}

// --- searching other years ----------------------------------------------------------

namespace {

// Taken means that the user said Yes to a hit, which ends the whole search. Finished means that
// the locations were gone through without a Yes, even if some of them had to be skipped.
enum class SearchEnd { Taken, Finished };

// Looks through the locations of one year; what could not be read is added to skipped.
SearchEnd SearchYear(AppContext& ctx, AccountKind kind, const QString& year,
                     const QString& upperText, QStringList& skipped) {
    const bool family = kind == AccountKind::Family;
    const int length = family ? FamilyRecord::Length : StudentRecord::Length;
    ProgramState& st = ctx.state;
    for (int location = 1; location <= st.config.LocationCount; ++location) {
        const QString folder = resolvePath(st.folders.DataRoot, year + QStringLiteral("/Studio") +
                                                                    QString::number(location));
        // A location without its folder goes on the list shown to the user at the end, and the
        // search continues with the next one.
        if (!QFileInfo(folder).isDir()) {
            skipped << folder;
            continue;
        }
        const QString path = resolveCase(
            folder, family ? QStringLiteral("FAMILY.DAT") : QStringLiteral("STUDENTS.DAT"));
        // A folder without the data file is passed over and not listed as skipped; only a file
        // that exists but cannot be read is.
        if (!QFileInfo::exists(path))
            continue;
        // The records are copied out of an inner block, so the file object is gone before the
        // questions below are shown and the other year's file is not held while the user thinks.
        QList<QByteArray> records;
        {
            RecordFile f(path, length);
            std::optional<QList<QByteArray>> all;
            if (f.openReadOnly())
                all = f.readAllRecords();
            if (!all) {
                skipped << path;
                continue;
            }
            records = *all;
        }
        for (const QByteArray& b : records) {
            int number = 0;
            QString name;
            // Both layouts are decoded in full just to get number and name; from here on the two
            // kinds are handled alike.
            if (family) {
                const FamilyRecord r = FamilyRecord::decode(b);
                number = r.Number;
                name = r.Name;
            } else {
                const StudentRecord r = StudentRecord::decode(b);
                number = r.Number;
                name = r.Name;
            }
            // The name is put in capitals here but the text sought is not, so callers must pass it
            // in capitals already. "ANN" finds both "Smith, Mary Ann" and "Hanna, John".
            if (!name.toUpper().contains(upperText))
                continue;
            const Answer a = ctx.dialogs().message(MessageSpec{
                family ? QStringLiteral("Found This Family - Ok?")
                       : QStringLiteral("Found This Student - Ok?"),
                QStringLiteral("Found: ") + QString::number(number) + QStringLiteral(", ") +
                    name.trimmed() + QStringLiteral(" in ") + year +
                    QStringLiteral(", Location ") + QString::number(location) +
                    QStringLiteral(".") + CrLf + CrLf +
                    QStringLiteral("Is this the one you were looking for?") + CrLf + CrLf +
                    QStringLiteral("If No, Brelvano will continue the search."),
                Icon::Question, Buttons::YesNo});
            // A No goes on with the next record of the same file, so several hits are offered one
            // after another in file order.
            if (a == Answer::Yes)
                return SearchEnd::Taken;
        }
    }
    return SearchEnd::Finished;
}

QString SkippedText(const QStringList& skipped) {
    // With nothing skipped the text is empty, so callers can add it to their message without a
    // test.
    if (skipped.isEmpty())
        return {};
    QString text = CrLf + CrLf + QStringLiteral("These could not be searched (missing or unreadable):");
    for (const QString& p : skipped)
        text += CrLf + QDir::toNativeSeparators(p);
    return text;
}

// Shared by the two student searches, which differ only in the prompt. No value makes both end
// with false and without a message.
std::optional<QString> AskSearchText(AppContext& ctx, const QString& prompt) {
    const auto text = ctx.dialogs().input(InputSpec{
        QStringLiteral("Find A Student in Another Year/Location"), prompt, QString(), false});
    if (ctx.state.files.StudentCount == 0 || !text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

// True only when the search ran to its end and the closing message was shown. False covers a
// cancelled box, a refused year and a hit the user accepted alike, so it is no sign of failure.
bool SearchOneYear(AppContext& ctx) {
    const auto text = AskSearchText(
        ctx, QStringLiteral("This operation will look for a student in all locations in one of "
                            "your past years.  You enter any part of the Name of the Student you "
                            "wish to find.  The search is NOT case sensitive."));
    if (!text)
        return false;
    const auto year = ctx.dialogs().input(InputSpec{
        QStringLiteral("Look in What What Year"),
        QStringLiteral("In what year do you want Brelvano to look for ") + *text +
            QStringLiteral("?"),
        QString(), false});
    if (!year || year->isEmpty())
        return false;
    if (year->size() != 7) {
        DataEntryProblem(ctx, QStringLiteral("THAT IS NOT A VALID YEAR."));
        return false;
    }
    // The year must match an entry exactly, unlike the year of a transfer, which is compared
    // without regard to case. The check comes before the year is used to build a folder path.
    if (!ctx.state.config.YearList.contains(*year)) {
        DataEntryProblem(ctx, QStringLiteral("THAT IS NOT ON YOUR COMPUTER."));
        return false;
    }
    const QString upper = text->toUpper();
    QStringList skipped;
    // The user has found the student, so the closing message, which speaks of a completed search,
    // is left out.
    if (SearchYear(ctx, AccountKind::Student, *year, upper, skipped) == SearchEnd::Taken)
        return false;
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Search Complete!"),
        QStringLiteral("All Version 8 compatible locations in ") + *year +
            QStringLiteral(" were searched") + CrLf + QStringLiteral("for the name ") + upper +
            QStringLiteral(".") + SkippedText(skipped),
        Icon::None, Buttons::OK});
    return true;
}

namespace {

// Every location of every year but the practice year; false when a hit was taken.
bool SearchEveryYear(AppContext& ctx, AccountKind kind, const QString& upper, QStringList& skipped) {
    for (const QString& year : ctx.state.config.YearList) {
        // An empty entry would give a path that begins with "/Studio1" and lacks the year, so it
        // is passed over along with the practice year.
        if (year.isEmpty() || isPracticeYear(year))
            continue;
        // The one list of skipped places is handed on from year to year, so the closing message
        // can name those of the whole search.
        if (SearchYear(ctx, kind, year, upper, skipped) == SearchEnd::Taken)
            return false;
    }
    return true;
}

} // namespace

// The result means the same as that of SearchOneYear: true after a complete search, false when it
// was cancelled or a hit was accepted.
bool SearchAllYears(AppContext& ctx) {
    const auto text = AskSearchText(
        ctx, QStringLiteral("This operation will look for a student in all of the years and "
                            "locations which you have on your computer.  You enter any part of "
                            "the Name of the Student you wish to find.  The search is NOT case "
                            "sensitive."));
    if (!text)
        return false;
    // Put in capitals once for all years, as SearchYear expects it.
    const QString upper = text->toUpper();
    QStringList skipped;
    if (!SearchEveryYear(ctx, AccountKind::Student, upper, skipped))
        return false;
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Search Complete!"),
        QStringLiteral("All Version 8 compatible years and locations were searched.") +
            SkippedText(skipped),
        Icon::None, Buttons::OK});
    return true;
}

// Does for families what SearchAllYears does for students, with the same meaning of the result.
// With no family on file it ends before the question is asked.
bool SearchFamiliesInAllYears(AppContext& ctx) {
    if (ctx.state.files.FamilyCount == 0)
        return false;
    const auto text = ctx.dialogs().input(InputSpec{
        QStringLiteral("Find Another Family in Another Year/Location"),
        QStringLiteral("This operation will look for a family in all of the years and locations "
                       "you have on your computer.  You enter any part of the Family Name you "
                       "wish to find.  The search is NOT case sensitive."),
        QString(), false});
    if (!text || text->isEmpty())
        return false;
    const QString upper = text->toUpper();
    QStringList skipped;
    if (!SearchEveryYear(ctx, AccountKind::Family, upper, skipped))
        return false;
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Search Complete!"),
        QStringLiteral("All your years and locations were searched.") + SkippedText(skipped),
        Icon::None, Buttons::OK});
    return true;
}

} // namespace bv
