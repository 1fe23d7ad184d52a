/*
 * Makes a new year and carries one studio's records from an old year into a new one. A new year is
 * built under a temporary folder name, renamed into place and only then put in the list of years.
 * For a transfer, AskTransferYears settles the two studio folders; RunTransferOption then asks its
 * questions, has the new contents built in memory as OptionFile entries and hands them to
 * PutOptionFiles, which writes them under one Posting journal. TransferBalances runs a student
 * phase and then a family phase, and CarryBalances writes each under a journal of its own. The old
 * year's records are not rewritten; at most it gains empty files where some were missing.
 */
#include "office/newyear.h"

#include "core/data/accountledger.h"
#include "core/data/categoryfiles.h"
#include "core/data/ledgerfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/paths.h"
#include "core/files/recordcodec.h"
#include "core/files/recordfile.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "office/yearsandlocations.h"
#include "records/studentfields.h"
#include "records/studentlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace bv {

namespace {

// Written as the description of the ledger entry a balance transfer makes, and matched again by
// cleanAccount to recognise that entry on a later run. With a different text, accounts carried
// earlier would count as having postings and be refused.
const QString PrevBalTransfer = QStringLiteral("PrevBal Transfer");

// The index counts from 0, and places past the end of a short list count as free: three names
// without a blank give 3, a blank second name gives 1. The answer is -1 only when all YearSlots
// places hold a name.
int firstEmptySlot(const QStringList& list) {
    for (int i = 0; i < YearSlots; ++i)
        if (i >= list.size() || list[i].isEmpty())
            return i;
    return -1;
}

// Works on its own copy, so the caller can keep the list as it was and put it back when the
// settings can't be saved. The padding comes first because the slot from firstEmptySlot may lie
// past the end of a short list.
QStringList withYearIn(QStringList list, int slot, const QString& name) {
    while (list.size() < YearSlots)
        list << QString();
    list[slot] = name;
    return list;
}

// Whole records of a file; a missing file has none. nullopt after a file
// that could not be read was said.
std::optional<QList<QByteArray>> readRecords(AppContext& ctx, const QString& path, int length) {
    if (!QFileInfo::exists(path))
        return QList<QByteArray>();
    RecordFile f(path, length);
    // Stays unset both when the opening fails and when the reading does, so the one report below
    // covers both. A file with no records is a set but empty list, which callers must not take for
    // a failure.
    std::optional<QList<QByteArray>> records;
    if (f.openReadOnly())
        records = f.readAllRecords();
    if (!records)
        ReportFileProblem(ctx, QStringLiteral("read"), path, f.errorString());
    return records;
}

// The old year's student records. A student file lost while that year still
// refers to its students is said and not read as no students.
std::optional<QList<QByteArray>> oldStudentRecords(AppContext& ctx, const TransferYears& years) {
    const QString path = resolveCase(years.oldFolder, QStringLiteral("STUDENTS.DAT"));
    // QFileInfo gives size 0 for a missing file as well as for an empty one, so this one test
    // catches both. When nothing in the old year refers to students, the empty result is genuine
    // and readRecords returns no records.
    if (QFileInfo(path).size() == 0) {
        if (const QString referrer = StudentsReferredTo(years.oldFolder); !referrer.isEmpty()) {
            ReportFileProblem(ctx, QStringLiteral("carry over"), path,
                              QStringLiteral("It is missing or empty, but ") + referrer +
                                  QStringLiteral(".  Put it back from your backup first"));
            return std::nullopt;
        }
    }
    return readRecords(ctx, path, StudentRecord::Length);
}

// Unlike readRecords, this treats a missing file as a failure and says so. A caller that can do
// without the file has to run ensureFile first; an empty file then counts as success with no
// bytes.
std::optional<QByteArray> readWhole(AppContext& ctx, const QString& path) {
    QFile f(path);
    if (!f.exists()) {
        ReportFileProblem(ctx, QStringLiteral("copy"), path, QStringLiteral("The file is missing."));
        return std::nullopt;
    }
    QString why;
    if (!OpenDataFile(f, QIODevice::ReadOnly, &why)) {
        ReportFileProblem(ctx, QStringLiteral("read"), path, why);
        return std::nullopt;
    }
    return f.readAll();
}

// A file the option copies is made (empty) in the old year when missing.
bool ensureFile(AppContext& ctx, const QString& path) {
    // This test has to come before the opening: in Qt, opening with WriteOnly alone empties a file
    // that is already there.
    if (QFileInfo::exists(path))
        return true;
    QFile f(path);
    QString why;
    if (!OpenDataFile(f, QIODevice::WriteOnly, &why)) {
        ReportFileProblem(ctx, QStringLiteral("make"), path, why);
        return false;
    }
    return true;
}

} // namespace

// --- making a year -----------------------------------------------------------------------

bool BuildYearFolder(const QString& dataRoot, const QString& year, QString* failedPath,
                     QString* error) {
    // The year is built under a temporary name beside its final place, so a folder with the year's
    // own name does not appear half filled. For 2001-02 the work is done in NEWYEAR-2001-02.TMP.
    const QDir root(dataRoot);
    const QString temp = root.filePath(QStringLiteral("NEWYEAR-") + year + QStringLiteral(".TMP"));
    const QString target = root.filePath(year);
    // The result is not checked, since there is usually nothing to remove. Without this step
    // mkpath would accept the old folder and its leftovers would become part of the new year.
    QDir(temp).removeRecursively(); // left by a making that was stopped
    // Each way out on failure goes through here, so the temporary folder goes too. Both out
    // parameters may be null, and an empty reason leaves the caller's error text as it was.
    auto failed = [&](const QString& path, const QString& why) {
        QDir(temp).removeRecursively();
        if (failedPath)
            *failedPath = path;
        if (error && !why.isEmpty())
            *error = why;
        return false;
    };
    if (!QDir().mkpath(temp))
        return failed(temp, QStringLiteral("The folder could not be made."));
    // Makes every one of the LocationSlots studios, however many locations are in use. The numbers
    // start at 1 because AskTransferYears builds the same STUDIO names from the current location's
    // number.
    for (int n = 1; n <= LocationSlots; ++n) {
        const QString studio = QDir(temp).filePath(QStringLiteral("STUDIO") + QString::number(n));
        if (!QDir().mkpath(studio))
            return failed(studio, QStringLiteral("The folder could not be made."));
        QString why, path;
        if (!WriteStartingCategoryFiles(studio, &why, &path))
            return failed(path, why);
    }
    // The last step, and the one that makes the year appear. Both names lie in the data folder, so
    // this is a plain change of name and not a copy. MakeNewYear has already dealt with a folder
    // that has this name.
    if (!QDir().rename(temp, target))
        return failed(target, QStringLiteral("The new year's folder could not take its name."));
    return true;
}

// Runs from the question to the finished year. The result keeps its starting values when the user
// gives up, the name is refused or an existing folder is merely put on the list; Failed and Made
// are set only once the building has been tried. After a success the current location is 1.
MadeYear MakeNewYear(AppContext& ctx) {
    ProgramState& st = ctx.state;
    auto& dialogs = ctx.dialogs();
    MadeYear made;
    const auto answer = dialogs.input(InputSpec{
        QStringLiteral("Make A New Year"),
        QStringLiteral("Enter your NEW YEAR below.") + CrLf + CrLf + QStringLiteral("For example:") +
            CrLf + QStringLiteral("    2000-01        WNTR-00") + CrLf +
            QStringLiteral("    SUMM-01     2001-02") + CrLf +
            QStringLiteral("    SPRN-01      2002-03") + CrLf + CrLf +
            QStringLiteral("(Must be 7 characters.)"), QString()});
    if (!answer || answer->isEmpty())
        return made;
    // Done before the checks, so that the test for a known year, the folder and the list all use
    // one spelling: summ-01 becomes SUMM-01 throughout.
    const QString name = answer->toUpper();
    if (name.size() != 7) {
        DataEntryProblem(ctx, QStringLiteral("The year must be seven (7) characters."));
        return made;
    }
    // The name becomes a folder and a settings value.
    if (!IsValidNewYearName(name)) {
        DataEntryProblem(ctx, QStringLiteral("The year may hold only the letters A to Z, the "
                                             "digits 0 to 9 and \"-\", and can not be 0000-00."));
        return made;
    }
    if (FindYear(st.config.YearList, name) >= 0) {
        DataEntryProblem(ctx, QStringLiteral("This year already exists."));
        return made;
    }
    // Looked for before anything is made on disk, so a full list stops the work without leaving a
    // folder that no list entry can name.
    const int slot = firstEmptySlot(st.config.YearList);
    if (slot < 0) {
        DataEntryProblem(ctx, QStringLiteral("Your list of years is full: it holds 20 years.") +
                                  CrLf +
                                  QStringLiteral("Delete a year first (File, then Delete A Year)."));
        return made;
    }
    if (dialogs.message(MessageSpec{QStringLiteral("New Year"),
                                    QStringLiteral("About to create a New Year called") + CrLf +
                                        name + QStringLiteral("."),
                                    Icon::Question, Buttons::YesNo}) != Answer::Yes)
        return made;

    // Kept for both branches below that change the list, so that the program does not go on with a
    // year the saved settings don't have.
    const QStringList before = st.config.YearList;
    // The name is not on the list, yet the folder is there. The message for a failed save further
    // down sends the user back to this branch: by then the folder is made and only the list entry
    // is wanting.
    if (pathExists(resolveCase(st.folders.DataRoot, name))) {
        const Answer a = dialogs.message(MessageSpec{
            QStringLiteral("Make A New Year - Problem"),
            QStringLiteral("The year ") + name +
                QStringLiteral(" already exists as a Folder on your computer.  It is not, however, "
                               "on your list of available years.  That could be because it may "
                               "have been copied there from another computer or from a backup "
                               "disc.  Or, possibly you have re-installed Brelvano on this "
                               "computer and that year existed in the previous installation.") +
                CrLf + CrLf +
                QStringLiteral("Brelvano can help you solve this problem.  If you are certain that "
                               "there is valid data in that year, Brelvano can add the year to "
                               "your list of available years.") +
                CrLf + CrLf + QStringLiteral("Do you want Brelvano to do that?"),
            Icon::Exclamation, Buttons::YesNo, 2});
        if (a == Answer::Yes) {
            // Only the list changes; the folder is taken as it is and its contents are not looked
            // at. The follow-up steps wait for the save, and when the save fails the old list
            // comes back.
            st.config.YearList = withYearIn(before, slot, name);
            if (SaveConfiguration(ctx)) {
                SyncExpenseIni(ctx);
                OperationCompleteMessage(ctx);
            } else {
                st.config.YearList = before;
            }
        }
        return made;
    }

    QString failedPath, error;
    if (!BuildYearFolder(st.folders.DataRoot, name, &failedPath, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), failedPath,
                          error + CrLf + CrLf +
                              QStringLiteral("The year ") + name +
                              QStringLiteral(" has not been made."));
        // Nothing in the program state needs to be put back here, because the list and the
        // location are changed only after the folder is complete.
        made.outcome = YearMaking::Failed;
        return made;
    }

    // The folder comes first and the list second, so a listed year has its folder. The list and
    // the location are changed together before the save, and both old values are needed again if
    // it fails.
    const int location = st.folders.CurrentLocation;
    st.config.YearList = withYearIn(before, slot, name);
    st.folders.CurrentLocation = 1;
    if (!SaveConfiguration(ctx)) {
        st.config.YearList = before;
        st.folders.CurrentLocation = location;
        // It is given only the program state, so it has to run after the old location has been put
        // back.
        BuildYearStudioFolder(st);
        dialogs.message(MessageSpec{
            QStringLiteral("Make A New Year - Problem"),
            QStringLiteral("The year ") + name +
                QStringLiteral(" has been made on your computer, but Brelvano could not put it on "
                               "your list of years.") +
                CrLf + CrLf + QStringLiteral("Make the year ") + name +
                QStringLiteral(" again and Brelvano will offer to add it to your list."),
            Icon::Critical, Buttons::OK});
        made.outcome = YearMaking::Failed;
        return made;
    }
    // Worked out again because the current location has just become 1.
    st.config.LocationCaptionSuffix = LocationCaptionSuffixFor(st);
    SyncExpenseIni(ctx);
    made.outcome = YearMaking::Made;
    made.name = name;
    return made;
}

// The number shown is the configured LocationCount and not the number of folders made:
// BuildYearFolder makes LocationSlots studios in each year.
void NewYearMadeMessage(AppContext& ctx, const QString& name) {
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("New Year"),
        QStringLiteral("A ") + name + QStringLiteral(" year has been created with ") +
            QString::number(ctx.state.config.LocationCount) + QStringLiteral(" Location(s).") +
            CrLf + CrLf +
            QStringLiteral("To get into that year, click File, then click Change Active Year."),
        Icon::Information, Buttons::OK});
}

// --- the years of a transfer -------------------------------------------------------------

std::optional<TransferYears> AskTransferYears(AppContext& ctx, const QString& what,
                                              bool* refused, QString* fromShown) {
    // Asks for both years and turns them into the two studio folders that the transfers work on.
    // The text in what completes a sentence, so it must be a verb phrase. refused becomes true
    // when an answer is turned down or a folder is missing, and stays false when the user cancels
    // or leaves the box empty, so a caller can tell the two apart.
    ProgramState& st = ctx.state;
    auto& dialogs = ctx.dialogs();
    if (refused)
        *refused = false;
    auto refuse = [&](const QString& detail) -> std::optional<TransferYears> {
        DataEntryProblem(ctx, detail);
        if (refused)
            *refused = true;
        return std::nullopt;
    };
    const auto from = dialogs.input(InputSpec{
        QStringLiteral("From What Year?"),
        QStringLiteral("Enter the OLD year -- the year FROM WHICH you wish to ") + what +
            QStringLiteral("."),
        st.folders.CurrentYear});
    if (!from || from->isEmpty())
        return std::nullopt;
    const QString f = from->toUpper();
    if (f.size() != 7 || f == PracticeYear)
        return refuse(QStringLiteral("That is not a valid year."));
    const int fromSlot = FindYear(st.config.YearList, f);
    if (fromSlot < 0)
        return refuse(QStringLiteral("Can't find that previous year."));
    // Filled as soon as the old year is accepted, so the caller has it even when the second
    // question is cancelled or its answer refused.
    if (fromShown)
        *fromShown = f;

    const auto to = dialogs.input(InputSpec{
        QStringLiteral("To What Year?"),
        QStringLiteral("Enter the NEW year -- the year TO WHICH you wish to ") + what +
            QStringLiteral("."), QString()});
    if (!to || to->isEmpty())
        return std::nullopt;
    const QString t = to->toUpper();
    if (t.size() != 7 || t == PracticeYear || t == f)
        return refuse(QStringLiteral("That is an incorrect year."));
    // The new year must not be the active one: with 2001-02 active, a transfer from 2000-01 into
    // 2001-02 stops here. This case has its own box in place of the refuse helper, so it must set
    // refused itself.
    if (t == st.folders.CurrentYear.toUpper()) {
        dialogs.beep();
        dialogs.message(MessageSpec{QStringLiteral("New Year Problem"),
                                    QStringLiteral("You must be in your OLD YEAR,") + CrLf + f +
                                        QStringLiteral(", to use transfer options."),
                                    Icon::Critical, Buttons::OK});
        if (refused)
            *refused = true;
        return std::nullopt;
    }
    const int toSlot = FindYear(st.config.YearList, t);
    if (toSlot < 0)
        return refuse(QStringLiteral("There is no such year."));

    // The folders come from the list, never from what was typed.
    const QString oldYear = YearFolderOf(st, st.config.YearList[fromSlot]);
    const QString newYear = YearFolderOf(st, st.config.YearList[toSlot]);
    // A listed year may still have no folder to give. An empty path must not go on to resolveCase,
    // so it is answered like an unknown year.
    if (oldYear.isEmpty())
        return refuse(QStringLiteral("Can't find that previous year."));
    if (newYear.isEmpty())
        return refuse(QStringLiteral("There is no such year."));
    // Both years use the current location's number, so a transfer stays within one location: with
    // location 2 active it goes from STUDIO2 to STUDIO2.
    const QString studio = QStringLiteral("STUDIO") + QString::number(st.folders.CurrentLocation);
    TransferYears years{f, t, resolveCase(oldYear, studio), resolveCase(newYear, studio)};
    for (const QString& folder : {years.oldFolder, years.newFolder}) {
        if (!folderExists(folder)) {
            ReportFileProblem(ctx, QStringLiteral("open the folder"), folder,
                              QStringLiteral("The folder is missing."));
            if (refused)
                *refused = true;
            return std::nullopt;
        }
    }
    return years;
}

// --- the data options --------------------------------------------------------------------

StudentRecord CarriedStudent(StudentRecord r, int option, const TransferChoices& c) {
    // Balances and statuses are cleared for each option, since the new year starts without charges
    // or payments. The rest depends on what travels along: option 1 brings the classes and
    // families too, so its students keep both links.
    r.Balances.fill(Currency());
    r.Statuses.fill(QStringLiteral("V"));
    // Options 5 and 6 bring no class file, so class numbers would point at classes that may not be
    // there. Option 5 brings no families either and drops the family number as well; option 6
    // brings them and keeps it.
    if (option == 5 || option == 6)
        r.Classes.fill(0);
    if (option == 5)
        r.FamilyNumber = 0;
    // The option is tested too because option 1 does not ask about tuition: there the amount
    // stays, whatever keepTuition holds.
    if ((option == 5 || option == 6) && !c.keepTuition)
        r.Tuition = Currency();
    if (!c.keepMeasurements)
        r.Measurements.fill(QString());
    if (!c.keepComments)
        r.Misc.clear();
    return r;
}

// The family's side of CarriedStudent, with balances and statuses cleared in the same way. The
// family keeps its number, which is what a carried student's FamilyNumber refers to.
FamilyRecord CarriedFamily(FamilyRecord r, int option, const TransferChoices& c) {
    r.Balances.fill(Currency());
    r.Statuses.fill(QStringLiteral("V"));
    // Option 4 brings families without students, so the member numbers would refer to students it
    // has not carried. Options 1 and 6 bring the students and leave the members in place.
    if (option == 4)
        r.Members.fill(0);
    if ((option == 4 || option == 6) && !c.keepTuition)
        r.Tuition = Currency();
    return r;
}

std::optional<QList<OptionFile>> OptionFiles(AppContext& ctx, const TransferYears& years,
                                             int option, const TransferChoices& choices) {
    // Collects the complete new contents in memory and writes nothing to the new year;
    // PutOptionFiles does that afterwards. The helpers below each add one file and return false on
    // a failure, so the && chains in the switch stop at the first problem and the partly filled
    // list is dropped.
    QList<OptionFile> out;
    auto oldPath = [&](const char* name) {
        return resolveCase(years.oldFolder, QLatin1String(name));
    };
    auto newPath = [&](const char* name) {
        return resolveCase(years.newFolder, QLatin1String(name));
    };
    // Takes the bytes as they are, without decoding records. With makeMissing a file the old year
    // lacks is first made empty there; without it a missing file ends the whole option.
    auto copy = [&](const char* name, bool makeMissing) {
        const QString from = oldPath(name);
        if (makeMissing && !ensureFile(ctx, from))
            return false;
        // Applied to the old year's card file before it is read. PutOptionFiles does the same for
        // the new copy once it has been written.
        if (QString::fromLatin1(name).startsWith(QLatin1String("2811")))
            KeepOwnerOnly(from);
        const auto bytes = readWhole(ctx, from);
        if (!bytes)
            return false;
        out.append({newPath(name), *bytes});
        return true;
    };
    // Option 1 passes true and copies the records untouched, because its students keep their
    // classes and the enrolled counts still hold. Option 2 passes false: it brings no students, so
    // each count must start at 0.
    auto classes = [&](bool keepEnrolled) {
        const auto records = readRecords(ctx, oldPath("CLASS.DAT"), ClassRecord::Length);
        if (!records)
            return false;
        QByteArray bytes;
        for (const QByteArray& r : *records) {
            if (keepEnrolled) {
                bytes += r;
                continue;
            }
            ClassRecord c = ClassRecord::decode(r);
            c.Enrolled = 0;
            bytes += c.encode();
        }
        out.append({newPath("CLASS.DAT"), bytes});
        return true;
    };
    // Reads through oldStudentRecords and not readRecords, so a lost student file that is still
    // referred to stops options 1 and 6. Otherwise an empty file could take the place of the new
    // year's students.
    auto students = [&]() {
        const auto records = oldStudentRecords(ctx, years);
        if (!records)
            return false;
        QByteArray bytes;
        for (const QByteArray& r : *records) {
            const StudentRecord s = StudentRecord::decode(r);
            // The option is tested as well because only option 6 asks this question; for option 1
            // a value left in choices has no effect.
            if (option == 6 && choices.skipTemporarilyDeleted && IsTemporarilyDeleted(s.Codes))
                continue;
            bytes += CarriedStudent(s, option, choices).encode();
        }
        out.append({newPath("STUDENTS.DAT"), bytes});
        return true;
    };
    // An old year without FAMILY.DAT has no records here, which still adds an entry with no bytes:
    // the new year then gets an empty family file.
    auto families = [&]() {
        const auto records = readRecords(ctx, oldPath("FAMILY.DAT"), FamilyRecord::Length);
        if (!records)
            return false;
        QByteArray bytes;
        for (const QByteArray& r : *records)
            bytes += CarriedFamily(FamilyRecord::decode(r), option, choices).encode();
        out.append({newPath("FAMILY.DAT"), bytes});
        return true;
    };

    bool ok = false;
    switch (option) {
    // The four belong together: classes, students and families refer to one another by number, and
    // this is the option that keeps those links.
    case 1:
        ok = classes(true) && students() && families() && copy("2811.dat", true);
        break;
    case 2:
        ok = classes(false);
        break;
    // The employee file is not made when missing. Its absence is reported and the option fails.
    case 3:
        ok = copy("EXP4.DAT", false);
        break;
    case 4:
        ok = families() && copy("2811.dat", true);
        break;
    case 6:
        ok = students() && families() && copy("2811.dat", true);
        break;
    // The names, cities and two scale files may be missing and are made empty first, so the copies
    // that follow find them. MONTHS.DAT, NSIC.DAT and EXPCAT.DAT must be there already. All seven
    // have to succeed before any of them is passed on.
    case 7:
        ok = ensureFile(ctx, oldPath("APNames.DAT")) && ensureFile(ctx, oldPath("Cities.txt")) &&
             ensureFile(ctx, oldPath("TuitionScale.dat")) &&
             ensureFile(ctx, oldPath("TuitionScale2.dat")) && copy("MONTHS.DAT", false) &&
             copy("NSIC.DAT", false) && copy("EXPCAT.DAT", false) && copy("APNames.DAT", false) &&
             copy("Cities.txt", false) && copy("TuitionScale.dat", false) &&
             copy("TuitionScale2.dat", false);
        break;
    // Option 5 has no case here and would end as nullopt without a message. RunTransferOption
    // takes it through ReadOldStudents and OptionFiveFiles, because the user picks those students
    // one at a time.
    default:
        break;
    }
    if (!ok)
        return std::nullopt;
    return out;
}

std::optional<OldStudents> ReadOldStudents(AppContext& ctx, const TransferYears& years) {
    const auto records = oldStudentRecords(ctx, years);
    if (!records)
        return std::nullopt;
    // The records stay in file order; the display order is held apart in byName, as positions into
    // them. Names must be gathered in the same order as the records, or those positions would lead
    // to the wrong student.
    OldStudents old;
    QStringList names;
    for (const QByteArray& r : *records) {
        old.records.append(StudentRecord::decode(r));
        names << legacy::padTo(old.records.last().Name, 30);
    }
    old.byName = PositionsByName(names);
    return old;
}

// Writes the students in the order in which they were accepted, not in the old file's order. When
// none was accepted the list still holds STUDENTS.DAT with no bytes, so the new year's file
// becomes empty, after the usual question if it has records.
QList<OptionFile> OptionFiveFiles(const TransferYears& years, const QList<StudentRecord>& accepted,
                                  const TransferChoices& choices) {
    QByteArray bytes;
    for (const StudentRecord& r : accepted)
        bytes += CarriedStudent(r, 5, choices).encode();
    return {{resolveCase(years.newFolder, QStringLiteral("STUDENTS.DAT")), bytes}};
}

// Goes through three stages in a fixed order: open the journal, ask about records already there,
// then replace all files and commit. Declined means the user said no before anything was changed;
// Failed means the journal, a replacement or the commit did not succeed.
OptionWriting PutOptionFiles(AppContext& ctx, int option, const QList<OptionFile>& files) {
    const QString number = QString::number(option);
    // An empty list must leave here, because the journal's folder is taken from the first entry.
    if (files.isEmpty())
        return OptionWriting::Written;
    // Journalled in the new year's folder, whose files it writes; opened
    // before they are looked at, so that a stopped run is taken back first.
    Posting posting(ctx,
                    QStringLiteral("the transfer of option ") + number +
                        QStringLiteral(" into the new year"),
                    QFileInfo(files.first().path).absolutePath());
    if (posting.failed())
        return OptionWriting::Failed;
    for (const OptionFile& f : files) {
        // Only these three files have a known record length and so a count to show. The others
        // keep length 0 and are replaced without a question. The upper-casing lets the test work
        // with whatever spelling the path has.
        const QString name = QFileInfo(f.path).fileName().toUpper();
        int length = 0;
        if (name == QLatin1String("STUDENTS.DAT"))
            length = StudentRecord::Length;
        else if (name == QLatin1String("FAMILY.DAT"))
            length = FamilyRecord::Length;
        else if (name == QLatin1String("CLASS.DAT"))
            length = ClassRecord::Length;
        // Whole records only: the division drops an incomplete one at the end, so a file shorter
        // than one record counts as empty and raises no question.
        const qint64 count = length > 0 ? QFileInfo(f.path).size() / length : 0;
        if (count <= 0)
            continue;
        // The second button, No, is the default. One refusal stops the whole option: Yes for
        // STUDENTS.DAT followed by No for FAMILY.DAT leaves both unchanged, because no file is
        // replaced until all the questions are answered.
        if (ctx.dialogs().message(MessageSpec{
                QStringLiteral("Transfer Option ") + number,
                QStringLiteral("The new year's ") + QFileInfo(f.path).fileName() +
                    QStringLiteral(" already holds ") + QString::number(count) +
                    QStringLiteral(" records.") + CrLf + CrLf +
                    QStringLiteral("Do you want to replace them?"),
                Icon::Exclamation, Buttons::YesNo, 2, true}) != Answer::Yes)
            return OptionWriting::Declined;
    }
    // Set just ahead of the first replacement, when there is something to tell the user about. The
    // number is captured by value, so the note does not depend on this function's variables.
    posting.setFailureNote([number] {
        return QStringLiteral("Option ") + number +
               QStringLiteral(" has not been done: the new year is as it was before it.");
    });
    // All the files share one posting, and success is reported only after its commit. This keeps
    // the new year from ending with, say, new students beside old families.
    for (const OptionFile& f : files) {
        if (!posting.replace(f.path, f.contents, f.path + QStringLiteral(".new")))
            return OptionWriting::Failed;
    }
    if (!posting.commit())
        return OptionWriting::Failed;
    // Done after the commit, on the final name, because the contents there have just been written
    // afresh. Digits have no case, so the test holds for any spelling of the name.
    for (const OptionFile& f : files) {
        if (QFileInfo(f.path).fileName().startsWith(QLatin1String("2811")))
            KeepOwnerOnly(f.path); // the new year's card file
    }
    return OptionWriting::Written;
}

// --- balances ----------------------------------------------------------------------------

std::optional<Currency> BalanceTotal(const CategoryBalances& balances) {
    // Adds with a check at each step and gives nullopt as soon as the running sum leaves the range
    // of Currency. ReadOldBalances then treats the account as damaged and does not carry a wrapped
    // amount.
    Currency sum;
    for (const Currency& b : balances) {
        const auto next = Currency::addChecked(sum, b);
        if (!next)
            return std::nullopt;
        sum = *next;
    }
    return sum;
}

std::optional<OldBalances> ReadOldBalances(AppContext& ctx, const TransferYears& years,
                                           bool family) {
    const QString path = resolveCase(years.oldFolder, family ? QStringLiteral("FAMILY.DAT")
                                                             : QStringLiteral("STUDENTS.DAT"));
    const auto records =
        readRecords(ctx, path, family ? FamilyRecord::Length : StudentRecord::Length);
    if (!records)
        return std::nullopt;
    // Each record ends in one of four ways: to be carried, a family in credit, damaged, or left
    // out without mention because its total is zero. Nothing is changed here, so the user can see
    // the figures before agreeing.
    OldBalances old;
    for (const QByteArray& bytes : *records) {
        int number = 0;
        CategoryBalances balances;
        if (family) {
            const FamilyRecord r = FamilyRecord::decode(bytes);
            number = r.Number;
            balances = r.Balances;
        } else {
            const StudentRecord r = StudentRecord::decode(bytes);
            number = r.Number;
            balances = r.Balances;
        }
        const auto total = BalanceTotal(balances);
        if (!total) {
            // Only the number is kept, since there is no total to show.
            old.damaged.append(number);
            continue;
        }
        // Students are carried whether they owe or are in credit, families only when they owe. A
        // total of -15.00 is carried for a student but goes to inCredit for a family, and stays
        // out of the sum shown to the user.
        if (family ? total->raw() > 0 : !total->isZero()) {
            old.accounts.append({number, *total});
            old.sum += *total;
        } else if (family && total->raw() < 0) {
            old.inCredit.append({number, *total});
        }
    }
    return old;
}

namespace {

// What a clean account's ledger and balances allow: the category of an earlier
// transfer's entry (0 when there is none); nullopt when the account has postings.
std::optional<int> cleanAccount(const QList<AccountLedgerEntry>& ledger,
                                const CategoryBalances& balances) {
    // Zero can stand for no earlier transfer because a transfer's category lies between 1 and 20.
    // Example: a ledger holding just one transfer entry of 40.00 in category 3 is clean when
    // balance 3 is 40.00 and the others are zero, and the result is 3.
    int previous = 0;
    Currency amount;
    if (!ledger.isEmpty()) {
        const AccountLedgerEntry& e = ledger.first();
        // A second entry of whatever kind means the account is in use in the new year. The range
        // test also keeps the category usable as an index into the balances, and trimming makes
        // padding blanks in the description harmless.
        if (ledger.size() != 1 || e.Description.trimmed() != PrevBalTransfer || e.Category < 1 ||
            e.Category > 20)
            return std::nullopt;
        previous = e.Category;
        amount = e.Amount;
    }
    for (int i = 0; i < static_cast<int>(balances.size()); ++i) {
        // The balances must agree with the ledger in each place, including place 0, which no
        // transfer uses. An amount without its ledger entry, or one that differs from it, makes
        // the account unfit for a transfer.
        const Currency expected = i == previous && previous != 0 ? amount : Currency();
        if (balances[static_cast<std::size_t>(i)] != expected)
            return std::nullopt;
    }
    return previous;
}

// Sets one total in the chosen category in place of an earlier transfer's. One template serves
// both record types, as they name these fields alike. Zero totals never reach it because
// ReadOldBalances leaves them out, so the sign decides between the two statuses.
template <class R>
void carryInto(R& r, int previous, int category, Currency total) {
    // The old place must be cleared before the new one is set: when both are the same category,
    // the other order would wipe out the total just carried.
    if (previous != 0) {
        r.Balances[static_cast<std::size_t>(previous)] = Currency();
        r.Statuses[static_cast<std::size_t>(previous)] = QStringLiteral("V");
    }
    r.Balances[static_cast<std::size_t>(category)] = total;
    r.Statuses[static_cast<std::size_t>(category)] =
        total.raw() > 0 ? QStringLiteral("+") : QStringLiteral("-");
}

} // namespace

// Works out every change in memory first, then writes the ledgers and the account file under one
// journal. Running it again replaces an earlier transfer and does not add to it, as long as the
// account has no other postings. When the work fails, ok is left unset and the caller shows no
// results.
BalanceCarrying CarryBalances(AppContext& ctx, const TransferYears& years, bool family,
                              int category, const OldBalances& old, const QDate& today) {
    BalanceCarrying out;
    // The new year's files, journalled in the new year's folder: postings
    // there wait for it. Opened before they are read, so that a stopped
    // transfer is taken back first.
    Posting posting(ctx,
                    QStringLiteral("the balance transfer of ") +
                        (family ? QStringLiteral("families") : QStringLiteral("students")) +
                        QStringLiteral(" into ") + years.to,
                    years.newFolder);
    if (posting.failed())
        return out;
    const int length = family ? FamilyRecord::Length : StudentRecord::Length;
    const QString path = resolveCase(years.newFolder, family ? QStringLiteral("FAMILY.DAT")
                                                             : QStringLiteral("STUDENTS.DAT"));
    // Stays empty when the new year has no such file. The loop then finds no account, all of them
    // are listed as not in the new year, and the run still counts as done.
    QByteArray bytes;
    if (QFileInfo::exists(path)) {
        QFile f(path);
        QString why;
        if (!OpenDataFile(f, QIODevice::ReadOnly, &why)) {
            ReportFileProblem(ctx, QStringLiteral("read"), path, why);
            return out;
        }
        bytes = f.readAll();
    }

    // Gives each account's total by number. Should two old records share a number, the first one's
    // total is used.
    QHash<int, Currency> listed;
    for (const AccountTotal& a : old.accounts)
        if (!listed.contains(a.number))
            listed.insert(a.number, a.total);

    // One entry serves for all accounts: date, category and description are the same, and only
    // Amount is set again before each encoding.
    AccountLedgerEntry entry;
    entry.EntryDate = legacy::toDayNumber(today);
    entry.Category = static_cast<int16_t>(category);
    entry.Description = PrevBalTransfer;

    // A ledger write put off until all accounts have been examined, so that the journal can take
    // in all of them before the first file changes.
    struct Ledger {
        QString path;
        QByteArray entry;
    };
    QList<Ledger> ledgers;
    // found tells afterwards which old accounts have no record in the new year. refused keeps an
    // account from being listed twice when the new file holds two records with its number.
    QSet<int> found;
    QSet<int> refused;
    // One listing of the new folder for every ledger's spelling: a listing per
    // account grew with the ledgers the student phase had just written.
    const LedgerFolder ledgerFolder(years.newFolder);
    // Counts whole records; bytes left over at the end are not examined and go back into the file
    // unchanged. Positions start at 1, so record 3 begins at twice the record length.
    const int count = static_cast<int>(bytes.size() / length);
    for (int pos = 1; pos <= count; ++pos) {
        const qint64 offset = static_cast<qint64>(pos - 1) * length;
        // Both layouts begin with the account number.
        const int number = codec::getI16(bytes, static_cast<int>(offset));
        // Leaves alone the accounts that had nothing to carry, and with them families in credit
        // and damaged accounts, since those are not in old.accounts.
        if (!listed.contains(number))
            continue;
        found.insert(number);
        const QByteArray record = bytes.mid(offset, length);
        const Currency total = listed.value(number);
        const QString ledgerPath = ledgerFolder.path(family, number);
        // A ledger file that does not exist means the account has no postings yet, so it is passed
        // to cleanAccount as an empty list.
        const QList<AccountLedgerEntry> entries =
            QFileInfo::exists(ledgerPath) ? AccountLedgerFile(ledgerPath).entries()
                                          : QList<AccountLedgerEntry>();
        QByteArray changed;
        std::optional<int> previous;
        if (family) {
            FamilyRecord r = FamilyRecord::decode(record);
            previous = cleanAccount(entries, r.Balances);
            if (previous) {
                carryInto(r, *previous, category, total);
                changed = r.encode();
            }
        } else {
            StudentRecord r = StudentRecord::decode(record);
            previous = cleanAccount(entries, r.Balances);
            if (previous) {
                carryInto(r, *previous, category, total);
                changed = r.encode();
            }
        }
        // Unset means that cleanAccount refused the account. A value of 0 is a valid answer here,
        // so the test must be on the optional and not on the number in it.
        if (!previous) {
            if (!refused.contains(number))
                out.notClean.append({number, total});
            refused.insert(number);
            continue;
        }
        // The new record must be exactly as long as the one it replaces; otherwise the offsets of
        // all later records would shift.
        bytes.replace(offset, length, changed);
        entry.Amount = total;
        ledgers.append({ledgerPath, entry.encode()});
        ++out.carried;
    }
    for (const AccountTotal& a : old.accounts)
        if (!found.contains(a.number))
            out.notInNewYear.append(a);

    // With nothing to write this is still a success, so that the results can tell the user why
    // each account was left out.
    if (ledgers.isEmpty()) {
        out.ok = true;
        return out;
    }
    posting.setFailureNote([] {
        return QStringLiteral("No balances have been transferred: the new year is as it was.  "
                              "Run the transfer again once the problem is put right.");
    });
    // Every before-image in one synced write ahead of the first change.
    for (const Ledger& l : ledgers)
        posting.keepRecord(l.path, AccountLedgerEntry::Length, 1);
    // Together with the keepRecord calls this covers all that is changed below. A further write
    // added to this transfer needs its own keep call here, before the first put.
    posting.keepForReplace(path, path + QStringLiteral(".new"));
    for (const Ledger& l : ledgers) {
        if (!posting.put(l.path, AccountLedgerEntry::Length, 1, l.entry)) {
            // The count was made while the changes existed only in memory, so it has to go back to
            // 0 when they are not all written.
            out.carried = 0;
            return out;
        }
    }
    // The account file follows the ledgers, and the commit is tried only after the replacement has
    // worked. Until the commit succeeds the transfer does not count as made.
    if (!posting.replace(path, bytes, path + QStringLiteral(".new")) || !posting.commit()) {
        out.carried = 0;
        return out;
    }
    out.ok = true;
    return out;
}

// Puts together the outcome of both steps: unclean and absent accounts come from the carrying,
// families in credit and damaged accounts from the reading of the old year. A heading appears only
// when its list has entries, and the credit list is filled only in the family phase.
QString TransferResultsText(const BalanceCarrying& carrying, const OldBalances& old, bool family) {
    const QString kind = family ? QStringLiteral("family") : QStringLiteral("student");
    QString text = QString::number(carrying.carried) + QLatin1Char(' ') + kind +
                   QStringLiteral(" balances were transferred.");
    auto list = [&](const QString& heading, const QList<AccountTotal>& accounts) {
        if (accounts.isEmpty())
            return;
        text += CrLf + CrLf + heading;
        for (const AccountTotal& a : accounts)
            text += CrLf + QStringLiteral("No. ") + QString::number(a.number) +
                    QStringLiteral("   ") + CurrencyText(a.total);
    };
    list(QStringLiteral("Not transferred, because the account already has postings in the new "
                        "year:"),
         carrying.notClean);
    list(QStringLiteral("Not transferred, because the account is not in the new year:"),
         carrying.notInNewYear);
    list(QStringLiteral("Not transferred, because a family in credit is not carried:"),
         old.inCredit);
    // Written apart from the list helper, which shows an amount for each account; these have a
    // number only.
    if (!old.damaged.isEmpty()) {
        text += CrLf + CrLf +
                QStringLiteral("Not transferred, because the balances of the account are damaged:");
        for (int n : old.damaged)
            text += CrLf + QStringLiteral("No. ") + QString::number(n);
    }
    return text;
}

} // namespace bv

namespace bv {

// --- running an option -------------------------------------------------------------------

namespace {

// Only the Yes button gives true, so each other answer counts as no. Pass 2 as the default button
// for steps where pressing Enter should not go ahead.
bool yes(AppContext& ctx, const QString& title, const QString& text, Icon icon = Icon::Question,
         int defaultButton = 1) {
    return ctx.dialogs().message(MessageSpec{title, text, icon, Buttons::YesNo, defaultButton}) ==
           Answer::Yes;
}

// The answer covers both kinds of record: CarriedStudent uses it for options 5 and 6,
// CarriedFamily for options 4 and 6.
void askTuition(AppContext& ctx, TransferChoices& c) {
    c.keepTuition =
        yes(ctx, QStringLiteral("New Year Tuition Field - Transfer Students/Families"),
            QStringLiteral("Do you want the tuition amount in the Record Display to remain") +
                CrLf + QStringLiteral("the same in the New Year as it was in the Old Year?") +
                CrLf + CrLf + QStringLiteral("If you say No, then it will be set at zero (0)."));
}

void askMeasurements(AppContext& ctx, TransferChoices& c) {
    c.keepMeasurements =
        yes(ctx, QStringLiteral("Transfer Measurements? - Transfer Students/Families"),
            QStringLiteral("In addition to all of the SRD data that will be transferred,") + CrLf +
                QStringLiteral("do you also want to include each student's measurements?") + CrLf +
                CrLf +
                QStringLiteral("(Some studios would rather enter that information again since,") +
                CrLf + QStringLiteral("in many cases, it is no longer accurate.)"));
}

void askComments(AppContext& ctx, TransferChoices& c) {
    c.keepComments =
        yes(ctx, QStringLiteral("Transfer Miscellaneous Comments? - Transfer Students/Families"),
            QStringLiteral("Do you want to include the data in each student's Miscellaneous "
                           "field?") +
                CrLf + CrLf +
                QStringLiteral("(Some studios would rather enter that information anew since,") +
                CrLf + QStringLiteral("in many cases, it may no longer be apply to the new year.)"));
}

} // namespace

// Sets only the choices that belong to the option; the other fields keep what the caller put in
// them, which is why the carrying functions test the option as well. Options 2, 3 and 7 ask
// nothing. False comes only from turning down the card warning of option 5.
bool AskOptionQuestions(AppContext& ctx, int option, const QString& fromYear,
                        TransferChoices& c) {
    switch (option) {
    case 1:
        askMeasurements(ctx, c);
        askComments(ctx, c);
        break;
    case 4:
        askTuition(ctx, c);
        break;
    case 5:
        // Card data stays with the accounts only when families come along.
        if (ctx.dialogs().message(MessageSpec{
                QStringLiteral("IMPORTANT - User Selected Students Option 5"),
                QStringLiteral("VERY IMPORTANT NOTE:") + CrLf +
                    QStringLiteral("   If any of your students or families in the year ") +
                    fromYear + CrLf +
                    QStringLiteral("   have Credit Card Data, you cannot use this Option 5") +
                    CrLf + QStringLiteral("   to transfer students!") + CrLf + CrLf +
                    QStringLiteral("   You must use Option 1, 4, or 6."),
                Icon::Exclamation, Buttons::OKCancel, 2}) != Answer::OK)
            return false;
        askTuition(ctx, c);
        askMeasurements(ctx, c);
        askComments(ctx, c);
        break;
    case 6:
        askTuition(ctx, c);
        askMeasurements(ctx, c);
        askComments(ctx, c);
        // The answer is turned round: the question is about including these students, while the
        // field tells to skip them. Yes therefore stores false.
        c.skipTemporarilyDeleted =
            !yes(ctx, QStringLiteral("Transfer Temporarily Deleted Students?"),
                 QStringLiteral("Do you want to include temporarily deleted students?"));
        break;
    default:
        break;
    }
    return true;
}

// Only words the confirmation, so the questions must have been answered before: the sentences
// below are chosen by the answers in c. An unknown option gives an empty text.
QString OptionConfirmationText(int option, const TransferYears& y, int location,
                               const TransferChoices& c) {
    const QString& F = y.from;
    const QString& T = y.to;
    const QString header = QStringLiteral("ABOUT TO TRANSFER in Studio ") +
                           QString::number(location) + QStringLiteral(":");
    // All four sentences are made, but an option shows only those it asked about: 1 shows M and C,
    // 4 shows U, 5 shows U, M and C, and 6 shows all four. Keep this in step with
    // AskOptionQuestions.
    const QString U = c.keepTuition ? QStringLiteral("The tuition amount will remain the same.")
                                    : QStringLiteral("The Tuition Amount will be zero.");
    const QString M = c.keepMeasurements
                          ? QStringLiteral("Students' measurements will be transferred.")
                          : QStringLiteral("Students' measurements will not be transferred.");
    const QString C =
        c.keepComments ? QStringLiteral("Students' miscellaneous comments will be transferred.")
                       : QStringLiteral("Students' miscellaneous comments will not be transferred.");
    const QString D = c.skipTemporarilyDeleted
                          ? QStringLiteral("Temporarily Deleted students will not be transferred.")
                          : QStringLiteral("The transfer will include temporarily deleted students.");
    const QString gap = CrLf + CrLf;
    switch (option) {
    case 1:
        return header + gap + QStringLiteral("All of your classes from ") + F +
               QStringLiteral(" to ") + T + QStringLiteral(".") + CrLf +
               QStringLiteral("They will contain the same students.") + gap +
               QStringLiteral("All of your active students from ") + F + QStringLiteral(" to ") +
               T + QStringLiteral(".") + CrLf +
               QStringLiteral("They will be in the same classes, but will have") + CrLf +
               QStringLiteral("no charges, payments nor balances.") + gap +
               QStringLiteral("All of your families from ") + F + QStringLiteral(" to ") + T +
               QStringLiteral(".") + CrLf +
               QStringLiteral("They will have no charges, payments nor balances.") + gap + M +
               gap + C;
    case 2:
        return header + gap + QStringLiteral("Your classes from ") + F + QStringLiteral(" to ") +
               T + QStringLiteral(".") + gap +
               QStringLiteral("There will be no students in the classes.") + gap +
               QStringLiteral("WARNING: If you have already done Option 1") + CrLf +
               QStringLiteral("                    do NOT do this!");
    case 3:
        return header + gap + QStringLiteral("All of your employees from ") + F +
               QStringLiteral(" to ") + T + QStringLiteral(".");
    case 4:
        return header + gap + QStringLiteral("All of your families from ") + F +
               QStringLiteral(" to ") + T + QStringLiteral(", with no") + CrLf +
               QStringLiteral("family members, charges, payments, or balance.") + gap + U + gap +
               QStringLiteral("WARNING: If you have already done Option 1 or 6") + CrLf +
               QStringLiteral("                    do NOT do this!");
    case 5:
        return QStringLiteral("Brelvano is about to display, one at a time, each of your") + CrLf +
               F + QStringLiteral(" students.  It will let you know if the student") + CrLf +
               QStringLiteral("was in a family and if the student was temporarily deleted.") +
               CrLf + QStringLiteral("You can transfer the student or not -- your choice.") + gap +
               U + gap + M + gap + C + gap + QStringLiteral("You must do this at ONE SITTING.") +
               CrLf + QStringLiteral("You can't quit, then re-run this option at a later time!") +
               gap + QStringLiteral("This operation must be completed.  All applications and") +
               CrLf + QStringLiteral("system commands will be suspended until this operation") +
               CrLf + QStringLiteral("is finished.") + CrLf;
    case 6:
        return header + gap + QStringLiteral("All of your active students from") +
               QStringLiteral("  ") + F + QStringLiteral("  to ") + T + QStringLiteral(".") +
               CrLf + QStringLiteral("They will be in no classes, and they will have") + CrLf +
               QStringLiteral("no charges, payments nor balances.") + gap +
               QStringLiteral("All of your families from ") + F + QStringLiteral(" to ") + T +
               QStringLiteral(".  They will") + CrLf +
               QStringLiteral("have members, but no charges, payments nor balances.") + gap + U +
               gap + M + gap + C + gap + D + gap +
               QStringLiteral("WARNING: If you have already used Option 1, or 4") + CrLf +
               QStringLiteral("                   or 5, do not do this!");
    case 7:
        return QStringLiteral("ABOUT TO TRANSFER in Location ") + QString::number(location) +
               QStringLiteral(":") + gap +
               QStringLiteral("Your Income & Expense Category Names, Accounts Payable Names List, "
                              "Cities List and Tuition Scales from ") +
               F + QStringLiteral(" to ") + T + QStringLiteral(".");
    default:
        return QString();
    }
}

// Runs one option from its questions to the closing message: ask, confirm, build the contents,
// write them. Stopped means the user turned back, Failed that a file could not be read or written,
// and in both cases the closing message is not shown. The answers are left in choices for the
// caller.
OptionRun RunTransferOption(AppContext& ctx, const TransferYears& years, int option,
                            TransferChoices& choices, const OptionHooks& hooks) {
    ctx.dialogs().beep();
    if (!AskOptionQuestions(ctx, option, years.from, choices))
        return OptionRun::Stopped;
    const QString number = QString::number(option);
    const QString text = OptionConfirmationText(option, years, ctx.state.folders.CurrentLocation,
                                                choices) +
                         (option == 3 ? CrLf : CrLf + CrLf) +
                         QStringLiteral("Is this what you want?");
    if (!yes(ctx, QStringLiteral("Transfer Option ") + number, text, Icon::Question, 2))
        return OptionRun::Stopped;

    std::optional<QList<OptionFile>> files;
    if (option == 5) {
        // The hook is optional and runs once, after the user has confirmed and before the old
        // students are read.
        if (hooks.beforeSelecting)
            hooks.beforeSelecting();
        const auto old = ReadOldStudents(ctx, years);
        if (!old)
            return OptionRun::Failed;
        const int count = static_cast<int>(old->records.size());
        QList<StudentRecord> accepted;
        for (int i = 1; i <= count; ++i) {
            // byName is used from index 1 and holds positions that also start at 1, hence the
            // subtraction: if byName[1] is 7, the first student shown is records[6].
            const StudentRecord& r = old->records[old->byName[static_cast<std::size_t>(i)] - 1];
            const QString text =
                QStringLiteral("No. ") + QString::number(r.Number) + CrLf +
                legacy::padTo(r.Name, 30) + CrLf +
                (r.FamilyNumber <= 0 ? QStringLiteral("NonFamily")
                                     : QStringLiteral("Family Member")) +
                CrLf +
                (IsTemporarilyDeleted(r.Codes) ? QStringLiteral("Temporarily Deleted") : QString()) +
                CrLf + QStringLiteral("Transfer?");
            // A No only passes over this student; the round goes on to the last one. Nothing is
            // written meanwhile, since the accepted records are just gathered.
            if (yes(ctx,
                    QStringLiteral("Transfer ") + QString::number(i) + QLatin1Char('/') +
                        QString::number(count),
                    text))
                accepted.append(r);
        }
        files = OptionFiveFiles(years, accepted, choices);
    } else {
        // The guard lives only as long as this block, so it is gone before PutOptionFiles may ask
        // about replacing records. The flag is true for options 1 and 7 alone.
        BusyGuard busy(ctx.busy, option == 1 || option == 7);
        files = OptionFiles(ctx, years, option, choices);
    }
    if (!files)
        return OptionRun::Failed;
    // A refusal to replace records counts as the user stopping and not as a failure, and like a
    // failure it leaves before the completed message.
    switch (PutOptionFiles(ctx, option, *files)) {
    case OptionWriting::Declined:
        return OptionRun::Stopped;
    case OptionWriting::Failed:
        return OptionRun::Failed;
    case OptionWriting::Written:
        break;
    }
    ctx.dialogs().message(MessageSpec{QStringLiteral("Option ") + number,
                                      QStringLiteral("Option ") + number +
                                          QStringLiteral(" transfer completed."),
                                      Icon::Information, Buttons::OK});
    return OptionRun::Done;
}

// --- the balance transfer ----------------------------------------------------------------

namespace {

// One phase; false when the user stopped or it failed.
bool balancePhase(AppContext& ctx, const TransferYears& y, bool family) {
    // Explains the phase, reads the old balances, shows their number and sum, asks for the
    // category and then carries them. Nothing is written before CarryBalances, so turning back at
    // one of the three boxes leaves the new year as it was.
    auto& dialogs = ctx.dialogs();
    const QString where = family ? QStringLiteral("Studio ") : QStringLiteral("Location ");
    const QString location = QString::number(ctx.state.folders.CurrentLocation);
    dialogs.beep();
    if (dialogs.message(MessageSpec{
            QStringLiteral("Transfer Balances"),
            (family ? QStringLiteral("Finally, Brelvano will transfer family balances from ")
                    : QStringLiteral("First, Brelvano will transfer student balances from ")) +
                where + location + QStringLiteral(", ") + y.from + CrLf + QStringLiteral("to ") +
                where + location + QStringLiteral(", ") + y.to + QStringLiteral(".") + CrLf +
                CrLf +
                QStringLiteral("Make sure that you have read the Help Window and understand how") +
                CrLf + QStringLiteral("these balances will be transferred!"),
            Icon::Question, Buttons::OKCancel, 2}) != Answer::OK) {
        dialogs.beep();
        return false;
    }
    // Read ahead of the second question, which shows the number and sum of the accounts to be
    // carried. CarryBalances later gets these same figures, so what is carried is what the user
    // agreed to.
    const auto old = ReadOldBalances(ctx, y, family);
    if (!old)
        return false;
    if (!yes(ctx, QStringLiteral("Do You Want To Make the Transfer?"),
             QStringLiteral("There are ") + QString::number(old->accounts.size()) +
                 (family ? QStringLiteral(" families") : QStringLiteral(" students")) +
                 QStringLiteral(" with balances totaling ") + CurrencyText(old->sum) +
                 QStringLiteral(".") + CrLf + CrLf + QStringLiteral("Make the transfer?"),
             Icon::None)) {
        dialogs.beep();
        return false;
    }
    const auto answer = dialogs.input(platform::FigureInput(
        QStringLiteral("Transfer Balances to What Category?"),
        QStringLiteral("Enter the Income Category Number (1 thru 20) to which you wish the "
                       "balance applied.")));
    if (!answer || answer->isEmpty())
        return false;
    // The range is tested on the number as entered, before rounding: 20.4 is refused although it
    // would round to 20, and 0.9 although it would round to 1.
    const double value = legacy::Val(*answer);
    if (value < 1 || value > 20) {
        dialogs.beep();
        return false;
    }
    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. After the test above
    // the result lies between 1 and 20, the range cleanAccount accepts when it meets the entry
    // again.
    const int category = legacy::toInt16HalfEven(value);
    const BalanceCarrying carrying =
        CarryBalances(ctx, y, family, category, *old, ctx.clock().today());
    // Leaves without a results box, and the false also keeps TransferBalances from starting the
    // next phase.
    if (!carrying.ok)
        return false;
    dialogs.message(MessageSpec{QStringLiteral("Transfer Results"),
                                TransferResultsText(carrying, *old, family), Icon::Information,
                                Buttons::OK});
    return true;
}

} // namespace

// Families are reached only when the student phase has returned true, and by then the students'
// balances are committed. Turning back in the family phase therefore keeps them. Both phases can
// be run again, since an account holding only an earlier transfer has it replaced.
void TransferBalances(AppContext& ctx, const TransferYears& years) {
    if (balancePhase(ctx, years, false) && balancePhase(ctx, years, true))
        OperationCompleteMessage(ctx);
}

} // namespace bv
