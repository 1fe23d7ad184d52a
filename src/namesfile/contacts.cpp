/*
 * Keeps a file of fixed-length contact records in step with a sorted name list and the one contact
 * on screen, all held in NamesFileState. Filling the list opens the file, reads the records and
 * shows the first name; showing a contact copies its record into Display and the Shown fields, and
 * saving builds the record again from these. Record positions count from 1 and list indexes from
 * 0, so a list entry carries its position along. Saving writes only while RecordChanged is -1.
 * Appending and deleting change the positions in use, so both rebuild the order and number tables
 * afterwards.
 */
#include "namesfile/contacts.h"

#include "core/files/fileproblem.h"
#include "core/values/legacy.h"
#include "core/messages.h"
#include "core/files/paths.h"
#include "core/data/studentfile.h"
#include "core/files/textfiles.h"
#include "namesfile/namesclock.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace bv {

namespace {

QString dateText(double day, const QString& format) {
    return legacy::formatDate(legacy::dateFromDayNumber(day), format);
}

// Text that does not parse as a date, whatever the reason, becomes today rather than an error.
double dayOrToday(const QString& text, const QDate& today) {
    const auto d = legacy::parseDate(text);
    return legacy::toDayNumber(d ? *d : today);
}

// Reads record n of the open names file; a failure is reported naming the file.
bool readRecord(NamesContext& nc, int n, NonStudRecord& out) {
    // File is dereferenced unchecked here and in writeRecord, so a caller needs it open first,
    // through fileReady or OpenNamesFile.
    RecordFile& f = *nc.names.File;
    const auto bytes = f.read(n);
    if (!bytes) {
        ReportFileProblem(nc.app, QStringLiteral("read record %1 of").arg(n), f.path(),
                          f.errorString());
        return false;
    }
    out = NonStudRecord::decode(*bytes);
    return true;
}

bool writeRecord(NamesContext& nc, int n, const NonStudRecord& record) {
    RecordFile& f = *nc.names.File;
    if (!f.write(n, record.encode())) {
        ReportFileProblem(nc.app, QStringLiteral("write record %1 of").arg(n), f.path(),
                          f.errorString());
        return false;
    }
    return true;
}

// Opens the file only when none is open; reopening would also count the records again.
bool fileReady(NamesContext& nc) {
    return nc.names.File || OpenNamesFile(nc);
}

} // namespace

int NameList::add(const QString& text, int position) {
    // upper_bound places a name after the equal ones already there, ignoring case: adding "adams"
    // to a list holding only "Adams" returns index 1. Entries must therefore stay in this same
    // order for the search to work.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), text,
                               [](const QString& t, const NameEntry& e) {
                                   return QString::compare(t, e.text, Qt::CaseInsensitive) < 0;
                               });
    at = entries_.insert(at, NameEntry{text, position});
    return int(at - entries_.begin());
}

QString NamesFileName(const NamesFileState& names) {
    return resolveCase(names.NonStudFolder, QStringLiteral("NonStuds.DAT"));
}

QString DeletedNamesLogPath(const NamesFileState& names) {
    return resolveCase(names.NonStudFolder, QStringLiteral("XNonStud.DAT"));
}

bool ContactTemporarilyDeleted(const NonStudRecord& record) {
    // Only a lower-case t in first place counts, which is what TemporarilyDeleteRecord stores.
    return record.Codes.startsWith(QLatin1Char('t'));
}

RecordDisplay DisplayOf(const NonStudRecord& r, const QString& dateFormat) {
    using legacy::rtrim;
    RecordDisplay d;
    d.Name = r.Name.trimmed();
    auto& t = d.txtSRD;
    t[0] = rtrim(r.Address);
    t[1] = rtrim(r.City);
    t[2] = rtrim(r.State);
    t[3] = rtrim(r.PostalCode);
    t[4] = rtrim(r.Guardian);
    t[5] = rtrim(r.HomePhone);
    t[6] = rtrim(r.WorkPhone);
    t[7] = rtrim(r.Phone3);
    t[8] = dateText(r.DateEntered, dateFormat);
    d.lblTuition = t[8];
    t[9] = rtrim(r.YearEntered);
    // A stored 0 means no birth date. The flag goes along with the empty text so that
    // RecordFromDisplay can write the 0 back instead of today.
    d.noBirthDate = r.BirthDate == 0;
    t[10] = d.noBirthDate ? QString() : dateText(r.BirthDate, dateFormat);
    t[11] = rtrim(r.Grade);
    t[12] = rtrim(r.Codes);
    t[13] = rtrim(r.Comments);
    t[14] = rtrim(r.EMail);
    d.lblAge = d.noBirthDate ? QString() : QString(r.Age).remove(QLatin1Char(' '));
    d.lblFamilyNumber = QString::number(r.FamilyNumber);
    d.locked = ContactTemporarilyDeleted(r);
    return d;
}

// Replaces the entered date only when it shows as 30 December 1899 and the comments hold a
// readable date. Just the display changes; the record follows with the next save. For "Deleted Jan
// 05 1998" the eight characters "Deleted " are skipped and the next eleven, "Jan 05 1998", are
// parsed.
bool TakeEnteredDateFromComments(RecordDisplay& d, const QString& dateFormat) {
    if (d.txtSRD[8] != legacy::formatDate(QDate(1899, 12, 30), dateFormat))
        return false;
    // Contacts the office program added long ago read "Deleted mmm dd yyyy".
    const auto date = legacy::parseDate(d.txtSRD[13].mid(8, 11));
    if (!date)
        return false;
    d.txtSRD[8] = legacy::formatDate(*date, dateFormat);
    d.lblTuition = d.txtSRD[8];
    return true;
}

// Builds the whole record, since a save overwrites all of it. What the text fields do not carry
// comes from names: the number and the three Shown members, which must belong to the same contact
// as the display.
NonStudRecord RecordFromDisplay(const RecordDisplay& d, const NamesFileState& names,
                                const QDate& today) {
    const auto& t = d.txtSRD;
    NonStudRecord r;
    r.Number = int16_t(names.CurrentNumber);
    r.Name = d.Name;
    r.Address = t[0];
    r.City = t[1];
    r.State = t[2];
    r.PostalCode = t[3];
    r.Guardian = t[4];
    r.HomePhone = t[5];
    r.WorkPhone = t[6];
    r.Phone3 = t[7];
    r.Grade = t[11];
    r.Comments = t[13];
    r.DateEntered = dayOrToday(t[8], today);
    // The condition groups as (empty and noBirthDate): only then is 0 stored. Anything else goes
    // through dayOrToday, so unreadable text is stored as today.
    r.BirthDate = t[10].isEmpty() && d.noBirthDate ? 0 : dayOrToday(t[10], today);
    r.Age = d.lblAge;
    r.FamilyNumber = legacy::toInt16HalfEven(legacy::Val(d.lblFamilyNumber));
    // Codes is not written empty; "%" is the same filler that NewContact gives.
    r.Codes = t[12].isEmpty() ? QStringLiteral("%") : t[12];
    r.YearEntered = t[9];
    r.EMail = t[14].startsWith(QLatin1String("--")) ? QString() : t[14];
    r.Spare = QString(76, QLatin1Char(' '));
    r.CarriedNumbers = names.ShownCarriedNumbers;
    r.Balances = names.ShownBalances;
    r.Statuses = names.ShownStatuses;
    return r;
}

// Leaves Number for AppendNewRecord to set. The birth date starts as today, which agrees with the
// age "0".
NonStudRecord NewContact(const QString& name, const ProgramState& state, const QDate& today) {
    const QString none = QStringLiteral("--");
    NonStudRecord r;
    r.Name = name;
    r.Address = none;
    r.Guardian = none;
    r.HomePhone = none;
    r.WorkPhone = none;
    r.Phone3 = none;
    r.Grade = none;
    r.City = state.config.DefaultCity;
    r.State = state.config.DefaultState;
    r.PostalCode = state.config.ConfigOptions[2];
    r.BirthDate = legacy::toDayNumber(today);
    r.DateEntered = r.BirthDate;
    r.FamilyNumber = 0;
    r.Codes = QStringLiteral("%");
    r.YearEntered = QString::number(today.year());
    r.Age = QStringLiteral("0");
    r.Spare = QString(76, QLatin1Char(' '));
    // Slot 0 holds a string of one NUL character, not an empty string; the loop below starts at 1
    // to leave it so.
    r.Statuses[0] = QString(QChar(0));
    for (int i = 1; i < NonStudRecord::CategorySlots; ++i)
        r.Statuses[std::size_t(i)] = QStringLiteral("V");
    return r;
}

bool OpenNamesFile(NamesContext& nc) {
    NamesFileState& n = nc.names;
    // The old file is closed and the count zeroed before anything can fail. After a failure, loops
    // up to RecordCount then do not run and so never touch the missing File.
    n.File.reset();
    n.RecordCount = 0;
    const QString path = NamesFileName(n);
    // Through the gate: a names file that is not whole (cut within a record,
    // noise, a record of zeros), a link leading out of the data folder or no
    // plain file is kept as it is, said once, and neither read nor written.
    if (const QString refusal = RecordFileRefusal(path, NonStudRecord::Length); !refusal.isEmpty()) {
        ReportFileProblemOnce(nc.app, QStringLiteral("open"), path, refusal);
        return false;
    }
    auto file = std::make_unique<RecordFile>(path, NonStudRecord::Length);
    if (!file->open(true)) {
        ReportFileProblem(nc.app, QStringLiteral("open"), path, file->errorString());
        return false;
    }
    n.RecordCount = file->count();
    n.File = std::move(file);
    return true;
}

// Reopens the file, so records appended by others are counted too. It ends in ShowRecord, which
// also writes the first listed contact back. If the open fails, the previous list is left as it
// was.
bool FillNameList(NamesContext& nc) {
    NamesFileState& n = nc.names;
    if (!OpenNamesFile(nc))
        return false;
    n.Names.clear();
    for (int i = 1; i <= n.RecordCount; ++i) {
        NonStudRecord r;
        if (!readRecord(nc, i, r))
            return false;
        // Records with an empty name or one starting with a space are left out but keep their
        // position. With records "Zed", blank, "Abe", index 0 leads to position 3 and index 1 to
        // position 1.
        if (!r.Name.isEmpty() && r.Name.at(0) != QLatin1Char(' '))
            n.Names.add(r.Name.trimmed(), i);
    }
    if (n.Names.size() > 0)
        return ShowRecord(nc, 0);
    // Nothing left to show.
    n.Display = RecordDisplay{};
    n.CurrentRecord = 0;
    n.CurrentNumber = 0;
    n.CurrentListIndex = -1;
    n.TemporarilyDeleted = 0;
    return true;
}

// Fills RecordsByName from 1, with slot 0 unused. Unlike the name list it includes blank names,
// which sort first: records "Zed", blank, "Abe" give 0, 2, 3, 1. A failed read ends the loop and
// leaves the remaining slots 0.
void BuildNameOrder(NamesContext& nc) {
    NamesFileState& n = nc.names;
    NameList sorted;
    for (int i = 1; i <= n.RecordCount; ++i) {
        NonStudRecord r;
        if (!readRecord(nc, i, r))
            break;
        sorted.add(legacy::padTo(r.Name, 30), i);
    }
    n.RecordsByName.assign(std::size_t(n.RecordCount) + 1, 0);
    for (int i = 1; i <= sorted.size(); ++i)
        n.RecordsByName[std::size_t(i)] = sorted.at(i - 1).position;
}

// Indexed by record position, with slot 0 unused; positions after a failed read stay 0.
void BuildNumberTable(NamesContext& nc) {
    NamesFileState& n = nc.names;
    n.RecordNumbers.assign(std::size_t(n.RecordCount) + 1, 0);
    for (int i = 1; i <= n.RecordCount; ++i) {
        NonStudRecord r;
        if (!readRecord(nc, i, r))
            break;
        n.RecordNumbers[std::size_t(i)] = r.Number;
    }
}

// A negative index means the first name, while one past the end gives false and leaves the display
// alone. Showing a contact also writes its record, so false can mean a failed write as well as a
// failed read.
bool ShowRecord(NamesContext& nc, int listIndex) {
    NamesFileState& n = nc.names;
    if (listIndex < 0)
        listIndex = 0;
    if (listIndex >= n.Names.size() || !fileReady(nc))
        return false;
    const NameEntry entry = n.Names.at(listIndex);
    NonStudRecord r;
    if (!readRecord(nc, entry.position, r))
        return false;
    const QString& format = nc.state().config.DateFormat;
    n.TemporarilyDeleted = ContactTemporarilyDeleted(r) ? -1 : 0;
    n.CurrentListIndex = listIndex;
    n.CurrentNumber = r.Number;
    n.CurrentRecord = entry.position;

    n.Display = DisplayOf(r, format);
    n.Display.Name = entry.text;
    n.Display.lblStudNum = QStringLiteral("Record %1/%2").arg(entry.position).arg(n.RecordCount);
    // These must be set before the save below, because RecordFromDisplay copies them into the
    // record; otherwise the previously shown contact's values would be written into this one.
    n.ShownCarriedNumbers = r.CarriedNumbers;
    n.ShownBalances = r.Balances;
    n.ShownStatuses = r.Statuses;
    // Taken before the entered date is recovered from the comments, so the undo values keep the
    // date as it was stored.
    n.UndoValues = n.Display.txtSRD;
    TakeEnteredDateFromComments(n.Display, format);

    // Filling the fields marks the window changed, as typing does.
    nc.state().RecordChanged = -1;
    // This write makes a recovered entered date permanent, along with the changes
    // RecordFromDisplay makes, such as "%" for empty codes. A failed save leaves RecordChanged at
    // -1, so it is reset here either way.
    const bool saved = SaveRecordDisplay(nc);
    nc.state().RecordChanged = 0;

    const QDateTime now = nc.app.clock().now();
    n.Display.lblFYandStudio = ClockText(now.time()) + QStringLiteral("  |  ") +
                               legacy::formatDate(now.date(), QStringLiteral("dddd, mmmm d, yyyy"));
    return saved;
}

// True also covers having nothing to write, such as an unchanged or absent record; false means
// that the write itself failed.
bool SaveRecordDisplay(NamesContext& nc) {
    NamesFileState& n = nc.names;
    ProgramState& st = nc.state();
    if (n.RecordCount <= 0 || st.RecordChanged != -1 || n.CurrentRecord <= 0 || !fileReady(nc))
        return true;
    for (int i = 14; i < RecordDisplay::FieldCount; ++i) {
        if (n.Display.txtSRD[std::size_t(i)].startsWith(QLatin1String("--")))
            n.Display.txtSRD[std::size_t(i)].clear();
    }
    const NonStudRecord r = RecordFromDisplay(n.Display, n, nc.app.clock().today());
    if (!writeRecord(nc, n.CurrentRecord, r))
        return false;
    // Decoded from the encoded bytes, so that NonStudRec holds the contact as the file gives it
    // back, not as typed. PermanentlyDeleteRecord takes the name for its log from here.
    n.NonStudRec = NonStudRecord::decode(r.encode());
    st.RecordChanged = 0;
    return true;
}

// Returns how many names were listed before the addition, or -1 on failure. This is not the new
// name's index, which depends on where it sorts.
int AppendNewRecord(NamesContext& nc, const QString& name) {
    NamesFileState& n = nc.names;
    if (!fileReady(nc))
        return -1;
    const int before = n.Names.size();
    NonStudRecord r = NewContact(name, nc.state(), nc.app.clock().today());
    // The upper bound is exclusive, so the number lies in 1 to 30000 and fits in 16 bits.
    r.Number = int16_t(QRandomGenerator::global()->bounded(1, 30001));
    n.CurrentNumber = r.Number;
    // After the last record in the file now: the office program may have appended since.
    const int position = n.File->append(r.encode());
    if (position == 0) {
        ReportFileProblem(nc.app, QStringLiteral("add the new person to"), n.File->path(),
                          n.File->errorString());
        return -1;
    }
    // The count follows the real position. If 10 records were known and two were appended
    // elsewhere, the new one lands at 13; the tables rebuilt below then cover 11 and 12 too, while
    // the name list gains only the new name.
    n.RecordCount = position;
    n.Names.add(legacy::padTo(name, 30), position);
    nc.state().RecordChanged = 0;
    BuildNameOrder(nc);
    BuildNumberTable(nc);
    return before;
}

// Rewrites the file without the current record, so later ones move down: removing 3 of 5 turns 4
// into 3 and 5 into 4. Every stored position is then out of date, hence the refill and both
// rebuilds.
bool PermanentlyDeleteRecord(NamesContext& nc) {
    NamesFileState& n = nc.names;
    if (n.RecordCount <= 0 || n.CurrentRecord <= 0 || !fileReady(nc))
        return false;
    std::unique_ptr<BusyIndicator> busy = nc.app.busy ? nc.app.busy() : nullptr;
    if (busy)
        busy->showFor();
    const QString path = n.File->path();
    // Every whole record in the file now, so that the office program's appends stay.
    const QList<QByteArray> all = RecordFile::readAll(path, NonStudRecord::Length);
    QList<QByteArray> kept;
    for (int i = 0; i < all.size(); ++i) {
        // The list counts from 0 and CurrentRecord from 1.
        if (i + 1 != n.CurrentRecord)
            kept.append(all[i]);
    }
    QString error;
    // The size is tested first, so a file that has become shorter than the current position is not
    // rewritten. In that case error stays empty and the plain message is used.
    if (all.size() < n.CurrentRecord || !RecordFile::writeAll(path, kept, false, &error)) {
        if (busy)
            busy->closeBusy();
        ReportFileProblem(nc.app, QStringLiteral("remove the person from"), path,
                          error.isEmpty() ? QStringLiteral("Nothing has been deleted.")
                                          : error + QStringLiteral("; nothing has been deleted"));
        return false;
    }
    LegacyTextWriter line;
    // Must come before FillNameList, whose ShowRecord saves another contact and so replaces
    // NonStudRec. A line reads like "Jo Smith - 03-09-2024".
    line.writeFields({legacy::rtrim(n.NonStudRec.Name) + QStringLiteral(" - ") +
                      legacy::formatDate(nc.app.clock().today(), QStringLiteral("mm-dd-yyyy"))});
    const QString log = DeletedNamesLogPath(n);
    // The record is already gone by now, so a log failure is reported without stopping the rest.
    if (!line.append(log, &error))
        ReportFileProblem(nc.app, QStringLiteral("add the deleted name to"), log, error);

    // Also replaces the File opened before the rewrite and moves the display to the first name
    // left.
    const bool ok = FillNameList(nc);
    BuildNameOrder(nc);
    BuildNumberTable(nc);
    nc.state().RecordChanged = -1;
    SaveRecordDisplay(nc);
    if (busy)
        busy->closeBusy();
    if (ok)
        OperationCompleteMessage(nc.app);
    return ok;
}

bool TemporarilyDeleteRecord(NamesContext& nc) {
    NamesFileState& n = nc.names;
    if (n.RecordCount <= 0 || n.CurrentRecord <= 0)
        return false;
    // Replaces the whole Codes text, so earlier codes are not kept in the record.
    n.Display.txtSRD[12] = QStringLiteral("t");
    nc.state().RecordChanged = -1;
    if (!SaveRecordDisplay(nc))
        return false;
    // Reads the record again so that TemporarilyDeleted and the display's locked flag take on the
    // new code.
    return ShowRecord(nc, n.CurrentListIndex);
}

// Rewrites the records one by one and stops at the first failure, leaving those before it updated.
// The display is not touched; the new age appears when the contact is next shown.
bool RefreshAges(NamesContext& nc) {
    NamesFileState& n = nc.names;
    if (!fileReady(nc))
        return false;
    if (n.RecordCount <= 0) {
        nc.app.dialogs().beep();
        return true;
    }
    // Made once, so that the whole run measures ages against the same day even if it passes
    // midnight.
    const AgesOn ages(nc.app.clock().today());
    for (int i = 1; i <= n.RecordCount; ++i) {
        NonStudRecord r;
        if (!readRecord(nc, i, r))
            return false;
        // No birth date, no age.
        r.Age = r.BirthDate == 0 ? QString() : AgeFieldText(ages.ofDayNumber(r.BirthDate));
        if (!writeRecord(nc, i, r))
            return false;
    }
    return true;
}

} // namespace bv
