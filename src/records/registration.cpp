#include "records/registration.h"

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

bool isPracticeYear(const QString& year) {
    return year == QLatin1String("0000-00");
}

// A name holds no double quote and no control character: the quoted text
// files and logs the name goes into have no escape for them.
bool nameCharactersAllowed(const QString& name) {
    for (const QChar c : name)
        if (c == QLatin1Char('"') || c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

} // namespace

// --- registration -----------------------------------------------------------------

int CheckNextStudentNumber(AppContext& ctx, int lastNumber) {
    ProgramState& st = ctx.state;
    st.print.MsgAnswer = 0;
    bool ahead = false;
    for (std::size_t p = 1; p < st.files.StudentNumbers.size(); ++p)
        ahead = ahead || st.files.StudentNumbers[p] > lastNumber;
    if (!ahead)
        return 0;
    const QString n = QString::number(lastNumber + 1);
    ctx.dialogs().beep();
    const Answer a = ctx.dialogs().message(MessageSpec{
        QStringLiteral("  IMPORTANT WARNING!"),
        QStringLiteral("Brelvano has detected that the student number that it is about to assign "
                       "to this student (") +
            n +
            QStringLiteral(") is probably not correct.  There is at least one current student "
                           "number greater than ") +
            n + QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("Unless you are ABSOLUTELY CERTAIN that you will not be potentially "
                           "duplicating student numbers by having Brelvano assign ") +
            n +
            QStringLiteral(" to this new student, you should Cancel this New Student Resistration "
                           "process NOW by clicking the Cancel Button!") +
            CrLf + CrLf +
            QStringLiteral("You should then determine the highest student and family numbers "
                           "that you have used, then run Set Registration Numbers from GoTo in "
                           "the Main Window.") +
            CrLf + CrLf + QStringLiteral("This is a very serious warning!!  Do NOT ignore it!!"),
        Icon::Critical, Buttons::OKCancel, 2});
    st.print.MsgAnswer = static_cast<int>(a);
    ctx.dialogs().beep();
    return st.print.MsgAnswer;
}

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
    r.PostalCode = zip.isEmpty() ? QStringLiteral("00000") : cfg.ConfigOptions[2];
    r.BirthDate = legacy::toDayNumber(today);
    r.Age = QStringLiteral("0");
    r.Codes = QStringLiteral("%");
    r.Year = QString::number(today.year());
    r.Statuses[0] = QString(QChar(0));
    for (std::size_t c = 1; c < r.Statuses.size(); ++c)
        r.Statuses[c] = QStringLiteral("V");
    r.Flags = QStringLiteral("    ");
    r.Spare = QString(50, QChar(0));
    return r;
}

RegisteredStudent AppendNewStudentRecord(AppContext& ctx, const QString& name) {
    ProgramState& st = ctx.state;
    RegisteredStudent out;
    const auto number = TakeNextNumber(ctx, NumberKind::Student);
    if (!number)
        return out;
    out.number = *number;
    st.student.CurrentStudentNumber = *number;
    const QDate today = ctx.clock().today();

    auto& file = st.files.StudentFile;
    const int position = file ? file->add(NewStudentRecord(name, *number, st, today)) : 0;
    if (position == 0) {
        out.flow = LogStudentFileProblem(
            ctx, QStringLiteral("add a record to"),
            file ? file->errorString() : QStringLiteral("the file is not open"));
        return out;
    }
    out.position = position;
    st.files.StudentCount = file->count();

    const QString dates = RegistrationDatesPath(st, AccountKind::Student);
    QString error;
    if (!AppendRegistrationDate(dates, NewRegistrationDate(*number, today), &error)) {
        ReportFileProblem(ctx, QStringLiteral("add a record to"), dates, error);
        return out;
    }
    out.dateWritten = true;
    return out;
}

int CountEqualNames(const QList<NameListEntry>& entries, const QString& name) {
    const QString wanted = name.trimmed().toUpper();
    int n = 0;
    for (const NameListEntry& e : entries)
        n += e.text.trimmed().toUpper() == wanted ? 1 : 0;
    return n;
}

void WarnSecondStudent(AppContext& ctx, const QString& name) {
    const QString shown = FirstNameFirst(name.trimmed());
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("WARNING!  -  WARNING!  -  WARNING!"),
        QStringLiteral("Brelvano believes that the student you just registered, ") + shown +
            QStringLiteral(",") + CrLf + QStringLiteral(" was already a registered student.  Now you have two.") +
            CrLf + CrLf +
            QStringLiteral("This is a SERIOUS problem.  You need to immediately check and make "
                           "certain") +
            CrLf + QStringLiteral("that you have only ONE student named ") + shown +
            QStringLiteral("!") + CrLf + CrLf +
            QStringLiteral("If you do not fix this, then data corruption may eventually result!") +
            CrLf + CrLf + QStringLiteral("This is a very serious warning!"),
        Icon::Critical, Buttons::OK});
    ctx.dialogs().beep();
}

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

bool entryRight(NameBox box, const QString& text) {
    if (text.size() <= 1 || text.startsWith(QLatin1Char(' ')))
        return false;
    for (const QChar c : text)
        if (!NameCharacterAllowed(box, c))
            return false;
    return true;
}

} // namespace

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
    if (text.startsWith(QLatin1Char('H'), Qt::CaseInsensitive))
        return {Kind::Help, {}};
    // Cancel and nothing count as ten characters that are no date.
    if (text.isEmpty())
        return {Kind::WrongFormat, {}};
    if (text.size() != 10)
        return {Kind::WrongDate, {}};
    const auto d = legacy::parseTenCharacterDate(text);
    return d ? RegistrationDateAnswer{Kind::Date, *d} : RegistrationDateAnswer{Kind::WrongFormat, {}};
}

void ShowRegistrationDate(AppContext& ctx, int studentNumber, const QString& name) {
    ProgramState& st = ctx.state;
    st.print.MsgAnswer = 0;
    const QString path = RegistrationDatesPath(st, AccountKind::Student);
    QString error;
    const auto found = FindRegistrationDate(path, studentNumber, &error);
    if (!found) {
        ReportFileProblem(ctx, QStringLiteral("read"), path, error);
        return;
    }
    const QString shown = FirstNameFirst(name.trimmed());
    const QString title = QStringLiteral("Student Registration Date");
    QString question;
    if (found->hasDate()) {
        const QString date = legacy::formatDate(
            legacy::dateFromDayNumber(found->record.RegistrationDate), st.config.DateFormat);
        question = QStringLiteral("When you register a student, Brelvano automatically records the") +
                   CrLf + QStringLiteral("Registration Date.") + CrLf + CrLf +
                   QStringLiteral("The Registration Date for ") + shown + QStringLiteral(" is ") +
                   date + QStringLiteral(".") + CrLf + CrLf +
                   QStringLiteral("Do you need to change that?");
    } else {
        question = QStringLiteral("When you register a student, Brelvano") + CrLf +
                   QStringLiteral("automatically records the Registration Date.") + CrLf + CrLf +
                   QStringLiteral("There is now no Registration Date available") + CrLf +
                   QStringLiteral("for ") + shown + QStringLiteral(".") + CrLf + CrLf +
                   QStringLiteral("Would you like to enter one?");
    }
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
    case Kind::Date:
        break;
    }
    bool ok = false;
    if (found->position > 0) {
        RegistrationDateRecord r = found->record;
        r.RegistrationDate = legacy::toDayNumber(answer.date);
        ok = PutRegistrationDate(path, found->position, r, &error);
    } else {
        ok = AppendRegistrationDate(path, NewRegistrationDate(studentNumber, answer.date), &error);
    }
    if (!ok)
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
}

// --- renaming ----------------------------------------------------------------------

std::optional<QString> AskNewStudentName(AppContext& ctx) {
    const QString indent = QStringLiteral("    ");
    const std::optional<QString> answer = ctx.dialogs().input(InputSpec{
        QStringLiteral("Change A Student Name"),
        QStringLiteral("Enter the NEW name for this student:") + CrLf + CrLf +
            QStringLiteral("LAST NAME - COMMA - FIRST NAME (MIDDLE NAME)") + CrLf + CrLf +
            QStringLiteral("EXAMPLES:") + CrLf + indent + QStringLiteral("Smith, Mary Ann") + CrLf +
            indent + QStringLiteral("Jones, Robert T.") + CrLf + indent +
            QStringLiteral("O'Neil, Kathleen"),
        QString(), false});
    if (!answer || answer->isEmpty())
        return std::nullopt;
    const QString& name = *answer;
    if (!name.contains(QLatin1String(", "))) {
        DataEntryProblem(ctx, QStringLiteral("You must have a comma and space") + CrLf +
                                  QStringLiteral("after the last name."));
        return std::nullopt;
    }
    if (name.startsWith(QLatin1Char(' '))) {
        DataEntryProblem(ctx, QStringLiteral("You can't have a space before the last name.") +
                                  CrLf + QStringLiteral("See the examples in the Input Box."));
        return std::nullopt;
    }
    if (!nameCharactersAllowed(name)) {
        DataEntryProblem(ctx, QStringLiteral("A name can't have quotation marks (\")") + CrLf +
                                  QStringLiteral("or control characters in it."));
        return std::nullopt;
    }
    return name;
}

// --- transfer ----------------------------------------------------------------------

StudentRecord TransferredCopy(const StudentRecord& record) {
    StudentRecord r = record;
    r.Tuition = Currency();
    r.ClassMinutes = 0;
    r.Classes.fill(0);
    r.Balances.fill(Currency());
    for (std::size_t c = 1; c < r.Statuses.size(); ++c)
        r.Statuses[c] = QStringLiteral("V");
    r.FamilyNumber = 0;
    return r;
}

namespace {

// The whole number a typed answer stands for, as the system reads numbers.
int typedNumber(const QString& text) {
    const double v = legacy::Val(text);
    if (v > 1e6 || v < -1e6)
        return v > 0 ? 1000000 : -1000000;
    return static_cast<int>(legacy::roundHalfEven(v));
}

// STUDENTS.DAT of a year and location folder, in the spelling found on disk.
QString OtherStudentFile(const ProgramState& st, const QString& year, int location) {
    return resolvePath(st.folders.DataRoot, year + QStringLiteral("/STUDIO") +
                                                QString::number(location) +
                                                QStringLiteral("/STUDENTS.DAT"));
}

} // namespace

TransferredStudent TransferStudent(AppContext& ctx) {
    ProgramState& st = ctx.state;
    TransferredStudent out;
    const QString title = QStringLiteral("Transfer A Student");

    const auto who = ctx.dialogs().input(InputSpec{
        QStringLiteral("Transfer Who?"),
        QStringLiteral("Enter the STUDENT NUMBER of the student you wish to transfer."), QString(),
        false});
    if (!who || who->isEmpty())
        return out;
    const int n = typedNumber(*who);
    if (n < 1 || n > HighestRegistrationNumber) {
        DataEntryProblem(ctx, QStringLiteral("No such student number."));
        return out;
    }
    if (StudentPosition(st, n) > 0) {
        DataEntryProblem(ctx, QStringLiteral("Student ") + QString::number(n) +
                                  QStringLiteral(" is already registered.") + CrLf +
                                  QStringLiteral("Please check your data file."));
        return out;
    }
    const QString number = QString::number(n);

    const auto typedYear = ctx.dialogs().input(InputSpec{
        QStringLiteral("Transfer From What Year?"),
        QStringLiteral("Enter the YEAR from which you wish to transfer Student ") + number +
            QStringLiteral(".") + CrLf + CrLf + QStringLiteral("(The year is NOT case sensitive.)"),
        QString(), false});
    if (!typedYear || typedYear->isEmpty())
        return out;
    if (typedYear->size() != 7 || *typedYear == QLatin1String("0000-00")) {
        DataEntryProblem(ctx, QStringLiteral("That is not a valid year for a transfer."));
        return out;
    }
    // The folder is the year as the year list holds it, never the typed text.
    QString year;
    for (const QString& y : st.config.YearList)
        if (!y.isEmpty() && y.compare(*typedYear, Qt::CaseInsensitive) == 0) {
            year = y;
            break;
        }
    if (year.isEmpty()) {
        DataEntryProblem(ctx, QStringLiteral("Can't find such a year."));
        return out;
    }

    const auto typedLocation = ctx.dialogs().input(InputSpec{
        QStringLiteral("Transfer From What Location (Studio)?"),
        QStringLiteral("Please enter the Location (Studio) from which you wish to transfer "
                       "Student ") +
            number + QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("Use the NUMBER of the Location, ie. 1, or 2, etc."),
        QString(), false});
    if (!typedLocation || typedLocation->isEmpty())
        return out;
    const int location = typedNumber(*typedLocation);
    if (location < 1 || location > st.config.LocationCount) {
        DataEntryProblem(ctx, QStringLiteral("That is not a valid Studio Location Number."));
        return out;
    }
    const QString where = year + QStringLiteral(", Location ") + QString::number(location);

    if (ctx.dialogs().message(MessageSpec{title,
                                          QStringLiteral("About to look for Student ") + number +
                                              CrLf + QStringLiteral("in ") + where +
                                              QStringLiteral("."),
                                          Icon::Question, Buttons::YesNo}) != Answer::Yes)
        return out;

    std::optional<StudentRecord> found;
    int records = 0;
    {
        TypedRecordFile<StudentRecord> other(OtherStudentFile(st, year, location));
        if (QFileInfo(other.path()).isFile() && other.openReadOnly()) {
            records = other.count();
            for (int p = 1; p <= records && !found; ++p) {
                const auto r = other.get(p);
                if (r && r->Number == n)
                    found = r;
            }
        }
    }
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
        st.handOver.SelectedNumber = n;
        RecordNotFoundMessage(ctx);
        return out;
    }
    if (ctx.dialogs().message(MessageSpec{title,
                                          QStringLiteral("Transfer ") +
                                              legacy::padTo(found->Name, 30) + CrLf +
                                              QStringLiteral("from ") + where + QStringLiteral("?"),
                                          Icon::Question, Buttons::YesNo, 2}) != Answer::Yes)
        return out;

    auto& file = st.files.StudentFile;
    const int position = file ? file->add(TransferredCopy(*found)) : 0;
    if (position == 0) {
        out.flow = LogStudentFileProblem(
            ctx, QStringLiteral("add a record to"),
            file ? file->errorString() : QStringLiteral("the file is not open"));
        return out;
    }
    st.files.StudentCount = file->count();
    out.position = position;
    ctx.dialogs().message(MessageSpec{title,
                                      found->Name.trimmed() + QStringLiteral(" has") + CrLf +
                                          QStringLiteral("been transferred as a non-family student,") +
                                          CrLf + QStringLiteral("in no classes, with a blank ledger."),
                                      Icon::None, Buttons::OK});
    return out;
}

// --- searching other years ----------------------------------------------------------

namespace {

enum class SearchEnd { Taken, Finished };

// Looks through the locations of one year; what could not be read is added to skipped.
SearchEnd SearchYear(AppContext& ctx, const QString& year, const QString& upperText,
                     QStringList& skipped) {
    ProgramState& st = ctx.state;
    for (int location = 1; location <= st.config.LocationCount; ++location) {
        const QString folder = resolvePath(st.folders.DataRoot, year + QStringLiteral("/Studio") +
                                                                    QString::number(location));
        if (!QFileInfo(folder).isDir()) {
            skipped << folder;
            continue;
        }
        const QString path = resolveCase(folder, QStringLiteral("STUDENTS.DAT"));
        if (!QFileInfo::exists(path))
            continue;
        QList<QByteArray> records;
        {
            RecordFile f(path, StudentRecord::Length);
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
            const StudentRecord r = StudentRecord::decode(b);
            if (!r.Name.toUpper().contains(upperText))
                continue;
            const Answer a = ctx.dialogs().message(MessageSpec{
                QStringLiteral("Found This Student - Ok?"),
                QStringLiteral("Found: ") + QString::number(r.Number) + QStringLiteral(", ") +
                    r.Name.trimmed() + QStringLiteral(" in ") + year +
                    QStringLiteral(", Location ") + QString::number(location) +
                    QStringLiteral(".") + CrLf + CrLf +
                    QStringLiteral("Is this the one you were looking for?") + CrLf + CrLf +
                    QStringLiteral("If No, Brelvano will continue the search."),
                Icon::Question, Buttons::YesNo});
            if (a == Answer::Yes)
                return SearchEnd::Taken;
        }
    }
    return SearchEnd::Finished;
}

QString SkippedText(const QStringList& skipped) {
    if (skipped.isEmpty())
        return {};
    QString text = CrLf + CrLf + QStringLiteral("These could not be searched (missing or unreadable):");
    for (const QString& p : skipped)
        text += CrLf + QDir::toNativeSeparators(p);
    return text;
}

std::optional<QString> AskSearchText(AppContext& ctx, const QString& prompt) {
    const auto text = ctx.dialogs().input(InputSpec{
        QStringLiteral("Find A Student in Another Year/Location"), prompt, QString(), false});
    if (ctx.state.files.StudentCount == 0 || !text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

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
    if (!ctx.state.config.YearList.contains(*year)) {
        DataEntryProblem(ctx, QStringLiteral("THAT IS NOT ON YOUR COMPUTER."));
        return false;
    }
    const QString upper = text->toUpper();
    QStringList skipped;
    if (SearchYear(ctx, *year, upper, skipped) == SearchEnd::Taken)
        return false;
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Search Complete!"),
        QStringLiteral("All Version 8 compatible locations in ") + *year +
            QStringLiteral(" were searched") + CrLf + QStringLiteral("for the name ") + upper +
            QStringLiteral(".") + SkippedText(skipped),
        Icon::None, Buttons::OK});
    return true;
}

bool SearchAllYears(AppContext& ctx) {
    const auto text = AskSearchText(
        ctx, QStringLiteral("This operation will look for a student in all of the years and "
                            "locations which you have on your computer.  You enter any part of "
                            "the Name of the Student you wish to find.  The search is NOT case "
                            "sensitive."));
    if (!text)
        return false;
    const QString upper = text->toUpper();
    QStringList skipped;
    for (const QString& year : ctx.state.config.YearList) {
        if (year.isEmpty() || isPracticeYear(year))
            continue;
        if (SearchYear(ctx, year, upper, skipped) == SearchEnd::Taken)
            return false;
    }
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Search Complete!"),
        QStringLiteral("All Version 8 compatible years and locations were searched.") +
            SkippedText(skipped),
        Icon::None, Buttons::OK});
    return true;
}

} // namespace bv
