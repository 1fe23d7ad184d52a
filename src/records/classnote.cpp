/*
 * Names, saves, addresses and prints a note to a class. ClassNoteTitle puts the class number
 * before the first " - " and ClassNoteFileName cuts the title there, so the two formats have to
 * change together. ClassNoteAddresses gathers the enrolled students and marks with noNote those
 * who owe; PrintClassNotes passes over the marked entries and prints a document for each of the
 * others. The student and family files, the folders and the print settings all come from the
 * shared ProgramState.
 */
#include "records/classnote.h"

#include "core/busyindicator.h"
#include "core/data/familylookup.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/textfiles.h"
#include "core/printsupport.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include <algorithm>

namespace bv {

using platform::Icon;

QString ClassNoteTitle(int classNumber, const ClassRecord& c, const QString& today) {
    return QStringLiteral("Note to Class ") + QString::number(classNumber) + QStringLiteral(" - ") +
           legacy::rtrim(c.Description) + QStringLiteral(" - ") + today;
}

// The title "Note to Class 12 - Ballet I - ..." gives "Note to Class 12-", then today and ".txt".
// A title without " - " is used whole. The date text goes in unchanged, so it must hold no
// character that a file name cannot have.
QString ClassNoteFileName(const QString& reportTitle, const QString& today) {
    // Up to the first " - ", so that class 123's note does not take class 12's name.
    const qsizetype dash = reportTitle.indexOf(QLatin1String(" - "));
    return reportTitle.left(dash < 0 ? reportTitle.size() : dash).trimmed() + QLatin1Char('-') +
           today + QStringLiteral(".txt");
}

QString ClassNoteFilePath(const ProgramState& state, const QString& fileName) {
    return InYearStudio(state, fileName);
}

QString NoteTempPath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("Note.tmp"));
}

QString SaveClassNoteQuestion(const ProgramState& state, const QString& fileName) {
    const QString& crlf = state.CrLf;
    return QStringLiteral("This message will be saved as a text file in the Studio ") +
           QString::number(state.folders.CurrentLocation) + QStringLiteral(" folder of the ") +
           state.folders.CurrentYear + QStringLiteral(" folder.") + crlf + crlf +
           QStringLiteral(
               "You can use the Browse Operation to find, display, and copy this note.") +
           crlf + crlf + QStringLiteral("The name of the file is: ") + fileName;
}

// CR LF is reduced to LF first, or each line would keep a CR at its end. An empty text gives one
// empty line, and a text that ends in a line break gives an empty last line.
QStringList NoteLines(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines.split(QLatin1Char('\n'));
}

bool WriteClassNote(AppContext& ctx, const QString& path, const QString& text) {
    return WriteLinesOrReport(ctx, path, NoteLines(text));
}

namespace {

// A single "+" is enough. The comparison is exact, so a status with anything beside the "+" does
// not count.
bool owes(const CategoryStatus& statuses) {
    return std::any_of(statuses.begin(), statuses.end(),
                       [](const QString& s) { return s == QLatin1String("+"); });
}

} // namespace

QList<NoteAddress> ClassNoteAddresses(AppContext& ctx, int classNumber, NoteAddressee to,
                                      bool noBalanceOnly) {
    ProgramState& st = ctx.state;
    QList<NoteAddress> out;
    const auto& file = st.files.StudentFile;
    const auto all = file ? file->readAllRecords() : std::nullopt;
    if (!all || classNumber < 1)
        return out;
    // FamilyNumbers is searched below only when balances matter, so it is built only then, and
    // before the loop.
    if (noBalanceOnly)
        BuildFamilyNumbers(st);
    // Both passes go through the same records. FamilyNumber > 0 is either true or false for a
    // student, so each one is taken in just one pass.
    for (const bool familyPass : {false, true}) {
        for (const QByteArray& bytes : *all) {
            const ClassEnrolment classes = StudentRecord::classesIn(bytes);
            // Slot 0 is left out of the search, as it is not a class number.
            if (std::find(classes.begin() + 1, classes.end(), classNumber) == classes.end())
                continue;
            const StudentRecord s = StudentRecord::decode(bytes);
            if ((s.FamilyNumber > 0) != familyPass)
                continue;
            NoteAddress a;
            a.name = to == NoteAddressee::Student ? FirstNameFirst(s.Name.trimmed())
                                                  : legacy::padTo(s.Guardian, 30);
            a.address = s.Address.trimmed();
            a.city = s.City.trimmed() + QLatin1Char(' ') + legacy::padTo(s.State, 4) +
                     QLatin1Char(' ') + legacy::padTo(s.PostalCode, 10);
            if (noBalanceOnly) {
                // A member's family account is what is billed; a family not on
                // file leaves the student's own account.
                const int fpos = familyPass ? PositionOfNumber(st.files.FamilyNumbers,
                                                               st.files.FamilyCount, s.FamilyNumber)
                                            : 0;
                std::optional<FamilyRecord> family;
                if (fpos > 0 && st.files.FamilyFile)
                    family = st.files.FamilyFile->get(fpos);
                // The family's statuses replace the student's: a "+" in the student's own record
                // does not hold back the note when the family record was read. Position 0, or a
                // family record that cannot be read, leaves `family` empty and the student's
                // statuses decide.
                a.noNote = family ? owes(family->Statuses) : owes(s.Statuses);
            }
            out << a;
        }
    }
    return out;
}

std::optional<int> PrintClassNotes(AppContext& ctx, const QList<NoteAddress>& addresses,
                                   const QStringList& noteLines, const QString& title) {
    auto& p = ctx.state.print;
    PrintSupport print(ctx);
    // PrepareFont is not told the job, so the id is put into the shared print state before the
    // call.
    p.PrintJobId = printjob::ClassNote;
    if (!print.PrepareFont(QStringLiteral("Courier New"), 12))
        return std::nullopt;
    // Changed only after the font is accepted, so the early return above leaves nothing to undo.
    // The failures inside the loop use break, not return, so that the reset to 0 below is still
    // reached.
    p.VerticalAdjust = 5;
    int printed = 0;
    {
        BusyGuard busy(ctx.busy);
        print.BeginDocumentSeries();
        for (const NoteAddress& a : addresses) {
            if (a.noNote)
                continue;
            // Without a canvas the whole series stops; later addresses are not tried.
            platform::PrintCanvas* c = print.StartPrintJob(title);
            if (!c)
                break;
            c->setAutoNewPage(true);
            print.UsePrintFont();
            // Four separate calls, each printing one blank, move the print position down four
            // lines.
            auto blanks = [&] {
                for (int i = 0; i < 4; ++i)
                    print.PrintAt(1, QStringLiteral(" "));
            };
            blanks();
            for (const QString& line : {a.name, a.address, a.city})
                print.PrintAt(11, line);
            blanks();
            // A paragraph typed as one line goes on over as many lines as it takes.
            for (const QString& line : noteLines)
                print.PrintWrappedAt(4, line);
            // Checked before the count goes up, so a document that did not end properly is not
            // counted.
            if (!print.EndDocument())
                break;
            ++printed;
        }
    }
    p.VerticalAdjust = 0;
    // Notes refused or not written are not said to be printed.
    if (print.documentLost())
        return std::nullopt;
    // This can be 0, when every address is marked noNote or the list is empty.
    return printed;
}

void FinishedPrintingNotesMessage(AppContext& ctx, int printed) {
    ctx.dialogs().message(QStringLiteral("Brelvano Ok . . ."),
                          QStringLiteral("Finished printing ") + QString::number(printed) +
                              QStringLiteral(" notes."),
                          Icon::Information);
}

} // namespace bv
