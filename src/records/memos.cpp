/*
 * Keeps one fixed-length memo record per student or family number, and a text file of dated notes
 * with one note to a line. A memo is found by a scan from the first record, and saving repeats
 * that scan to choose between overwriting and appending. Dated notes are parsed into fields but
 * kept beside their raw bytes, so a deletion can write the other lines back as they were read.
 * Failures come back as a flag or false with an error text, and no message is shown here.
 */
#include "records/memos.h"

#include "core/files/datafileopener.h"
#include "core/files/layouts/memorecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/wholerecords.h"
#include "core/files/textfiles.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include <QFile>
#include <QFileInfo>

namespace bv {

namespace {

// The most characters kept of a memo. MemoToStore and SaveMemo both cut to it, so a text that did
// not pass through MemoToStore is cut as well.
constexpr int MemoWidth = 298;

} // namespace

QString StudentMemoPath(const ProgramState& state) {
    return InDataRoot(state, QStringLiteral("sMemo.dat"));
}

QString FamilyMemoPath(const ProgramState& state) {
    return InDataRoot(state, QStringLiteral("fMemo.dat"));
}

namespace {

// The first record of the number (0 when none), read from a file made when missing.
int findMemoRecord(const QString& path, int number, MemoRecord* found, QString* error) {
    const auto all = ReadAllRecordsMade(path, MemoRecord::Length, error);
    // A failed read must stay apart from 0, no such record: SaveMemo appends on 0 and writes
    // nothing on -1.
    if (!all)
        return -1;
    for (int i = 0; i < all->size(); ++i) {
        const MemoRecord r = MemoRecord::decode(all->at(i));
        if (r.Number == number) {
            if (found)
                *found = r;
            // File positions count from 1 and the list from 0, so the record at index 0 is
            // returned as 1.
            return i + 1;
        }
    }
    return 0;
}

} // namespace

MemoOnFile FindMemo(const QString& path, int number) {
    MemoOnFile out;
    MemoRecord r;
    const int at = findMemoRecord(path, number, &r, &out.error);
    if (at < 0) {
        out.readOk = false;
        return out;
    }
    if (at > 0) {
        QString memo = r.Memo;
        while (memo.endsWith(QLatin1Char(' ')))
            memo.chop(1);
        out.memo = memo;
    }
    return out;
}

std::optional<QString> MemoToStore(const QString& answer, bool saved) {
    if (!saved)
        return std::nullopt;
    // The dot is compared untrimmed: "." clears the memo, while ". " is stored as text.
    if (answer.trimmed().isEmpty() || answer == QLatin1String("."))
        return QString();
    return answer.left(MemoWidth);
}

bool SaveMemo(const QString& path, int number, const QString& memo, QString* error) {
    QString why;
    const int at = findMemoRecord(path, number, nullptr, &why);
    bool ok = at >= 0;
    if (ok) {
        MemoRecord r;
        r.Number = static_cast<int16_t>(number);
        r.Memo = memo.left(MemoWidth);
        RecordFile f(path, MemoRecord::Length);
        // A failed open stops the chain before any write, and errorString is then read for
        // whichever step failed.
        ok = f.open(false) && (at > 0 ? f.write(at, r.encode()) : f.append(r.encode()) > 0);
        if (!ok)
            why = f.errorString();
    }
    if (!ok && error)
        *error = why;
    return ok;
}

// --- dated notes ----------------------------------------------------------------

QString DatedNotesPath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("Memo2.txt"));
}

namespace {

struct NoteLine {
    QByteArray raw;
    DatedNote note;
};

std::optional<QList<NoteLine>> readNoteLines(const QString& path, QString* error) {
    // A link to nothing is no missing file: it is refused below.
    if (!QFileInfo::exists(path) && NotAPlainFile(path).isEmpty())
        return QList<NoteLine>();
    const auto bytes = ReadDataFile(path, error);
    if (!bytes)
        return std::nullopt;
    QList<NoteLine> out;
    for (QByteArray raw : bytes->split('\n')) {
        // DeleteDatedNotes ends each kept line with "\r\n", so a "\r" left here would be doubled.
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.trimmed().isEmpty())
            continue;
        LegacyTextReader r(raw);
        NoteLine line{raw, {}};
        line.note.number = r.field();
        line.note.date = r.field();
        line.note.initials = r.field();
        line.note.note = r.field();
        out.append(line);
    }
    return out;
}

bool isStudents(const DatedNote& n, int studentNumber) {
    return static_cast<int>(legacy::Val(n.number)) == studentNumber;
}

} // namespace

DatedNotesRead ReadDatedNotes(const QString& path, int studentNumber) {
    DatedNotesRead out;
    const auto lines = readNoteLines(path, &out.error);
    if (!lines) {
        out.readOk = false;
        return out;
    }
    for (const NoteLine& l : *lines) {
        if (isStudents(l.note, studentNumber))
            out.notes.append(l.note);
    }
    return out;
}

DatedNote MakeDatedNote(int studentNumber, const QDate& today, const QString& initials,
                        const QString& note) {
    auto clean = [](QString text, int width) {
        text.replace(QLatin1Char('"'), QLatin1Char('\''));
        // The second trim is for a blank that the cut leaves at the end: "AB C" cut to 3 is "AB ",
        // stored as "AB".
        return text.trimmed().left(width).trimmed();
    };
    return DatedNote{QString::number(studentNumber), today.toString(QStringLiteral("yyyy/MM/dd")),
                     clean(initials, 3), clean(note, 62)};
}

bool AppendDatedNote(const QString& path, const DatedNote& note, QString* error) {
    LegacyTextWriter out;
    out.writeFields({note.number, note.date, note.initials, note.note});
    return out.append(path, error);
}

bool DeleteDatedNotes(const QString& path, int studentNumber, const QString& date,
                      const QString& note, QString* error) {
    const auto lines = readNoteLines(path, error);
    if (!lines)
        return false;
    QByteArray kept;
    for (const NoteLine& l : *lines) {
        if (isStudents(l.note, studentNumber) && l.note.date.trimmed() == date.trimmed() &&
            l.note.note.trimmed() == note.trimmed())
            continue;
        kept += l.raw + "\r\n";
    }
    // The file is rewritten even when no line matched, and a missing file, read as no lines, is
    // written with empty content.
    return replaceFileAtomically(path, kept, false, error);
}

} // namespace bv
