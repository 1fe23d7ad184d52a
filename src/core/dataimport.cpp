/*
 * Brings students from a text file into the student file of another year and location, and lets
 * the user set the highest registration numbers in use. ImportStudents drives the import:
 * ReadImportFile turns the bytes into students or a list of faults, askTarget finds the folder,
 * and WriteImportedStudents takes the numbers and writes the registration dates and then the
 * student file. Checks come before writes, so a refusal up to that point leaves the files as they
 * were. Once numbers are taken they are not given back, and a failed student write puts the old
 * dates back.
 */
#include "core/dataimport.h"

#include "core/data/lastnumbers.h"
#include "core/data/registrationdates.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/textfiles.h"
#include "core/files/wholerecords.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/values/legacy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>
#include <filesystem>

namespace bv {

namespace {

// A box would grow past the screen with every fault of a long file.
constexpr int kFaultsShown = 20;

// Reads the bytes as UTF-8 if they are valid UTF-8 from end to end, else as Windows-1252. A single
// byte E9 followed by a blank is not UTF-8, so it sends the whole file down the second way.
QString decodeImportText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work only on conversion to QString, so hasError has to be asked after
    // this line.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return legacy::fromCp1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// A character a student record keeps as it is: printable, and one byte of Windows-1252.
bool recordCanHold(QChar c) {
    // The test is on Unicode values: U+0080 to U+009F are control characters, while the euro sign,
    // byte 80 in Windows-1252, is U+20AC here and goes on to cp1252Holds. A tab is refused too.
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
        return false;
    return legacy::cp1252Holds(c);
}

QString lineFault(int line, const QString& text) {
    return QStringLiteral("Line %1: %2").arg(line).arg(text);
}

} // namespace

// Collects as many faults as it can in one call, so the user can mend the file in one go. The
// students are fit for use only when faults is empty, since a value with a fault is still stored.
ImportFile ReadImportFile(const QByteArray& bytes) {
    ImportFile out;
    const QString text = decodeImportText(bytes);

    // Characters first, each line once, so that the reader below sees only text it can keep.
    int line = 1;
    // The last line already reported, 0 for none as lines count from 1; it keeps a line full of
    // bad characters down to one fault.
    int faultyLine = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') ||
            (c == QLatin1Char('\r') && (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n')))) {
            ++line;
            continue;
        }
        if (c == QLatin1Char('\r') || line == faultyLine || recordCanHold(c))
            continue;
        faultyLine = line;
        out.faults << lineFault(line, c.unicode() < 0x20 || c.unicode() == 0x7F ||
                                              (c.unicode() >= 0x80 && c.unicode() < 0xA0)
                                          ? QStringLiteral("a control character (code %1)").arg(c.unicode())
                                          : QStringLiteral("the character \"%1\" can not be kept in a student record").arg(c));
    }

    // Nothing but blanks and line breaks is no student at all, not a short one.
    if (text.trimmed().isEmpty()) {
        out.faults << QStringLiteral("The file holds no records.");
        return out;
    }

    // Values are counted, not lines: each run of eight makes a student, wherever the line breaks
    // fall. Eighteen values give two students and a fault saying that the last has 2 of its 8
    // values.
    LegacyTextReader in = LegacyTextReader::fromText(text);
    ImportedStudent current;
    int filled = 0;
    int lastFaultLine = 0;
    while (!in.atEnd()) {
        const QString value = in.field();
        const int at = in.fieldLine();
        // Reading goes on after a quotation fault, and further faults on that same line are passed
        // over.
        if (in.fieldFault() != LegacyTextReader::FieldFault::None && at != lastFaultLine) {
            lastFaultLine = at;
            out.faults << lineFault(at, in.fieldFault() == LegacyTextReader::FieldFault::UnclosedQuote
                                            ? QStringLiteral("a quotation mark is not closed on its line")
                                            : QStringLiteral("a quotation mark inside a value"));
        }
        // The line of a student's first value is kept, so that an incomplete last student is
        // reported where it begins, not at the end of the file.
        if (filled == 0)
            current.line = at;
        current.values[static_cast<std::size_t>(filled++)] = value;
        // Starting again at 0 keeps the index within 0 to 7 and clears what the previous student
        // left.
        if (filled == 8) {
            out.students << current;
            current = ImportedStudent{};
            filled = 0;
        }
    }
    if (filled > 0)
        out.faults << lineFault(current.line,
                                QStringLiteral("the last student has %1 of its 8 values").arg(filled));
    return out;
}

// The values are taken by position, which fixes the order of the file's columns: two name parts,
// address, city, state, postal code, guardian, phone. Whatever is not set here keeps the default
// of StudentRecord.
StudentRecord ImportedStudentRecord(const ImportedStudent& s, int number, const QDate& today) {
    const auto& v = s.values;
    StudentRecord r;
    r.Number = static_cast<int16_t>(number);
    // The codec cuts and pads each field to its width.
    r.Name = legacy::padTo(v[0] + QStringLiteral(", ") + v[1], 30);
    r.Address = v[2];
    r.City = v[3];
    r.State = v[4];
    r.PostalCode = v[5];
    r.Guardian = v[6];
    r.Phone1 = v[7];
    r.Codes = QStringLiteral("%");
    r.Year = QString::number(today.year());
    for (QString& status : r.Statuses)
        status = QStringLiteral("V");
    r.Spare = QString(50, QChar(0));
    return r;
}

// Adds the students after those already in studentFile and returns the first number given. Returns
// nullopt, already reported, on failure. The order matters: both files are read and checked, then
// the numbers are taken, then the dates are written, and the student file comes last, because its
// write is the one that completes the import.
std::optional<int> WriteImportedStudents(AppContext& ctx, const QList<ImportedStudent>& students,
                                         const QString& targetYear, const QString& studentFile) {
    ProgramState& st = ctx.state;
    const int count = static_cast<int>(students.size());
    const QString numbersPath = LastNumbersPath(st.folders.DataRoot, targetYear);
    QString problem;
    // The student file read whole and checked first: one that is not whole is
    // never replaced, and no number is taken for it.
    QList<QByteArray> records;
    // exists() follows links and is false for a broken one. Asking isSymLink as well sends such a
    // link to the check instead of treating it as a missing file to be created.
    if (QFileInfo::exists(studentFile) || QFileInfo(studentFile).isSymLink()) {
        const auto block = ReadRecordBlock(studentFile, StudentRecord::Length, &problem);
        if (!block) {
            ReportFileProblemEveryTime(ctx, QStringLiteral("import students into"), studentFile,
                                       problem + CrLf + QStringLiteral("No student was added."));
            return std::nullopt;
        }
        // The block is cut into its records as raw bytes, so existing students are written back
        // unchanged, without being decoded.
        for (qsizetype at = 0; at < block->size(); at += StudentRecord::Length)
            records << block->mid(at, StudentRecord::Length);
    }
    // The registration dates too, before any number is taken: a file that is
    // not whole is kept as it is, and nothing is imported.
    const QString datesPath = RegistrationDatesPath(st, AccountKind::Student);
    QByteArray oldDates;
    // Remembers whether there was a file at all: the way back after a failure is to restore it in
    // one case and to delete the new one in the other.
    const bool hadDates = QFileInfo::exists(datesPath) || QFileInfo(datesPath).isSymLink();
    if (hadDates) {
        auto read = ReadRecordBlock(datesPath, RegistrationDateRecord::Length, &problem);
        if (!read) {
            ReportFileProblemEveryTime(ctx, QStringLiteral("read"), datesPath, problem);
            return std::nullopt;
        }
        oldDates = std::move(*read);
    }
    // One call takes the whole run of numbers, so they are consecutive and student i gets first +
    // i.
    const auto first = TakeNextNumbers(numbersPath, NumberKind::Student, count, &problem);
    if (!first) {
        ReportFileProblem(ctx, QStringLiteral("take the student numbers from"), numbersPath,
                          problem + CrLf + QStringLiteral("No student was added."));
        return std::nullopt;
    }
    // Prepared here because both later failures need it: the numbers stay used even when no
    // student is added. With a first number of 121 and 3 students it names 121 to 123.
    const QString used = QStringLiteral("Student numbers %1 to %2 were taken; no student was added.")
                             .arg(*first)
                             .arg(*first + count - 1);
    // Read once, so that all students of an import carry the same day even when it runs past
    // midnight.
    const QDate today = ctx.clock().today();

    QByteArray dates = oldDates;
    for (int i = 0; i < count; ++i) {
        dates += NewRegistrationDate(*first + i, today).encode();
        records << ImportedStudentRecord(students[i], *first + i, today).encode();
    }
    // The old dates stay linked under a second name, so that putting them back
    // needs no disc space (the student file's write may fail on a full disc).
    const std::filesystem::path datesFile = datesPath.toStdString();
    const std::filesystem::path keptFile = (datesPath + QStringLiteral(".import")).toStdString();
    std::error_code ec;
    // A link left over from an earlier run would make create_hard_link fail, as it does not
    // replace an existing name.
    std::filesystem::remove(keptFile, ec);
    bool kept = false;
    // kept stays false when there was no dates file or the file system refuses hard links. That
    // does not stop the import; the way back then uses oldDates from memory.
    if (hadDates) {
        std::filesystem::create_hard_link(datesFile, keptFile, ec);
        kept = !ec;
    }
    // The second name holds the old dates only as long as this puts a new file under the first
    // one. Writing into the existing file would change both names at once.
    if (!replaceFileAtomically(datesPath, dates, false, &problem)) {
        std::filesystem::remove(keptFile, ec);
        ReportFileProblem(ctx, QStringLiteral("write"), datesPath, problem + CrLf + used);
        return std::nullopt;
    }
    // From here the dates already include the new students, so a failure has to undo them before
    // it is reported.
    if (!RecordFile::writeAll(studentFile, records, false, &problem)) {
        bool putBack = false;
        if (kept) {
            // The rename puts the old file over the new one in one step and uses up the second
            // name.
            std::filesystem::rename(keptFile, datesFile, ec);
            putBack = !ec;
        } else {
            // Without a linked copy the old bytes are written again, or the file this import
            // created is removed.
            putBack = hadDates ? replaceFileAtomically(datesPath, oldDates) : QFile::remove(datesPath);
        }
        if (!putBack)
            problem += CrLf + QStringLiteral("The registration dates could not be put back either: ") +
                       datesPath;
        // The dates were changed by replaceFileAtomically and perhaps by a rename, not through
        // RecordFile, so it is told of the write, here as after a success.
        RecordFile::noteOutsideWrite();
        ReportFileProblem(ctx, QStringLiteral("write"), studentFile, problem + CrLf + used);
        return std::nullopt;
    }
    // Only now are the old dates given up: until the student file was written they were the way
    // back.
    std::filesystem::remove(keptFile, ec);
    RecordFile::noteOutsideWrite();
    return first;
}

namespace {

// The target folder of an answered year and location; empty after a refusal.
struct ImportTarget {
    QString year;     // as the year list spells it
    QString typed;    // as typed
    int location = 0;
    QString folder;
};

// Asks for the year and then the location. Returns nullopt when the user cancels or leaves an
// answer empty, without a box, and after a box when an answer can not be used. A returned target
// has a folder that exists.
std::optional<ImportTarget> askTarget(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const auto year = ctx.dialogs().input(InputSpec{
        QStringLiteral("Transfer To What Year?"),
        QStringLiteral("Enter the YEAR to which you wish to transfer data."), QString()});
    if (!year || year->isEmpty())
        return std::nullopt;
    // A year has seven characters, as 0000-00 has. That year itself and the current one are no
    // targets, whichever kind of import is running.
    if (year->size() != 7 || *year == QLatin1String("0000-00") ||
        year->compare(st.folders.CurrentYear, Qt::CaseInsensitive) == 0) {
        DataEntryProblem(ctx, QStringLiteral("That is not a valid year for a transfer."));
        return std::nullopt;
    }
    ImportTarget t;
    t.typed = *year;
    // The first entry that matches gives its own spelling to t.year, and the paths are built from
    // that, not from what was typed.
    for (const QString& entry : st.config.YearList) {
        if (entry.trimmed().compare(*year, Qt::CaseInsensitive) == 0) {
            t.year = entry.trimmed();
            break;
        }
    }
    if (t.year.isEmpty()) {
        DataEntryProblem(ctx, QStringLiteral("Sorry, BVW can't find such a year."));
        return std::nullopt;
    }
    const auto location = ctx.dialogs().input(InputSpec{
        QStringLiteral("Transfer To What Location (Studio)?"),
        QStringLiteral("Enter the Location to which you wish to transfer data."), QString()});
    if (!location || location->isEmpty())
        return std::nullopt;
    // A fraction is refused, not rounded: 2.5 differs from its floor 2. Checking the range on the
    // double also keeps the later cast to int within bounds.
    const double value = legacy::Val(*location);
    if (value != std::floor(value) || value < 1 || value > st.config.LocationCount) {
        DataEntryProblem(ctx, QStringLiteral("That does not seem to be a valid Location Number."));
        return std::nullopt;
    }
    t.location = static_cast<int>(value);
    t.folder = resolvePath(st.folders.DataRoot,
                           t.year + QStringLiteral("/STUDIO") + QString::number(t.location));
    if (!folderExists(t.folder)) {
        DataEntryProblem(ctx, QStringLiteral("There is no folder ") +
                                  QDir::toNativeSeparators(t.folder) + QLatin1Char('.'));
        return std::nullopt;
    }
    return t;
}

// The box of a file that can not be imported, with the first of its faults.
void refuseImportFile(AppContext& ctx, const QString& fileName, const QStringList& faults) {
    // With 25 faults the box shows 20 and the line "... and 5 more."
    QStringList shown = faults.mid(0, kFaultsShown);
    if (faults.size() > kFaultsShown)
        shown << QStringLiteral("... and %1 more.").arg(faults.size() - kFaultsShown);
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Import Data"),
        QStringLiteral("Brelvano can not import the file ") + fileName +
            QStringLiteral(".  Nothing has been imported.") + CrLf + CrLf + shown.join(CrLf),
        Icon::Exclamation, Buttons::OK, 1, true});
}

} // namespace

// Runs one import from the choice of file to the closing box. IntoEmptyLocation demands a target
// without students; Appending demands that the current year is 0000-00 and adds to whatever the
// target holds. Each early return happens before any file is changed, except the one after
// WriteImportedStudents, which may have taken numbers.
void ImportStudents(AppContext& ctx, ImportKind kind, const std::function<QString()>& pickFile) {
    ProgramState& st = ctx.state;
    if (kind == ImportKind::Appending && st.folders.CurrentYear != QLatin1String("0000-00")) {
        DataEntryProblem(ctx, QStringLiteral("You must be in the Year 0000-00") + CrLf +
                                  QStringLiteral("to use this Import 2 operation."));
        return;
    }
    // A missing callback counts as no choice, and no choice ends the import without a box.
    const QString chosen = pickFile ? pickFile() : QString();
    if (chosen.isEmpty())
        return;
    // Named as the system spells it: on a system that minds letter case an
    // upper-cased name would be another file.
    const QString fileName = QFileInfo(chosen).fileName();
    if (fileName.contains(QLatin1String("AABVW"), Qt::CaseInsensitive)) {
        DataEntryProblem(ctx, QStringLiteral("You have selected an incorrect file.") + CrLf +
                                  QStringLiteral("That is a Brelvano Verification File."));
        return;
    }
    // The file is read and checked first: one that can not be used is said
    // before any question about where it would go.
    QFile in(chosen);
    QString why;
    if (!OpenDataFile(in, QIODevice::ReadOnly, &why)) {
        ReportFileProblem(ctx, QStringLiteral("read"), chosen, why);
        return;
    }
    ImportFile file = ReadImportFile(in.readAll());
    in.close();
    if (!file.faults.isEmpty()) {
        refuseImportFile(ctx, fileName, file.faults);
        return;
    }

    const auto target = askTarget(ctx);
    if (!target)
        return;
    const QString studentFile = resolveCase(target->folder, QStringLiteral("STUDENTS.DAT"));
    // The target goes through the gate as the start's opening does: one that
    // is not whole (cut, noise, a record of zeros), no plain file or a link
    // leading out of the data folder is kept as it is, and nothing is imported.
    if (const QString refusal = RecordFileRefusal(studentFile, StudentRecord::Length);
        !refusal.isEmpty()) {
        ReportFileProblemEveryTime(ctx, QStringLiteral("import students into"), studentFile,
                                   refusal);
        return;
    }
    // This read comes after the refusal check, so that an unusable file is reported as such and
    // not mistaken for an empty one.
    if (kind == ImportKind::IntoEmptyLocation &&
        !RecordFile::readAll(studentFile, StudentRecord::Length).isEmpty()) {
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Transfer Problem"),
            QStringLiteral("You cannot transfer to that Year/Location.  Students are already there.") +
                CrLf + CrLf +
                QStringLiteral("You must import the student data into a year in which there is no data."),
            Icon::None, Buttons::OK, 1, true});
        return;
    }
    const QString shownFolder = QDir::toNativeSeparators(target->folder + QLatin1Char('/'));
    if (ctx.dialogs().message(QStringLiteral("Import Data"),
                              QStringLiteral("Brelvano will convert the file ") + fileName + CrLf +
                                  QStringLiteral("and place the resulting SRDs in ") + shownFolder +
                                  QLatin1Char('.') + CrLf + CrLf +
                                  QStringLiteral("Is this what you want to do?"),
                              Icon::None, Buttons::YesNo) != Answer::Yes) {
        ctx.dialogs().beep();
        return;
    }

    BusyGuard busy(ctx.busy);
    // The numbers must all be there before anything is written.
    QString problem;
    // The numbers are those of the target year, not of the year now open. If the last number used
    // is 20 below the highest, a file of 25 students is refused as a whole.
    const auto last = ReadLastNumbers(LastNumbersPath(st.folders.DataRoot, target->year), &problem);
    const int left = last ? HighestRegistrationNumber - last->student : 0;
    // The list was empty up to here, so these messages can share the box used for faults in the
    // file. The unread case is tested first because left is then only a placeholder 0.
    if (!last)
        file.faults << QStringLiteral("The student numbers can not be read: ") + problem;
    else if (file.students.size() > left)
        file.faults << QStringLiteral("The file holds %1 students, but only %2 student numbers are left (the highest is %3).")
                           .arg(file.students.size())
                           .arg(left)
                           .arg(HighestRegistrationNumber);
    if (!file.faults.isEmpty()) {
        // The guard would last to the end of the function, so it is closed by hand before the box
        // opens.
        busy.close();
        refuseImportFile(ctx, fileName, file.faults);
        return;
    }
    if (!WriteImportedStudents(ctx, file.students, target->year, studentFile))
        return;
    busy.close();
    // This spelling appears only in the closing message; the paths came from target->year.
    const QString year = kind == ImportKind::Appending ? target->typed.toUpper() : target->typed;
    ctx.dialogs().message(QStringLiteral("Transfer Complete"),
                          QStringLiteral("Brelvano has imported ") +
                              QString::number(file.students.size()) +
                              QStringLiteral(" records into Location ") +
                              QString::number(target->location) + QStringLiteral(" of ") + year +
                              QLatin1Char('.'));
}

// --- "Set Registration Numbers" ---------------------------------------------------

std::optional<int> RegistrationNumberAnswer(const QString& answer) {
    // Turns a typed answer into a number from 0 to HighestRegistrationNumber, or nullopt. Halves
    // go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 is still accepted as 0.
    if (answer.isEmpty())
        return std::nullopt;
    const double value = legacy::Val(answer);
    // The double is limited before rounding, so a huge entry never reaches the conversion to an
    // integer. The bounds lie half a unit outside the range, which is why the rounded value is
    // tested again.
    if (value < -0.5 || value > HighestRegistrationNumber + 0.5)
        return std::nullopt;
    const int64_t whole = legacy::roundHalfEven(value);
    if (whole < 0 || whole > HighestRegistrationNumber)
        return std::nullopt;
    return static_cast<int>(whole);
}

// Asks for both numbers and writes them together at the end, so giving up at the second question
// leaves the first unsaved too. In the year 0000-00 it only beeps.
void SetRegistrationNumbers(AppContext& ctx) {
    ProgramState& st = ctx.state;
    if (st.folders.CurrentYear == QLatin1String("0000-00")) {
        ctx.dialogs().beep();
        return;
    }
    const QString path = LastNumbersPath(st);
    // A damaged file is answered anew: its numbers count as 0.
    const LastNumbers now = ReadLastNumbers(path).value_or(LastNumbers{});
    const auto student = ctx.dialogs().input(platform::FigureInput(
        QStringLiteral("Set Student Registration Number"),
        QStringLiteral("Brelvano is currently using ") + QString::number(now.student) +
            QStringLiteral(" as the highest Student Number you have used.  If this is correct, "
                           "click Ok,  else enter a different number."),
        QString::number(now.student)));
    const auto studentNumber = student ? RegistrationNumberAnswer(*student) : std::nullopt;
    // Sounds after the first question whatever the answer was; the second question beeps only when
    // it is refused or cancelled.
    ctx.dialogs().beep();
    if (!studentNumber)
        return;
    const auto family = ctx.dialogs().input(platform::FigureInput(
        QStringLiteral("Set Family Registration Number"),
        QStringLiteral("Brelvano believes that the highest Family Number you have used is ") +
            QString::number(now.family) +
            QStringLiteral(".  If this is correct, click Ok,  else enter a different number."),
        QString::number(now.family)));
    const auto familyNumber = family ? RegistrationNumberAnswer(*family) : std::nullopt;
    if (!familyNumber) {
        ctx.dialogs().beep();
        return;
    }
    QString problem;
    // Both numbers are replaced even when only one was changed, the other being the value offered
    // in its box.
    if (!WriteLastNumbers(path, LastNumbers{*studentNumber, *familyNumber}, &problem)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, problem);
        return;
    }
    OperationCompleteMessage(ctx);
}

} // namespace bv
