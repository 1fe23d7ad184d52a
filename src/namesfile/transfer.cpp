#include "namesfile/transfer.h"

#include "core/data/lastnumbers.h"
#include "core/data/lookups.h"
#include "core/data/registrationdates.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/filesync.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/wholerecords.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "platform/folderlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

StudentRecord StudentFromContact(const NonStudRecord& c, int number) {
    StudentRecord s;
    s.Number = int16_t(number);
    s.Name = c.Name;
    s.Address = c.Address;
    s.City = c.City;
    s.State = c.State;
    s.PostalCode = c.PostalCode;
    s.Guardian = c.Guardian;
    s.Phone1 = c.HomePhone;
    s.Phone2 = c.WorkPhone;
    s.Phone3 = c.Phone3;
    s.BirthDate = c.BirthDate;
    s.Age = c.Age;
    s.Grade = c.Grade;
    s.Tuition = Currency();
    s.FamilyNumber = 0;
    s.Codes = QStringLiteral("%");
    s.Year = c.YearEntered;
    s.Misc = c.Comments;
    s.PrevStatementDate = 0;
    s.PrevStatementAmount = Currency();
    s.Classes = {};
    s.Balances = {};
    for (QString& status : s.Statuses)
        status = QStringLiteral("V");
    s.ClassMinutes = 0;
    return s;
}

bool TransferContact(NamesContext& nc) {
    AppContext& ctx = nc.app;
    ProgramState& st = ctx.state;
    const QString crLf = st.CrLf;
    auto& d = ctx.dialogs();

    d.beep();
    if (d.message(QStringLiteral("Serious Warning!"),
                  QStringLiteral("Make sure that you are not currently running BVW Students - that "
                                 "it is not now in memory.") +
                      crLf + crLf +
                      QStringLiteral("If you are, cancel this operation, exit BVW, then run this "
                                     "transfer operation again."),
                  Icon::Exclamation, Buttons::OKCancel) == Answer::Cancel) {
        d.beep();
        return false;
    }
    const QString shownName = FirstNameFirst(nc.names.NonStudRec.Name.trimmed());

    const auto typedYear = d.input({QStringLiteral("Transfer To What Year?"),
                                    QStringLiteral("Enter the YEAR to which you wish to transfer ") +
                                        shownName + QStringLiteral("."), QString()});
    if (!typedYear || typedYear->isEmpty())
        return false;
    const QString year = *typedYear;
    if (year.size() != 7 || year == QLatin1String("0000-00")) {
        DataEntryProblem(ctx, QStringLiteral("That is not a valid year for a transfer."));
        return false;
    }
    QString storedYear;
    for (const QString& y : st.config.YearList) {
        if (y.compare(year, Qt::CaseInsensitive) == 0) {
            storedYear = y;
            break;
        }
    }
    if (storedYear.isEmpty()) {
        DataEntryProblem(ctx, QStringLiteral("Sorry, BVW can't find such a year."));
        return false;
    }

    const auto typedLocation =
        d.input({QStringLiteral("Transfer To What Studio?"),
                 QStringLiteral("Enter the STUDIO to which you wish to transfer ") + shownName +
                     QStringLiteral("."), QString()});
    if (!typedLocation || typedLocation->isEmpty())
        return false;
    const int64_t location = legacy::roundHalfEven(legacy::Val(*typedLocation));
    if (location < 1 || location > st.config.LocationCount) {
        DataEntryProblem(ctx, QStringLiteral("That does not seem to be a valid Studio Number."));
        return false;
    }

    d.beep();
    if (d.message(QStringLiteral("Transfer A Student"),
                  QStringLiteral("About to transfer ") + shownName + QStringLiteral(" to") + crLf +
                      year + QStringLiteral(", Studio ") + QString::number(location) +
                      QStringLiteral("."),
                  Icon::Question, Buttons::YesNo) == Answer::No)
        return false;

    // The office program must not run while its files change under it: its
    // running-copy lock in the data folder keeps it from starting until the
    // transfer is done.
    const QString dataRoot = st.folders.DataRoot;
    platform::FolderLock officeLock;
    switch (officeLock.tryLock(dataRoot, platform::OfficeLockName, platform::NamesProgram)) {
    case platform::FolderLock::Result::Locked:
        break;
    case platform::FolderLock::Result::Held:
        DataEntryProblem(ctx, QStringLiteral("BVW Students is running. Exit it, then run this "
                                             "transfer operation again."));
        return false;
    case platform::FolderLock::Result::Failed:
        ReportFileProblem(ctx, QStringLiteral("lock"), officeLock.path(), officeLock.error());
        return false;
    }

    const QString folder = resolvePath(dataRoot, storedYear + QStringLiteral("/STUDIO") +
                                                     QString::number(location));
    if (!folderExists(folder)) {
        DataEntryProblem(ctx, QStringLiteral("Sorry, BVW can't find the folder ") +
                                  QDir::toNativeSeparators(folder) + QStringLiteral("."));
        return false;
    }
    const QString studentsPath = resolveCase(folder, QStringLiteral("STUDENTS.DAT"));
    // Through the gate, as the office program's start opens it: a student file
    // that is not whole (cut, noise, a record of zeros), a link leading out of
    // the data folder or no plain file is kept as it is, and nothing is added.
    if (const QString refusal = RecordFileRefusal(studentsPath, StudentRecord::Length);
        !refusal.isEmpty()) {
        ReportFileProblemEveryTime(ctx, QStringLiteral("transfer a student into"), studentsPath,
                                   refusal + QStringLiteral("; nothing was transferred"));
        return false;
    }
    // A year the office has made and not yet opened has no student file: the
    // office makes it, empty, at its first opening, and the transfer makes it
    // here as that opening would. Not so where files of the location still
    // refer to students: then the file was lost, and one made anew would stand
    // in for it.
    const bool makesTheFile = !QFileInfo::exists(studentsPath);
    if (makesTheFile || QFileInfo(studentsPath).size() == 0) {
        if (const QString referrer = StudentsReferredTo(folder); !referrer.isEmpty()) {
            ReportFileProblemEveryTime(
                ctx, QStringLiteral("transfer a student into"), studentsPath,
                QStringLiteral("it is missing or empty, but ") + referrer +
                    QStringLiteral("; put it back from your backup (or restore the backup of that "
                                   "year and location), then run this transfer again; nothing was "
                                   "transferred"));
            return false;
        }
    }
    // The student file is opened (or made) before a number is taken: one that
    // can not be written uses up no number.
    // A file problem (a full disk, no rights) is said as one, not as a
    // mistake in what the user typed.
    RecordFile file(studentsPath, StudentRecord::Length);
    if (!file.open(makesTheFile)) {
        ReportFileProblemEveryTime(ctx, makesTheFile ? QStringLiteral("make") : QStringLiteral("open"),
                                   studentsPath,
                                   file.errorString() + QStringLiteral("; nothing was transferred"));
        return false;
    }
    // Read as the office program reads it: an empty file is no number given
    // yet; a line that is no number refuses the transfer.
    const QString numbersPath = LastNumbersPath(dataRoot, QString());
    QString problem;
    const auto number = TakeNextNumber(numbersPath, NumberKind::Student, &problem);
    if (!number) {
        file.close();
        if (makesTheFile)
            QFile::remove(studentsPath);
        ReportNumberNotTaken(ctx, numbersPath, problem + QStringLiteral("; nothing was transferred"));
        return false;
    }
    // The number is on the disk now (TakeNextNumber); the student is made so
    // before the transfer is said done, so that no power cut keeps one
    // without the other. A number used without a student is said in the box
    // that names the student file.
    const int position = file.count() + 1;
    bool added =
        file.writeDurably(position, StudentFromContact(nc.names.NonStudRec, *number).encode());
    QString why = file.errorString();
    file.close();
    // A file made here stays only with its folder's entry on the disk too.
    if (added && makesTheFile && !SyncFolder(folder, &why))
        added = false;
    if (!added) {
        if (makesTheFile)
            QFile::remove(studentsPath);
        else
            QFile::resize(studentsPath, qint64(position - 1) * StudentRecord::Length);
        ReportFileProblemEveryTime(ctx, QStringLiteral("add a student to"), studentsPath,
                                   why + NumberUsedWithoutRecord(NumberKind::Student, *number));
        return false;
    }

    // The closing message says the registration date is today: make it so.
    const QString datesPath = RegistrationDatesPath(st, AccountKind::Student);
    if (!AppendRegistrationDate(datesPath, NewRegistrationDate(*number, ctx.clock().today()),
                                &problem)) {
        ReportFileProblemEveryTime(ctx, QStringLiteral("add a record to"), datesPath,
                                   problem + QStringLiteral("; student number ") +
                                       QString::number(*number) +
                                       QStringLiteral(" was added, but not its registration date"));
        return true;
    }

    d.message(QStringLiteral("Transfer A Student"),
              shownName + QStringLiteral(" has been") + crLf +
                  QStringLiteral("transferred as a non-family student,") + crLf +
                  QStringLiteral("in no classes, with a blank ledger.") + crLf + crLf +
                  QStringLiteral("The Student Number is ") + QString::number(*number) +
                  QStringLiteral(";") + crLf + QStringLiteral("the registration date is today.") +
                  crLf + crLf + QStringLiteral("You should probably delete the record") + crLf +
                  QStringLiteral("from Kellory."));
    return true;
}

} // namespace bv
