/*
 * Gathers the lookups and prompts around student records: finding a student, asking for a posting
 * date, checking typed codes, and keeping the list of cities. FindStudent sends the typed text to
 * a search by number or by name, and a name search that runs out of records offers to go on in the
 * names file. Both searches load records into the shared StudentRec of the program state, so each
 * read replaces the one before. The posting date and the selected number are also left in that
 * state for later use.
 */
#include "core/data/lookups.h"

#include "core/data/codesfile.h"
#include "core/data/nonstudfile.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/values/legacy.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace bv {

namespace {

const QString Kellory = QStringLiteral("\"Kellory\"");
const QString FindProblemTitle = QStringLiteral("Brelvano \"Find\" Problem");

// SelectedNumber is set before the lookup, so it holds the typed number even when no such student
// is found.
void searchByNumber(AppContext& ctx, int number) {
    ProgramState& st = ctx.state;
    st.handOver.SelectedNumber = number;
    const int pos = StudentPosition(st, number);
    // A position of 0 or less means the number is not on file; a record that can not be read ends
    // in the same not-found message.
    if (pos > 0 && GetStudent(st, pos)) {
        const StudentRecord& r = st.files.StudentRec;
        ctx.dialogs().message(
            MessageSpec{QStringLiteral("Found . . ."),
                        QString::number(r.Number) + QLatin1Char(' ') + r.Name.trimmed(), Icon::None,
                        Buttons::OK, 1, false});
        return;
    }
    RecordNotFoundMessage(ctx);
}

// Walks the records in file order, with positions counted from 1, and stops at each match to ask
// whether to go on. Answering No leaves the match loaded in StudentRec.
void searchByName(AppContext& ctx, const QString& fragment) {
    ProgramState& st = ctx.state;
    const QString wanted = fragment.toUpper();
    for (int pos = 1; pos <= st.files.StudentCount; ++pos) {
        // One unreadable record is passed over so that it does not end the search.
        if (!GetStudent(st, pos))
            continue;
        const StudentRecord& r = st.files.StudentRec;
        if (!r.Name.toUpper().contains(wanted))
            continue;
        const Answer a = ctx.dialogs().message(
            MessageSpec{QStringLiteral("Found . . ."),
                        QString::number(r.Number) + QLatin1Char(' ') + legacy::rtrim(r.Name) +
                            CrLf + CrLf + QStringLiteral("Do you want to continue to search?"),
                        Icon::None, Buttons::YesNo, 1, false});
        if (a == Answer::No)
            return;
    }
    // Reached when nothing matched or when the user went on past the last match. The text is
    // copied into the state because the next call clears the string it is given.
    st.handOver.ProblemText = fragment;
    NameNotFoundSearchNames(ctx, st.handOver.ProblemText);
}

} // namespace

// One box serves both searches. Typing 45 looks up student 45; text whose value rounds to 0, such
// as 0.4, is searched for as part of a name. Cancel, an empty answer and values below 0 or above
// 32000 end quietly.
void FindStudent(AppContext& ctx) {
    if (ctx.state.files.StudentCount == 0)
        return;
    const std::optional<QString> answer = ctx.dialogs().input(InputSpec{
        QStringLiteral("Find A Student"),
        QStringLiteral("Enter the Number of the Student or any part of the Name of the Student "
                       "you want to find.") +
            CrLf + CrLf + QStringLiteral("(The search is NOT case sensitive.)"),
        QString(), false});
    if (!answer || answer->isEmpty())
        return;
    const double value = legacy::Val(*answer);
    if (value > 32000 || value < 0)
        return;
    // The range test above comes first, so the rounded value is at most 32000 and fits the int
    // passed on.
    const int64_t number = legacy::roundHalfEven(value);
    if (number > 0)
        searchByNumber(ctx, int(number));
    else
        searchByName(ctx, *answer);
}

// Asks whether to search the names file too, then shows its hits one by one. The caller's fragment
// is used in the messages and is empty on every return, so a caller that still needs the text must
// keep a copy.
void NameNotFoundSearchNames(AppContext& ctx, QString& fragment) {
    auto& dialogs = ctx.dialogs();
    dialogs.beep();
    const Answer a = dialogs.message(MessageSpec{
        FindProblemTitle,
        QStringLiteral("Sorry, can't find a Name ") + fragment + QLatin1Char('.') + CrLf + CrLf +
            QStringLiteral("When you enter any part of a name, Brelvano") + CrLf +
            QStringLiteral("will Find all records containing that entry.  In this instance,") +
            CrLf + QStringLiteral("Brelvano could not find ") + fragment +
            QStringLiteral(" in any of your") + CrLf +
            QStringLiteral("data files.  The search is NOT Case Sensitive.") + CrLf + CrLf +
            QStringLiteral("Would you like Brelvano to look for ") + fragment + CrLf +
            QStringLiteral("in ") + Kellory + QLatin1Char('?'),
        Icon::Critical, Buttons::YesNo, 1, false});
    dialogs.beep();
    // Any answer but Yes declines the wider search, whereas in the loop below only No stops it.
    if (a != Answer::Yes) {
        fragment.clear();
        return;
    }
    const NamesFileSearch found = SearchNamesFile(ctx.state, fragment);
    if (!found.error.isEmpty()) {
        // The names file is there but cannot be read: say so rather than "not found".
        ReportFileProblem(ctx, QStringLiteral("read"), NamesFilePath(ctx.state), found.error);
        fragment.clear();
        return;
    }
    for (const NamesFileHit& hit : found.hits) {
        const Answer more = dialogs.message(
            MessageSpec{QStringLiteral("Found in ") + Kellory,
                        QString::number(hit.number) + QLatin1Char(' ') + hit.name.trimmed() + CrLf +
                            CrLf + QStringLiteral("Do you want to continue to search in Kellory?"),
                        Icon::None, Buttons::YesNo, 1, false});
        if (more == Answer::No) {
            fragment.clear();
            return;
        }
    }
    // Shown when the names file had no hit, and also when the user went on past the last one.
    dialogs.message(MessageSpec{FindProblemTitle,
                                QStringLiteral("Sorry, can't find the Name you are looking for, ") +
                                    fragment + QStringLiteral(", in ") + Kellory + QLatin1Char('.'),
                                Icon::None, Buttons::OK, 1, false});
    fragment.clear();
}

// Returns a date in every case and stores the same date as the income date first, so the two
// agree. The question is put only once: Cancel, help and a wrong entry all settle on today.
QDate AskPostingDate(AppContext& ctx) {
    const QDate today = ctx.clock().today();
    const std::optional<QString> answer = ctx.dialogs().input(InputSpec{
        QStringLiteral("Enter Ledger Posting Date"),
        QStringLiteral("Brelvano will use this date when posting charges and payments to "
                       "ledgers.") +
            CrLf + CrLf +
            QStringLiteral("You can type Help for details on how to enter a correct date.") + CrLf +
            CrLf + QStringLiteral("Or, use Cancel to select today's date.") + CrLf + CrLf +
            QStringLiteral("Enter the date below:"),
        QString(), false});
    // Cancel (and OK on an empty box, which the system can not tell apart) asks
    // for today's date, as the prompt says: no complaint about the format.
    if (!answer || answer->isEmpty()) {
        ctx.state.setIncomeDate(today);
        return today;
    }
    const QString text = *answer;
    // Any text beginning with H or h counts as a request for help and is never tried as a date.
    if (text.startsWith(QLatin1Char('H'), Qt::CaseInsensitive)) {
        HelpIncomePostingDate(ctx);
        ctx.state.setIncomeDate(today);
        return today;
    }
    // Only text of exactly ten characters is parsed; a shorter form of a date falls through to the
    // complaint below.
    if (text.size() == 10) {
        if (const auto d = legacy::parseTenCharacterDate(text)) {
            ctx.state.setIncomeDate(*d);
            return *d;
        }
    }
    ctx.dialogs().beep();
    DataEntryProblem(ctx, text.size() == 10
                              ? QStringLiteral("You entered an incorrect date format.")
                              : QStringLiteral("You entered an incorrect date."));
    ctx.state.setIncomeDate(today);
    return today;
}

// Codes run without gaps from FirstCodeCharacter, as many as the program offers. If 5 are offered,
// the first character and the 4 after it pass and the next is refused.
bool CodeKeyRefused(const ProgramProfile& program, int charCode) {
    // Backspace and Enter must get through, or the user could neither correct nor finish the
    // entry.
    if (charCode == 8 || charCode == 13)
        return false;
    return charCode < FirstCodeCharacter ||
           charCode >= FirstCodeCharacter + CodesOffered(program);
}

// Checks a whole text by the rule for single keys, except that backspace and Enter, allowed as
// keys, are not allowed as content. One bad character refuses all of it; empty text is accepted
// and comes back empty, which differs from nullopt.
std::optional<QString> CodesTyped(const ProgramProfile& program, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() == 8 || c.unicode() == 13 || CodeKeyRefused(program, c.unicode()))
            return std::nullopt;
    }
    return text;
}

// Turns "Smith, Anna" into "Anna Smith". Only the first comma divides the name, so "Smith, Anna,
// Jr" becomes "Anna, Jr Smith"; a name without a comma is returned as it is.
QString FirstNameFirst(const QString& name) {
    const int comma = name.indexOf(QLatin1Char(','));
    if (comma < 0)
        return name;
    int start = comma + 1;
    while (start < name.size() && name[start] == QLatin1Char(' '))
        ++start;
    // Blanks that pad the end of the name would otherwise stand between the first name and the
    // last.
    return legacy::rtrim(name.mid(start)) + QLatin1Char(' ') + name.left(comma);
}

void SortVariantArray(QStringList& a) {
    // The sort called below works on a vector, so the list is copied out and back; the extra
    // comparison argument selects that overload rather than this function again.
    std::vector<QString> v(a.begin(), a.end());
    // Character codes, as the system compares texts.
    SortVariantArray(v, [](const QString& x, const QString& y) {
        // Comparing by code puts capitals before small letters: "Z" comes before "a".
        return QString::compare(x, y, Qt::CaseSensitive) < 0;
    });
    a = QStringList(v.begin(), v.end());
}

bool PathExists(const QString& path) {
    QString p = path;
    // Trailing separators are dropped so that a folder is found with or without them. The size
    // test keeps a lone "/", which would otherwise become empty and count as missing.
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    return !p.isEmpty() && QFileInfo::exists(p);
}

QString CitiesListPath(const ProgramState& state) {
    return resolveCase(state.folders.YearStudioFolder, QStringLiteral("Cities.txt"));
}

// Rebuilds the list from the student file, in the order the pairs first appear. False comes
// without a box when the student file is refused, and with one when the list can not be saved.
bool WriteCitiesList(AppContext& ctx) {
    // Not emptied from a student file that is missing.
    if (!StudentFileRefusal(ctx.state).isEmpty())
        return false;
    LegacyTextWriter out;
    QList<std::pair<QString, QString>> written;
    const QString studentPath = StudentFilePath(ctx.state);
    for (const QByteArray& bytes : RecordFile::readAll(studentPath, StudentRecord::Length)) {
        const StudentRecord r = StudentRecord::decode(bytes);
        const QString city = r.City.trimmed();
        const QString postal = r.PostalCode.trimmed();
        // Only a record with neither value is skipped; a city without a postal code, or the
        // reverse, still gets a line.
        if (city.isEmpty() && postal.isEmpty())
            continue;
        // City and postal code must both match, ignoring case, to count as a repeat. The same city
        // with another postal code is a new line, and the first spelling met is the one kept.
        const bool seen = std::any_of(written.begin(), written.end(), [&](const auto& p) {
            return p.first.compare(city, Qt::CaseInsensitive) == 0 &&
                   p.second.compare(postal, Qt::CaseInsensitive) == 0;
        });
        if (seen)
            continue;
        written.append({city, postal});
        out.writeFields({city, postal});
    }
    QString error;
    const QString path = CitiesListPath(ctx.state);
    if (!out.save(path, false, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
        return false;
    }
    return true;
}

// A list that can not be read comes back empty, the same as one with no entries, and no box is
// shown.
QList<std::pair<QString, QString>> ReadCitiesList(const ProgramState& state) {
    QList<std::pair<QString, QString>> out;
    auto reader = LegacyTextReader::fromFile(CitiesListPath(state));
    if (!reader)
        return out;
    while (!reader->atEnd()) {
        const QString line = reader->line();
        // Each line gets a reader of its own, so a line with a single field can not take its
        // postal code from the line after it. The reader works on bytes, hence the conversion back
        // to the code page.
        LegacyTextReader fields(legacy::toCp1252(line));
        const QString city = fields.field();
        const QString postal = fields.field();
        if (!city.isEmpty() || !postal.isEmpty())
            out.append({city, postal});
    }
    return out;
}

} // namespace bv
