/*
 * Moves a student's account into a family's and back again. JoinFamily and RemoveFamilyMember
 * follow one path: read both records into local copies, check the files to be written, open a
 * Posting, move ledger entries and balances where the account changes hands, then write the
 * records, re-point the transactions and commit. The copies reach the shared file buffers in
 * putRecords, once both record writes have gone through. Accounts are told apart by sign: a
 * student's number is used as it is, a family's is negated. RecomputeFamilyTotals reads the member
 * slots, so it runs after they are changed.
 */
#include "records/familymembers.h"

#include "core/data/accountledger.h"
#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/ledgerfile.h"
#include "core/data/lookups.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/data/transactionfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/messagebox.h"
#include "core/values/legacy.h"
#include "records/tuition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace bv {

namespace {

// Records keep these numbers in 16 bits, so sums and account numbers worked out as int are
// converted here before they are stored.
int16_t toField(int value) {
    return legacy::toInt16HalfEven(value);
}

QString accountName(const QString& name) {
    return FirstNameFirst(legacy::rtrim(name).trimmed());
}

// A file the posting writes must be writable before anything is written: a
// refusal half-way would be taken back, but a refusal now costs nothing.
bool writable(AppContext& ctx, const QStringList& paths) {
    const QString folder = ctx.state.folders.YearStudioFolder;
    // A join deletes a ledger and a removal writes temporary files, which takes rights on a folder
    // and not just on the files in it.
    if (!QFileInfo(folder).isWritable()) {
        ReportFileProblem(ctx, QStringLiteral("write in"), folder,
                          QStringLiteral("the folder is read-only"));
        return false;
    }
    for (const QString& path : paths) {
        // What is no plain file, or leads out of the data folder, is said as such.
        if (const QString refusal = DataFileRefusal(path); !refusal.isEmpty()) {
            ReportFileProblem(ctx, QStringLiteral("write"), path, refusal);
            return false;
        }
        const QFileInfo info(path);
        // A path that does not exist yet passes, since a ledger or the kept copy may still have to
        // be created.
        if (info.exists() && (!info.isFile() || !info.isWritable())) {
            ReportFileProblem(ctx, QStringLiteral("write"), path,
                              QStringLiteral("the file is read-only"));
            return false;
        }
    }
    return true;
}

// TRANS.DAT must be whole to be rewritten; a missing file has nothing to re-point.
bool transactionsUsable(AppContext& ctx) {
    if (!QFileInfo::exists(TransFilePath(ctx.state)))
        return true;
    return OpenTransFileToPost(ctx);
}

// Every file a membership posting writes, checked before its first write.
bool usable(AppContext& ctx, const QStringList& ledgers) {
    const ProgramState& st = ctx.state;
    // The checks run in turn and stop at the first refusal; TRANS.DAT is looked at only when each
    // path has passed.
    return writable(ctx, QStringList{StudentFilePath(st), FamilyFilePath(st), TransFilePath(st)} +
                             ledgers) &&
           transactionsUsable(ctx);
}

QString postingName(const QString& pattern, const StudentRecord& student,
                    const FamilyRecord& family) {
    // Both names go in through one two-argument arg call, and each number is filled in before the
    // name is joined on, so a "%1" inside a name stays as it is.
    return pattern.arg(
        accountName(student.Name) + QStringLiteral(" (student %1)").arg(student.Number),
        accountName(family.Name) + QStringLiteral(" (family %1)").arg(family.Number));
}

QString copyOfPath(const QString& path) {
    const QFileInfo info(path);
    return QDir(info.path()).filePath(QStringLiteral("CopyOf") + info.fileName());
}

QString tempBeside(const QString& path) {
    QString name = QFileInfo(path).fileName();
    // Cuts the dot and three letters, so "X.DAT" becomes "X.TMP"; a path passed here must end in
    // an extension of that length.
    name.chop(4);
    return QDir(QFileInfo(path).path()).filePath(name + QStringLiteral(".TMP"));
}

bool readRecords(AppContext& ctx, int familyPosition, int studentPosition, FamilyRecord& family,
                 StudentRecord& student) {
    ProgramState& st = ctx.state;
    if (!st.files.FamilyFile || !st.files.StudentFile) {
        ReportFileProblem(ctx, QStringLiteral("read"),
                          st.files.FamilyFile ? StudentFilePath(st) : FamilyFilePath(st),
                          QStringLiteral("the file is not open"));
        return false;
    }
    auto f = st.files.FamilyFile->get(familyPosition);
    if (!f) {
        ReportFileProblem(ctx, QStringLiteral("read record %1 of").arg(familyPosition),
                          FamilyFilePath(st), st.files.FamilyFile->errorString());
        return false;
    }
    auto s = st.files.StudentFile->get(studentPosition);
    if (!s) {
        ReportFileProblem(ctx, QStringLiteral("read record %1 of").arg(studentPosition),
                          StudentFilePath(st), st.files.StudentFile->errorString());
        return false;
    }
    // Assigned together at the end, so a failed read leaves the caller's records untouched. They
    // are copies, which the callers change freely before putRecords.
    family = *f;
    student = *s;
    return true;
}

// The family record and the student record, written through the posting;
// the buffers of both files hold what was written.
bool putRecords(AppContext& ctx, Posting& posting, int familyPosition, const FamilyRecord& family,
                int studentPosition, const StudentRecord& student) {
    ProgramState& st = ctx.state;
    // The family is not written when the student's write fails, and the buffers keep their former
    // contents unless both writes succeeded.
    if (!posting.put(*st.files.StudentFile, studentPosition, student.encode()) ||
        !posting.put(*st.files.FamilyFile, familyPosition, family.encode()))
        return false;
    st.files.StudentRec = student;
    st.files.FamilyRec = family;
    return true;
}

} // namespace

namespace {

void NotePostings(PostedCategories& posted, const QList<AccountLedgerEntry>& entries) {
    for (const AccountLedgerEntry& e : entries) {
        // The array has 21 elements, so a category outside 1..20 must not become an index; it is
        // passed over.
        if (e.Category >= 1 && e.Category <= 20)
            posted[static_cast<std::size_t>(e.Category)] = true;
    }
}

} // namespace

bool ReadTransactionsOf(AppContext& ctx, Posting& posting, int a, AccountTransactions& ofA, int b,
                        AccountTransactions& ofB) {
    const QString path = TransFilePath(ctx.state);
    if (!QFileInfo::exists(path))
        return true;
    if (!ForEachTransaction(ctx, [&](int n, const TransactionRecord& t) {
            // Student 12 appears as 12 and family 12 as -12, so the two accounts cannot be
            // confused; a record of neither is skipped. The numbers and records lists grow
            // together: the same index in both means the same transaction, which
            // RepointTransactions relies on.
            AccountTransactions* of = t.AccountRef == a ? &ofA : t.AccountRef == b ? &ofB : nullptr;
            if (!of)
                return;
            of->numbers << n;
            of->records << t;
            if (t.Category >= 1 && t.Category <= 20)
                of->posted[static_cast<std::size_t>(t.Category)] = true;
        }))
        return posting.fail(QStringLiteral("read"), path, QString());
    return true;
}

bool RepointTransactions(AppContext& ctx, Posting& posting, const AccountTransactions& from,
                         int to) {
    const QString path = TransFilePath(ctx.state);
    // Works from the copies ReadTransactionsOf made instead of reading again, so these records
    // must not change in the file between the two calls. An account without transactions writes
    // nothing and succeeds.
    for (int i = 0; i < from.numbers.size(); ++i) {
        TransactionRecord t = from.records[i];
        t.AccountRef = toField(to);
        if (!posting.put(path, TransactionRecord::Length, from.numbers[i], t.encode()))
            return false;
    }
    return true;
}

std::optional<int> FindFreeMemberSlot(const FamilyRecord& family) {
    for (int slot = 1; slot <= MaxFamilySize; ++slot) {
        if (family.Members[slot] == 0)
            return slot;
    }
    return std::nullopt;
}

void CloseMemberGap(FamilyRecord& family, int slot) {
    // With members 11, 12, 13, 0, 0 and slot 2 leaving, 13 moves down and the result is 11, 13, 0,
    // 0, 0. For slot 5 the loop does nothing and the next line empties it. Slot 0 would push the
    // first member out of the list, so RemoveFamilyMember calls this only for a slot it has found.
    for (int s = slot; s < MaxFamilySize; ++s)
        family.Members[s] = family.Members[s + 1];
    family.Members[MaxFamilySize] = 0;
    family.Members[0] = 0;
    family.Members[6] = 0;
}

QString StatusAfterJoin(Currency balance, const QString& kept, bool keptPosted,
                        const QString& joining, bool joiningPosted) {
    if (balance > Currency())
        return QStringLiteral("+");
    if (balance < Currency())
        return QStringLiteral("-");
    if (!keptPosted && !joiningPosted)
        return QStringLiteral("V");
    // A side never posted has no say. A family posted and "P" with an unposted student gives "P";
    // a family at 10.00 "+" and a student at -10.00 "-" cancel out to "Z", since neither letter is
    // "P". Both sides are treated alike, so it does not matter which account is passed as kept.
    const bool paid = (!keptPosted || kept == QLatin1String("P")) &&
                      (!joiningPosted || joining == QLatin1String("P"));
    return paid ? QStringLiteral("P") : QStringLiteral("Z");
}

void CopyFamilyAddress(const FamilyRecord& family, StudentRecord& student) {
    student.Address = family.Address;
    student.City = family.City;
    student.State = family.State;
    student.PostalCode = family.PostalCode;
    student.Phone1 = family.Phone1;
    student.Phone2 = family.Phone2;
    student.Phone3 = family.Phone3;
    // The guardian field is five characters narrower than the mailing name: of a 33-character name
    // the last three are dropped.
    student.Guardian = legacy::padTo(family.MailingName, 35).left(30);
}

bool MembersShareAddress(const ProgramState& state) {
    const QString& slot5 = state.config.ConfigOptions[5];
    return slot5 == QLatin1String("10") || slot5 == QLatin1String("11");
}

void RecomputeFamilyTotals(AppContext& ctx, FamilyRecord& family) {
    ProgramState& st = ctx.state;
    int minutes = 0;
    int classes = 0;
    for (int slot = 1; slot <= MaxFamilySize; ++slot) {
        const int number = family.Members[slot];
        if (number <= 0)
            continue;
        const int pos = StudentPosition(st, number);
        if (pos <= 0 || !st.files.StudentFile)
            continue;
        // Read into a local copy, so StudentRec is not disturbed. What counts is the record in the
        // file, not changes a caller has made to its own copy and not yet written.
        auto s = st.files.StudentFile->get(pos);
        if (!s)
            continue;
        minutes += s->ClassMinutes;
        classes += s->Classes[0];
    }
    family.ClassMinutes = toField(minutes);
    family.MemberClasses = toField(classes);
    // The scales work from the two fields just set, so this must follow them. With neither scale
    // in use the tuition stays as it was.
    if (Scale1InUse(st.tuition))
        family.Tuition = FamilyScale1Tuition(st.tuition, family.MemberClasses);
    if (Scale2InUse(st.tuition))
        family.Tuition = Scale2Tuition(st.tuition, family.ClassMinutes);
}

bool JoinFamily(AppContext& ctx, int familyPosition, int studentPosition) {
    ProgramState& st = ctx.state;
    FamilyRecord family;
    StudentRecord student;
    if (!readRecords(ctx, familyPosition, studentPosition, family, student))
        return false;
    const std::optional<int> slot = FindFreeMemberSlot(family);
    // Tested before the posting exists: the account of a student who has a family number is not to
    // be moved a second time, and without a free slot the new member could not be recorded.
    if (student.FamilyNumber != 0 || !slot)
        return false;
    const AccountLedgerFile studentLedger(st, false, student.Number);
    AccountLedgerFile familyLedger(st, true, family.Number);
    if (!usable(ctx, {studentLedger.path(), familyLedger.path()}))
        return false;
    // Each return from here on, up to the last line, leaves the posting uncommitted; the commit is
    // what makes the join final.
    Posting posting(
        ctx, postingName(QStringLiteral("the move of %1 into the family of %2"), student, family));

    // What each side was ever posted in decides the letters where the sum is 0.
    AccountTransactions ofStudent, ofFamily;
    if (!ReadTransactionsOf(ctx, posting, student.Number, ofStudent, -family.Number, ofFamily))
        return false;
    // Fetched before the student's file is removed, because the entries serve twice: for the
    // posted categories and for the family's ledger.
    const QList<AccountLedgerEntry> entries = studentLedger.entries();
    NotePostings(ofStudent.posted, entries);
    // Must come before the append below, or the student's categories would be marked as the
    // family's too.
    NotePostings(ofFamily.posted, familyLedger.entries());

    // The family's ledger holds the student's entries before the student's goes.
    if (!familyLedger.append(posting, entries) || !posting.remove(studentLedger.path()))
        return false;

    family.Members[*slot] = student.Number;
    family.Members[0] = 0;
    family.Members[6] = 0;
    if (MembersShareAddress(st))
        CopyFamilyAddress(family, student);
    student.FamilyNumber = family.Number;
    for (int c = 1; c <= 20; ++c) {
        // The sum comes first because the status depends on it, and the student's balance and
        // letter are cleared last because both are still read here. A family at 25.00 and a
        // student at -10.00 give 15.00 and "+".
        family.Balances[c] = family.Balances[c] + student.Balances[c];
        family.Statuses[c] =
            StatusAfterJoin(family.Balances[c], family.Statuses[c], ofFamily.posted[c],
                            student.Statuses[c], ofStudent.posted[c]);
        student.Balances[c] = Currency();
        student.Statuses[c] = QStringLiteral("V");
    }
    // The joining student's classes and minutes are read as they stand.
    RecomputeFamilyTotals(ctx, family);
    // Only the student's transactions are re-pointed; the family's were read for their categories
    // and carry the negated family number already.
    if (!putRecords(ctx, posting, familyPosition, family, studentPosition, student) ||
        !RepointTransactions(ctx, posting, ofStudent, -family.Number))
        return false;
    return posting.commit();
}

bool RemoveFamilyMember(AppContext& ctx, int familyPosition, int studentPosition,
                        bool transferLedger) {
    ProgramState& st = ctx.state;
    FamilyRecord family;
    StudentRecord student;
    if (!readRecords(ctx, familyPosition, studentPosition, family, student))
        return false;
    // Stays 0 when the family does not list the student. The removal then still goes on and clears
    // the student's family number, but leaves the member slots alone.
    int slot = 0;
    for (int s = 1; s <= MaxFamilySize && slot == 0; ++s) {
        if (family.Members[s] == student.Number)
            slot = s;
    }
    const AccountLedgerFile studentLedger(st, false, student.Number);
    AccountLedgerFile familyLedger(st, true, family.Number);
    const QString keptCopy = copyOfPath(studentLedger.path());
    // The ledgers and the kept copy are checked even without transferLedger, when none of them is
    // written.
    if (!usable(ctx, {studentLedger.path(), familyLedger.path(), keptCopy}))
        return false;
    Posting posting(ctx, postingName(QStringLiteral("the removal of %1 from the family of %2"),
                                     student, family));

    // Declared outside the branch because the family's transactions are needed again after the
    // records are written.
    AccountTransactions ofFamily, ofStudent;
    if (transferLedger) {
        if (!ReadTransactionsOf(ctx, posting, -family.Number, ofFamily, student.Number, ofStudent))
            return false;
        // Noted while both ledgers are still in place; further down the student's is replaced and
        // the family's removed.
        NotePostings(ofFamily.posted, familyLedger.entries());
        NotePostings(ofStudent.posted, studentLedger.entries());
        // A student ledger still there is kept, not lost under the family's.
        QString why;
        if (QFileInfo::exists(studentLedger.path())) {
            const auto old = ReadDataFile(studentLedger.path(), &why);
            if (!old)
                return posting.fail(QStringLiteral("read"), studentLedger.path(), why);
            // The copy is made before the student's ledger is replaced below, while its old
            // contents can still be read.
            if (!posting.replace(keptCopy, *old, tempBeside(keptCopy)))
                return false;
        }
        // Stays empty when the family has no ledger file; the student's ledger is then replaced by
        // an empty one.
        QByteArray familyEntries;
        if (QFileInfo::exists(familyLedger.path())) {
            const auto entries = ReadDataFile(familyLedger.path(), &why);
            if (!entries)
                return posting.fail(QStringLiteral("read"), familyLedger.path(), why);
            familyEntries = *entries;
        }
        // The entries are in the student's ledger before the family's file goes, so they are never
        // without a place.
        if (!posting.replace(studentLedger.path(), familyEntries, studentLedger.tempPath()) ||
            !posting.remove(familyLedger.path()))
            return false;
        // What the student still holds is added, never overwritten.
        for (int c = 0; c <= 20; ++c) {
            // A family at 40.00 and a student at -40.00, both posted, give 0 and "Z". Category 0
            // is never marked as posted, so at a balance of 0 it gets "V".
            student.Balances[c] = family.Balances[c] + student.Balances[c];
            student.Statuses[c] =
                StatusAfterJoin(student.Balances[c], family.Statuses[c], ofFamily.posted[c],
                                student.Statuses[c], ofStudent.posted[c]);
            family.Balances[c] = Currency();
            family.Statuses[c] = QStringLiteral("V");
        }
    }
    student.FamilyNumber = 0;
    if (slot > 0)
        CloseMemberGap(family, slot);
    // Runs after the gap is closed, so the leaving student no longer counts. When the last member
    // goes, classes and minutes become 0 and a scale in use sets the tuition from that.
    RecomputeFamilyTotals(ctx, family);
    if (!putRecords(ctx, posting, familyPosition, family, studentPosition, student))
        return false;
    // The join's step the other way round: the student's plain number replaces the negated family
    // number. Without a transfer the transactions stay with the family.
    if (transferLedger && !RepointTransactions(ctx, posting, ofFamily, student.Number))
        return false;
    return posting.commit();
}

bool ShareFamilyAddress(AppContext& ctx, const FamilyRecord& family) {
    ProgramState& st = ctx.state;
    for (int slot = 1; slot <= MaxFamilySize; ++slot) {
        const int number = family.Members[slot];
        if (number <= 0)
            continue;
        const int pos = StudentPosition(st, number);
        // A member whose record is not found or cannot be read is passed over and does not make
        // the result false.
        if (pos <= 0 || !GetStudent(st, pos))
            continue;
        // The address goes straight into the shared buffer that GetStudent filled and PutStudent
        // writes, so a caller's own contents of StudentRec are lost.
        CopyFamilyAddress(family, st.files.StudentRec);
        if (PutStudent(ctx, pos) == Flow::EndProgram)
            return false;
    }
    return true;
}

QList<PickListEntry> StudentPickList(const ProgramState& state) {
    QList<PickListEntry> out;
    const auto& file = state.files.StudentFile;
    // A file that is not open or cannot be read gives an empty list, without a message from here.
    if (!file)
        return out;
    const auto all = file->getAll();
    if (!all)
        return out;
    for (int i = 0; i < all->size(); ++i) {
        const StudentRecord& s = all->at(i);
        if (s.Name.startsWith(QLatin1Char(' ')) || s.Name.isEmpty() || s.FamilyNumber != 0)
            continue;
        PickListEntry e;
        // Padding puts the numbers in one column: "Lee, Ann" gets 12 blanks to reach 20
        // characters, then the three blanks and the number.
        e.text =
            legacy::padTo(s.Name, 20).left(20) + QStringLiteral("   ") + QString::number(s.Number);
        // Record positions count from 1, the list from 0.
        e.position = i + 1;
        e.number = s.Number;
        out.append(e);
    }
    // The whole line is compared, so among equal names the number decides, as text: 10 stands
    // before 9.
    std::stable_sort(out.begin(), out.end(), [](const PickListEntry& a, const PickListEntry& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return out;
}

} // namespace bv
