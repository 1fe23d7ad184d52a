/*
 * Copies the student, family and transaction files and a day's upload files into a folder before a
 * posting run, and puts them back when the run is to be undone. EFT and card runs share the
 * folder, and a date file per kind tells whose point it holds. MakeRestorePoint deletes both date
 * files first and writes the new one last, so a dated point was copied to its end.
 * GoBackToRestorePoint checks the copies, stages them beside the live files, then renames them.
 * Both close the student and family files before touching them and reopen them afterwards.
 */
#include "receivables/restorepoint.h"

#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "core/data/transactionfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/textfiles.h"
#include "core/values/legacy.h"
#include "income/cardbatch.h"
#include "income/eft.h"
#include "records/familyfields.h"
#include "records/studentlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace bv {

namespace {

// stage writes under this ending, and the rename and the clean-up in GoBackToRestorePoint look for
// the same one.
const QString Suffix = QStringLiteral(".new");

QString dateFileName(RestoreKind kind) {
    return kind == RestoreKind::Eft ? QStringLiteral("When.dat") : QStringLiteral("WhenCC.dat");
}

// A copied file and where its copy lives in the point.
struct Pair {
    QString live;
    QString kept;
    int recordLength = 0; // 0: a text file
};

// The three files a point cannot do without. The record length lets GoBackToRestorePoint see
// whether a copy ends in the middle of a record.
QList<Pair> dataFiles(const ProgramState& st) {
    const QString point = RestorePointFolder(st);
    return {{StudentFilePath(st), resolveCase(point, QStringLiteral("Students.dat")),
             StudentRecord::Length},
            {FamilyFilePath(st), resolveCase(point, QStringLiteral("Family.dat")),
             FamilyRecord::Length},
            {TransFilePath(st), resolveCase(point, QStringLiteral("Trans.dat")),
             TransactionRecord::Length}};
}

// The day's file and its place in the point: a sub-folder named as its folder.
QString keptDayFile(const ProgramState& st, const QString& live) {
    const QFileInfo info(live);
    // A live file "Upload/a.txt" is kept as "<point>/Upload/a.txt"; the folder name keeps files of
    // the same name from different folders apart.
    return RestorePointFolder(st) + QLatin1Char('/') + info.dir().dirName() + QLatin1Char('/') +
           info.fileName();
}

// Copies from over to, through a temporary file renamed over it.
bool copyOver(const QString& from, const QString& to, QString* error) {
    QFile in(from);
    if (!OpenDataFile(in, QIODevice::ReadOnly, error))
        return false;
    return replaceFileAtomically(to, in.readAll(), true, error);
}

// Writes the copy beside the live file under the temporary name, flushed.
bool stage(const QString& kept, const QString& live, QString* error) {
    QFile in(kept);
    if (!OpenDataFile(in, QIODevice::ReadOnly, error)) {
        return false;
    }
    const QByteArray bytes = in.readAll();
    // The day's folder may have gone since the point was made, so it is created again before the
    // copy is written into it.
    QDir().mkpath(QFileInfo(live).path());
    QFile out(live + Suffix);
    // Upload files and records go back owner-only, whatever mode made them.
    if (!OpenDataFile(out, QIODevice::WriteOnly | QIODevice::Truncate, error) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        !writeFully(out, bytes, error) || !out.flush()) {
        // setPermissions and flush are not handed the error text, so when one of them fails the
        // text is taken from the file itself.
        if (error->isEmpty())
            *error = out.errorString();
        return false;
    }
    out.close();
    return out.error() == QFileDevice::NoError;
}

// The handles are dropped before the files are replaced, since one left open could go on using the
// old file after the rename.
void closeFiles(ProgramState& st) {
    st.files.StudentFile.reset();
    st.files.FamilyFile.reset();
}

bool reopenFiles(AppContext& ctx) {
    ProgramState& st = ctx.state;
    // The first open that fails skips the ones after it. The number tables and name orders are
    // rebuilt in either case, because they index records that may just have been replaced; the
    // result alone tells of the failure.
    const bool ok = OpenStudentFile(ctx) == Flow::Continue &&
                    OpenFamilyFile(ctx) == Flow::Continue && OpenTransFile(ctx);
    LoadStudentNumbers(st);
    BuildFamilyNumbers(st);
    BuildStudentsByName(st);
    BuildFamiliesByName(st);
    return ok;
}

QDate dayOf(const QString& text, RestoreKind kind) {
    // Taking out the hyphens lets both written forms through: "05-17-24" and "051724" both become
    // month 05, day 17, year 2024. Any other length gives an invalid date.
    const QString digits = QString(text).remove(QLatin1Char('-'));
    if (digits.size() != 6)
        return QDate();
    Q_UNUSED(kind);
    return QDate(2000 + digits.mid(4, 2).toInt(), digits.left(2).toInt(), digits.mid(2, 2).toInt());
}

} // namespace

// Each year and location has its own point: location 2 uses "BackUpStudio2" under the current
// year's folder. Changing either one in the state makes every function here look at another point.
QString RestorePointFolder(const ProgramState& state) {
    const QString year = resolveCase(state.folders.DataRoot, state.folders.CurrentYear);
    return resolveCase(year, QStringLiteral("BackUpStudio") +
                                 QString::number(state.folders.CurrentLocation));
}

// Gathers the names of the day's files under both processor codes, whichever is configured, and
// adds the card files when a card folder is set. The names are returned whether or not the files
// exist; callers test that themselves.
QStringList DayFilesOf(const ProgramState& state, const QDate& day) {
    ProgramState& st = const_cast<ProgramState&>(state);
    const QString processor = st.config.EftProcessorCode;
    QStringList files;
    for (const QString& code : {QStringLiteral("SPS"), QStringLiteral("ACH")}) {
        // EftFilesOfDay takes the code from the state, so it is switched for each call and the
        // configured one put back after the loop.
        st.config.EftProcessorCode = code;
        const EftDayFiles f = EftFilesOfDay(st, day);
        files << f.upload << f.copy;
        if (code == QLatin1String("SPS"))
            files << f.dayLog;
    }
    st.config.EftProcessorCode = processor;
    if (!state.folders.CardTransactionsFolder.isEmpty()) {
        const CardBatchFiles cards = CardBatchFilesOfDay(state, day);
        files << cards.batch << cards.copy;
    }
    return files;
}

bool MakeRestorePoint(AppContext& ctx, RestoreKind kind, const QDateTime& when) {
    ProgramState& st = ctx.state;
    if (!OpenTransFileToPost(ctx)) // TRANS.DAT made when missing
        return false;
    const QString point = RestorePointFolder(st);
    QDir().mkpath(point);
    // The folder holds copies of account records and upload files, so only its owner may read or
    // enter it.
    QFile::setPermissions(point, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Undated until whole: neither kind may go back to a point half made.
    QStringList undated;
    // Both kinds lose their date because the copies below overwrite the same three data files. The
    // dates are read before the removal so that a failure message can still name the points that
    // were lost.
    for (const RestoreKind k : {RestoreKind::Eft, RestoreKind::Card}) {
        if (const auto d = ReadRestorePoint(st, k))
            undated << legacy::formatDate(d->day, QStringLiteral("mm-dd-yy")) +
                           QStringLiteral(" at ") + d->time;
        QFile::remove(resolveCase(point, dateFileName(k)));
    }

    closeFiles(st);
    QString error;
    // The run stops before its first account: the box says so, and what became
    // of the point the run was to replace.
    auto failed = [&](const QString& path) {
        // The files were closed for the copying, so they are opened again before the message and
        // the program can carry on after the run is given up.
        reopenFiles(ctx);
        const QString crlf = st.CrLf;
        QString text = FileProblemText(QStringLiteral("copy"), path, error) + crlf + crlf +
                       QStringLiteral("No restore point was made, and nothing was posted: the %1 "
                                      "posting did not start.")
                           .arg(kind == RestoreKind::Eft ? QStringLiteral("EFT")
                                                         : QStringLiteral("card"));
        for (const QString& d : undated)
            text += crlf + crlf + QStringLiteral("The restore point of ") + d +
                    QStringLiteral(" can no longer be gone back to: it was being replaced.");
        ctx.dialogs().message(platform::MessageSpec{QStringLiteral("Data File Problem"), text,
                                                    platform::Icon::Critical,
                                                    platform::Buttons::OK, 1, true});
        return false;
    };
    for (const Pair& p : dataFiles(st)) {
        // A missing data file ends the attempt, while a missing day file further down is normal.
        if (!QFileInfo(p.live).isFile()) {
            error = QStringLiteral("the file is missing");
            return failed(p.live);
        }
        if (!copyOver(p.live, p.kept, &error))
            return failed(p.kept);
    }
    for (const QString& live : DayFilesOf(st, when.date())) {
        const QString kept = keptDayFile(st, live);
        if (!QFileInfo(live).isFile()) {
            // An old copy has to go when the live file does not exist: going back would otherwise
            // bring back a file that was not there. With no copy kept, GoBackToRestorePoint
            // removes the file the run has made since.
            QFile::remove(kept);
            continue;
        }
        QDir().mkpath(QFileInfo(kept).path());
        if (!copyOver(live, kept, &error))
            return failed(kept);
    }
    LegacyTextWriter w;
    // The date goes first and the time second, the order ReadRestorePoint reads them in. 17 May
    // 2024 is written "05-17-24" for EFT and "051724" for cards.
    w.writeFields({kind == RestoreKind::Eft
                       ? legacy::formatDate(when.date(), QStringLiteral("mm-dd-yy"))
                       : legacy::formatDate(when.date(), QStringLiteral("mmddyy"))});
    w.writeFields({legacy::formatDateTime(when, QStringLiteral("hh:nn"))});
    const QString dateFile = resolveCase(point, dateFileName(kind));
    // Saving the date file is what makes the point valid, so it comes after the last copy.
    if (!w.save(dateFile, true, &error))
        return failed(dateFile);
    return reopenFiles(ctx);
}

// Gives nullopt when the folder, the date file or the date in it is missing, which is also how a
// point whose making was broken off appears.
std::optional<RestorePointDate> ReadRestorePoint(const ProgramState& state, RestoreKind kind) {
    const QString point = RestorePointFolder(state);
    if (!QFileInfo(point).isDir())
        return std::nullopt;
    auto r = LegacyTextReader::fromFile(resolveCase(point, dateFileName(kind)));
    if (!r || r->atEnd())
        return std::nullopt;
    RestorePointDate d;
    d.date = r->field();
    d.time = r->field();
    if (d.date.isEmpty())
        return std::nullopt;
    d.day = dayOf(d.date, kind);
    return d;
}

bool GoBackToRestorePoint(AppContext& ctx, RestoreKind kind, QStringList* removed) {
    ProgramState& st = ctx.state;
    // Without a date there is no telling which day's files belong to the point, so nothing is
    // touched.
    const auto when = ReadRestorePoint(st, kind);
    if (!when) {
        ReportFileProblem(ctx, QStringLiteral("read"),
                          resolveCase(RestorePointFolder(st), dateFileName(kind)),
                          QStringLiteral("the restore point has no date"));
        return false;
    }
    QList<Pair> files = dataFiles(st);
    for (const Pair& p : files) {
        const QFileInfo kept(p.kept);
        // This check runs while the list holds only the three data files. The day files added
        // below have record length 0, which cannot be divided by.
        if (!kept.isFile() || kept.size() % p.recordLength != 0) {
            ReportFileProblem(ctx, QStringLiteral("go back to"), p.kept,
                              kept.isFile() ? QStringLiteral("the copy is not whole")
                                            : QStringLiteral("the copy is missing"));
            return false;
        }
    }
    QStringList toRemove;
    for (const QString& live : DayFilesOf(st, when->day)) {
        const QString kept = keptDayFile(st, live);
        if (QFileInfo(kept).isFile())
            files.append({live, kept, 0});
        else if (QFileInfo(live).exists())
            toRemove << live;
    }

    // Every copy beside its file first; only when all are there are they renamed.
    closeFiles(st);
    QString error;
    for (int i = 0; i < files.size(); ++i) {
        if (!stage(files[i].kept, files[i].live, &error)) {
            // The clean-up includes file i itself, whose temporary copy may be partly written. No
            // live file has been renamed yet, so the data stays as it was.
            for (int k = 0; k <= i; ++k)
                QFile::remove(files[k].live + Suffix);
            reopenFiles(ctx);
            ReportFileProblem(ctx, QStringLiteral("go back to"), files[i].kept, error);
            return false;
        }
    }
    for (const Pair& p : files)
        std::rename(QFile::encodeName(p.live + Suffix).constData(),
                    QFile::encodeName(p.live).constData());
    // removed may be null; otherwise it receives the bare name of each file that was really
    // deleted.
    for (const QString& path : toRemove)
        if (QFile::remove(path) && removed)
            *removed << QFileInfo(path).fileName();
    // The files changed by renaming and not through RecordFile, so it is told before they are
    // opened again.
    RecordFile::noteOutsideWrite();
    return reopenFiles(ctx);
}

// posted counts the accounts done before the one that failed. With 0 the note says there is
// nothing to take back; with 3 it gives that number and points to the restore point.
QString RunStoppedNote(const QString& run, int posted) {
    if (posted == 0)
        return QStringLiteral("The %1 posting stopped here: no account was posted before this "
                              "one, which is as it was, so there is nothing to take back.")
            .arg(run);
    return QStringLiteral("The %1 posting stopped here: %2 accounts were posted before this one, "
                          "which is as it was.  Going back to the restore point takes them back.")
        .arg(run)
        .arg(posted);
}

} // namespace bv
