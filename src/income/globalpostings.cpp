/*
 * Posts one change to many accounts in a single run: a charge, a late fee, an adjustment, or the
 * zeroing of one day's charges. Each posting function hands a body to RunOverAccounts, which reads
 * both record files into lists, lets the body pick accounts and queue their new records and ledger
 * entries, and then commits the queue. The bodies work on copies of the listed records, and no
 * account is written before commit. A student with a family number gets no posting of their own;
 * such students help decide which families are picked and how often. The small functions around
 * the runs check typed answers and work out amounts and descriptions.
 */
#include "income/globalpostings.h"

#include "core/data/lookups.h"
#include "core/data/postingjournal.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/wholerecords.h"
#include "core/messagebox.h"
#include "core/values/legacy.h"
#include "income/charges.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <cmath>

namespace bv {

namespace {

bool TemporarilyDeleted(const StudentRecord& s) {
    return s.Codes.startsWith(QLatin1Char('t'));
}
// The mark is the second character of Flags; a shorter Flags gives an empty piece, which counts as
// not deleted.
bool TemporarilyDeleted(const FamilyRecord& f) {
    return f.Flags.mid(1, 1) == QLatin1String("1");
}
// Class slots are counted from 1 to 25, so element 0 of Classes is not looked at.
bool InClass(const StudentRecord& s, int classNumber) {
    for (int i = 1; i <= 25; ++i) {
        if (s.Classes[static_cast<std::size_t>(i)] == classNumber)
            return true;
    }
    return false;
}
// Counts slots where InClass only answers yes or no: a student with the same class in slots 2 and
// 5 gives 2.
int ClassSlots(const StudentRecord& s, int classNumber) {
    int n = 0;
    for (int i = 1; i <= 25; ++i)
        n += s.Classes[static_cast<std::size_t>(i)] == classNumber ? 1 : 0;
    return n;
}
// An empty status gives an empty letter, which PostToBoxes::selects has to handle.
QString StatusLetter(const QString& status) {
    return status.left(1);
}

// One run over the accounts: both files read once, every account written
// through one posting, ledger first and then the record. The ledger files'
// names are looked up in one listing of the folder.
class AccountRun {
public:
    AccountRun(AppContext& ctx, const QString& what) : ctx_(ctx), posting_(ctx, what) {
        // These are the balances and statuses of the accounts on show, which commit() assigns once
        // the posting has gone through.
        posting_.restoreOnUndo(ctx.state.student.StudentBalances);
        posting_.restoreOnUndo(ctx.state.student.StudentStatuses);
        posting_.restoreOnUndo(ctx.state.family.FamilyBalances);
        posting_.restoreOnUndo(ctx.state.family.FamilyStatuses);
        const QDir dir(ctx.state.folders.YearStudioFolder);
        // Hidden and system files are listed too, so a ledger with either attribute is still found
        // under the name it has on disk.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            names_.insert(name.toUpper(), name);
    }

    bool failed() const { return posting_.failed(); }

    // Every record of the open file; empty when it is not open. A file that
    // cannot be read fails the run.
    template <class R> std::optional<QList<R>> read(TypedRecordFile<R>* file) {
        // An empty list rather than a failure lets a run go on with the other kind of account
        // alone.
        if (!file)
            return QList<R>();
        auto all = file->getAll();
        if (!all) {
            posting_.fail(QStringLiteral("read"), file->path(), file->errorString());
            return std::nullopt;
        }
        return all;
    }
    bool readBoth() {
        ProgramState& st = ctx_.state;
        auto s = read(st.files.StudentFile.get());
        if (!s)
            return false;
        auto f = read(st.files.FamilyFile.get());
        if (!f)
            return false;
        // The lists keep the order of the files, and everywhere below the record position is the
        // list index plus 1.
        students = std::move(*s);
        families = std::move(*f);
        // QHash::insert replaces an earlier value, so walking from the end leaves the lowest
        // position for a number that occurs twice. Numbers of 0 or less are not indexed.
        for (int i = students.size() - 1; i >= 0; --i) {
            if (students[i].Number > 0)
                memberAt_.insert(students[i].Number, i + 1); // the first record of a number
        }
        return true;
    }

    // The student record of a member number; nullptr for a number with none.
    const StudentRecord* member(int number) const {
        // Positions start at 1, which leaves 0 free to mean that no record has this number. The
        // pointer returned points into students, so that list must stay unchanged while it is in
        // use.
        const int position = memberAt_.value(number, 0);
        return position > 0 ? &students[position - 1] : nullptr;
    }
    // Calls f for each of the six member slots that leads to a student record. Empty slots and
    // numbers without a record are passed over, and a number held in two slots is visited twice.
    template <class F> void forEachMember(const FamilyRecord& family, F f) const {
        for (int i = 1; i <= 6; ++i) {
            if (family.Members[static_cast<std::size_t>(i)] > 0) {
                if (const StudentRecord* s = member(family.Members[static_cast<std::size_t>(i)]))
                    f(*s);
            }
        }
    }

    // The name is built in upper case, which is also the key of names_. If the folder holds
    // fm12.dat, family 12 gets that spelling; if it holds no such file, the path ends in FM12.DAT.
    QString ledgerPath(bool family, int number) const {
        const QString name = (family ? QStringLiteral("FM") : QStringLiteral("ST")) +
                             QString::number(number) + QStringLiteral(".DAT");
        return QDir(ctx_.state.folders.YearStudioFolder).filePath(names_.value(name, name));
    }

    // One account's change, written when the run commits: entries appended
    // to its ledger or rewritten in place (number, entry), then its record.
    template <class R>
    void change(int position, const R& record, const QList<AccountLedgerEntry>& appended,
                const QList<std::pair<int, AccountLedgerEntry>>& rewritten = {}) {
        ProgramState& st = ctx_.state;
        // The record type alone decides which kind of account this is, so a caller cannot pass a
        // flag that disagrees with the record.
        constexpr bool family = std::is_same_v<R, FamilyRecord>;
        AccountWrite w;
        w.family = family;
        w.position = position;
        // The name and number are kept for the message about a damaged ledger, which is put
        // together after the body has finished with the record.
        w.name = FirstNameFirst(legacy::rtrim(record.Name));
        w.number = record.Number;
        w.record = record.encode();
        w.ledger = ledgerPath(family, record.Number);
        // The new entries are joined into one block of bytes, so commit() makes a single append
        // for each ledger however many entries there are.
        for (const AccountLedgerEntry& e : appended)
            w.appended += e.encode();
        for (const auto& [n, e] : rewritten)
            w.rewritten.append({n, e.encode()});
        writes_.push_back(std::move(w));
        // The branch has to be settled at compile time: the assignment for the other record type
        // would not compile. The copy is put aside here and reaches the program state only after a
        // successful commit.
        if constexpr (family) {
            if (position == st.family.CurrentFamilyRecord)
                posted_.family = record;
        } else {
            if (position == st.student.CurrentStudentRecord)
                posted_.student = record;
        }
    }
    // Queues the account like change() and touches no file. The result is true in every case; a
    // write that fails shows up in commit().
    template <class R>
    bool append(int position, const R& record, const QList<AccountLedgerEntry>& entries) {
        change(position, record, entries);
        return true;
    }

    // Every account goes out: the before-images of all of them reach the
    // journal first in one synced write (the records as one span of each
    // file where most are written, each ledger's length), then each account's
    // ledger and record, unsynced; the journal goes when all are on the disk.
    // The account shown in the record windows takes its new balances; the
    // buffers hold the last records.
    bool commit() {
        ProgramState& st = ctx_.state;
        RecordFile* studentFile = st.files.StudentFile.get();
        RecordFile* familyFile = st.files.FamilyFile.get();
        QList<int> studentPositions;
        QList<int> familyPositions;
        // This first pass only registers what is about to be overwritten or extended. It has to
        // cover the whole queue before the second pass writes anything, or an account late in the
        // queue would have no before-image when an early one fails.
        for (const AccountWrite& w : writes_) {
            (w.family ? familyPositions : studentPositions).append(w.position);
            posting_.keepFile(w.ledger);
            for (const auto& [n, bytes] : w.rewritten)
                posting_.keepRecord(w.ledger, AccountLedgerEntry::Length, n);
        }
        if (studentFile)
            posting_.keepRecords(studentFile->path(), StudentRecord::Length, studentPositions);
        if (familyFile)
            posting_.keepRecords(familyFile->path(), FamilyRecord::Length, familyPositions);
        for (const AccountWrite& w : writes_) {
            // Tells damagedLedgerNote which account is in hand. The pointer stays valid because
            // writes_ does not grow during this loop.
            writing_ = &w;
            // A result of 0 from the append counts as failure. An account with nothing to append,
            // as in a deletion, must skip the call.
            if (!w.appended.isEmpty() &&
                posting_.append(w.ledger, AccountLedgerEntry::Length, w.appended) == 0)
                return false;
            for (const auto& [n, bytes] : w.rewritten) {
                if (!posting_.put(w.ledger, AccountLedgerEntry::Length, n, bytes))
                    return false;
            }
            // The file pointer is set here: an account is queued only from a record that was read,
            // and read() gives no records for a file that is not open.
            if (!posting_.put(*(w.family ? familyFile : studentFile), w.position, w.record))
                return false;
            // Counted only after both the ledger and the record have been written, since the
            // failure note quotes this number.
            ++accounts_;
        }
        // From here on a failure belongs to no single account. Without the reset, the note could
        // look for damage in the last account's ledger.
        writing_ = nullptr;
        if (!posting_.commit())
            return false;
        // The shown balances change only after the posting has committed, so a failed run leaves
        // the windows in step with the files.
        if (posted_.student) {
            st.student.StudentBalances = posted_.student->Balances;
            st.student.StudentStatuses = posted_.student->Statuses;
        }
        if (posted_.family) {
            st.family.FamilyBalances = posted_.family->Balances;
            st.family.FamilyStatuses = posted_.family->Statuses;
        }
        if (!students.isEmpty())
            st.files.StudentRec = students.last();
        if (!families.isEmpty())
            st.files.FamilyRec = families.last();
        return true;
    }

    // Said with the file problem when the run fails: every account is as
    // before; a damaged ledger that stopped it is named with its way out.
    void sayWhatIsTakenBack(const QString& what) {
        // The text is built when the failure is reported, not now, because accounts_ and writing_
        // get their values during commit(). The lambda holds this, so the run must stay where it
        // is in memory after this call.
        posting_.setFailureNote([this, what] {
            return damagedLedgerNote() +
                   QStringLiteral("%1 has been taken back from all %2 accounts it had reached, "
                                  "so every account is as it was before.")
                       .arg(what)
                       .arg(accounts_);
        });
    }

    QList<StudentRecord> students;
    QList<FamilyRecord> families;

private:
    struct AccountWrite {
        bool family = false;
        int position = 0;
        QString name; // first name first
        int number = 0;
        QByteArray record;
        QString ledger;
        QByteArray appended;
        QList<std::pair<int, QByteArray>> rewritten;
    };

    // The account whose ledger the run could not write because it is
    // damaged, and the way out: the ledger window clears it.
    QString damagedLedgerNote() const {
        // The note is empty unless an account was being written and its ledger is refused as
        // damaged; the general sentence then stands alone.
        if (!writing_ ||
            !IsDamageRefusal(RecordFileRefusal(writing_->ledger, AccountLedgerEntry::Length)))
            return QString();
        const QString kind = writing_->family ? QStringLiteral("family") : QStringLiteral("student");
        // The marker %2 occurs twice and takes the kind in both places, so the window named is the
        // one for that kind of account.
        return QStringLiteral("The charges ledger of %1 (%2 %3) is damaged, so nothing can be "
                              "written to it.  The way out is in that account's ledger (the "
                              "Ledger button of the %2 window, or Ctrl+L there): write down the "
                              "charges you can read there and choose Delete All Charges, which "
                              "clears the ledger; then enter those charges again and start this "
                              "posting again.")
                   .arg(writing_->name, kind)
                   .arg(writing_->number) +
               CrLf + CrLf;
    }

    AppContext& ctx_;
    Posting posting_;
    // The queue, in the order the body picked the accounts; commit() writes in the same order.
    std::vector<AccountWrite> writes_;
    const AccountWrite* writing_ = nullptr; // the account being written
    QHash<QString, QString> names_; // upper case -> as on disk
    QHash<int, int> memberAt_;      // student number -> record position
    int accounts_ = 0;
    // New records of the accounts now on show, if the run changes them; both stay empty otherwise.
    struct {
        std::optional<StudentRecord> student;
        std::optional<FamilyRecord> family;
    } posted_;
};

// Builds one ledger row dated with the program's income date. The sign of the amount is kept:
// charges come in positive and adjustments negative, matching the change to the balance. The
// description is brought to 16 characters by padTo.
AccountLedgerEntry Entry(const ProgramState& st, int category, Currency amount,
                         const QString& description) {
    AccountLedgerEntry e;
    e.EntryDate = legacy::toDayNumber(st.incomeDate());
    e.Category = static_cast<int16_t>(category);
    e.Amount = amount;
    e.Description = legacy::padTo(description, 16);
    return e;
}

// One line of the clipboard list: name, tab, amount with two decimals.
QString ListLine(const QString& name, Currency amount) {
    return legacy::rtrim(name) + QLatin1Char('\t') + amount.roundToCentsEven().toFixed2() + CrLf;
}

// Does nothing when the program runs without a clipboard service, so a charge can still be posted.
void PutOnClipboard(AppContext& ctx, const QString& text) {
    if (ctx.services.clipboard)
        ctx.services.clipboard->setText(text);
}

// A run: both files read, body posts (counting what it posts), the journal
// goes. A failure leaves every account as it was; the count is then 0.
template <class Body>
GlobalRunResult RunOverAccounts(AppContext& ctx, const QString& name, const QString& what,
                                Body body) {
    GlobalRunResult out;
    AccountRun run(ctx, name);
    run.sayWhatIsTakenBack(what);
    // The order matters: the body needs the lists that readBoth fills, and commit needs the queue
    // the body builds. If either of the first two fails, the chain stops before any account is
    // written. The fresh result drops whatever the body had already counted.
    if (!run.readBoth() || !body(run, out.count) || !run.commit())
        return GlobalRunResult{};
    out.ok = true;
    return out;
}

// Spaces and case are ignored, but the whole text must match: " t " is tuition, "T5" is not.
bool IsTuition(const QString& kind) {
    return kind.trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}
bool IsVariable(const QString& kind) {
    return kind.trimmed().compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
}

} // namespace

// --- global charges ----------------------------------------------------------------------------

bool PostToBoxes::selects(const QString& status) const {
    // The place of a letter in this string is its index in statuses: V is 0, P is 1, + is 2, Z is
    // 3 and - is 4. Changing the order here would make the boxes select the wrong accounts.
    static const QString letters = QStringLiteral("VP+Z-");
    const QString s = StatusLetter(status);
    // Needed because indexOf finds an empty string at 0, which would treat a blank status as V.
    if (s.isEmpty())
        return false;
    const int i = letters.indexOf(s);
    return i >= 0 && statuses[static_cast<std::size_t>(i)];
}

// The kind decides where the amount comes from: T takes the tuition of the record being charged, V
// takes the amount given with the charge, and a kind that is neither is read as a fixed amount
// from its leading number. The result can be zero or less, and the posting loops skip such
// accounts.
Currency GlobalChargeAmount(const GlobalCharge& charge, Currency tuition) {
    if (IsTuition(charge.kind))
        return tuition;
    if (IsVariable(charge.kind))
        return charge.amount;
    return Currency::fromLeadingNumber(charge.kind);
}

// The time is taken when the header is built, which is before the run starts, so it marks the
// start of the posting.
QString GlobalChargeListHeader(AppContext& ctx, const QString& categoryName) {
    const QDateTime now = ctx.clock().now();
    return QStringLiteral("Charges Posted to ") + categoryName.trimmed() + QStringLiteral(" on ") +
           now.date().toString(QStringLiteral("M/d/yyyy")) + QLatin1Char(' ') +
           legacy::formatDateTime(now, QStringLiteral("h:mm:ss AM/PM")) +
           QStringLiteral("\n\r \n\r");
}

namespace {

QString RunName(const GlobalCharge& c) {
    return QStringLiteral("a global charge to category %1 %2")
        .arg(c.category)
        .arg(c.categoryName.trimmed());
}

// The charge posted count times to a record: balance, status, entries, list lines.
template <class R>
QList<AccountLedgerEntry> Charge(const ProgramState& st, R& record, const GlobalCharge& c,
                                 Currency amount, int count, bool tuitionPaid, QString& list) {
    // Changes the caller's record and returns the matching ledger entries. With a balance of
    // 10.00, an amount of 25.00 and a count of 2, the balance becomes 60.00 and there are two
    // entries of 25.00.
    QList<AccountLedgerEntry> entries;
    for (int i = 0; i < count; ++i) {
        record.Balances[c.category] += amount;
        record.Statuses[c.category] = QStringLiteral("+");
        // A credit that exactly covers tuition counts as paid: a balance of -50.00 charged 50.00
        // ends at zero with status P. Callers that pass false for tuitionPaid, as the family loops
        // do, leave + even at zero.
        if (tuitionPaid && IsTuition(c.kind) && record.Balances[c.category].isZero())
            record.Statuses[c.category] = QStringLiteral("P");
        // One entry and one list line for each posting, not one total, so the ledger shows how
        // often the charge was made.
        entries.append(Entry(st, c.category, amount, c.description));
        list += ListLine(record.Name, amount);
    }
    return entries;
}

} // namespace

namespace {

// A global charge's run: the clipboard emptied first and given the list of
// postings once at the end.
template <class Body> GlobalRunResult RunCharge(AppContext& ctx, const GlobalCharge& c, Body body) {
    QString list = GlobalChargeListHeader(ctx, c.categoryName);
    // Emptied before the run so that a failed posting cannot leave an older list behind that looks
    // like its result.
    PutOnClipboard(ctx, QString());
    const GlobalRunResult out =
        RunOverAccounts(ctx, RunName(c), QStringLiteral("The global charge"),
                        [&](AccountRun& run, int& count) { return body(run, list, count); });
    if (out.ok)
        PutOnClipboard(ctx, list);
    return out;
}

} // namespace

// Charges students without a family first and then families, each only if its box is ticked. An
// account must pass the class or code test, the status boxes and a positive amount; one that fails
// is passed over without stopping the run.
GlobalRunResult PostGlobalCharge(AppContext& ctx, const GlobalCharge& c) {
    const ProgramState& st = ctx.state;
    return RunCharge(ctx, c, [&](AccountRun& run, QString& list, int& count) {
        if (c.boxes.students) {
            for (int pos = 1; pos <= run.students.size(); ++pos) {
                // A copy, so the list keeps the record as it was read; the family loop below looks
                // up members in that same list.
                StudentRecord s = run.students[pos - 1];
                // A student with a family number is billed through the family account, so charging
                // here as well would bill twice.
                if (TemporarilyDeleted(s) || s.FamilyNumber != 0)
                    continue;
                if (c.mode == GlobalChargeMode::Class && !InClass(s, c.classNumber))
                    continue;
                // Only the first four characters of Codes are searched; text further along does
                // not select a student.
                if (c.mode == GlobalChargeMode::Code && !s.Codes.left(4).contains(c.code))
                    continue;
                if (!c.boxes.selects(s.Statuses[c.category]))
                    continue;
                const Currency amount = GlobalChargeAmount(c, s.Tuition);
                if (amount <= Currency())
                    continue;
                // Charge changes s while the arguments are being evaluated, and append sees the
                // new balances because it takes the record by reference. Taking it by value could
                // copy the record before the charge.
                if (!run.append(pos, s, Charge(st, s, c, amount, 1, true, list)))
                    return false;
                count += 1;
            }
        }
        if (!c.boxes.families)
            return true;
        for (int pos = 1; pos <= run.families.size(); ++pos) {
            FamilyRecord f = run.families[pos - 1];
            if (TemporarilyDeleted(f))
                continue;
            int postings = 1;
            if (c.mode == GlobalChargeMode::Class) {
                // Class slots are added up over all members: one member with the class in two
                // slots and another with it in one give 3 postings, or 1 with familyPostOnce.
                int classSlots = 0;
                run.forEachMember(
                    f, [&](const StudentRecord& m) { classSlots += ClassSlots(m, c.classNumber); });
                if (classSlots == 0)
                    continue;
                postings = c.familyPostOnce ? 1 : classSlots;
            } else if (c.mode == GlobalChargeMode::Code) {
                // In code mode one matching member is enough and further matches add nothing, so
                // the family is charged once.
                bool found = false;
                run.forEachMember(f, [&](const StudentRecord& m) {
                    found = found || m.Codes.left(4).contains(c.code);
                });
                if (!found)
                    continue;
            }
            if (!c.boxes.selects(f.Statuses[c.category]))
                continue;
            const Currency amount = GlobalChargeAmount(c, f.Tuition);
            if (amount <= Currency())
                continue;
            if (!run.append(pos, f, Charge(st, f, c, amount, postings, false, list)))
                return false;
            // The count is of postings, not accounts, so a family charged three times adds 3.
            count += postings;
        }
        return true;
    });
}

// Charges family accounts only, and of the boxes it uses just the status letters. A family with
// three picked members and an amount of 5.00 gets three entries, 15.00 more on its balance and 3
// on the count.
GlobalRunResult PostChargePerMember(AppContext& ctx, const GlobalCharge& c) {
    const ProgramState& st = ctx.state;
    return RunCharge(ctx, c, [&](AccountRun& run, QString& list, int& count) {
        for (int pos = 1; pos <= run.families.size(); ++pos) {
            FamilyRecord f = run.families[pos - 1];
            if (TemporarilyDeleted(f) || !c.boxes.selects(f.Statuses[c.category]))
                continue;
            // Once for each member the class or code picks.
            int members = 0;
            // In class mode a member counts once even with the class in several slots, unlike the
            // slot count in PostGlobalCharge. Outside class and code mode, each member with a
            // record counts.
            run.forEachMember(f, [&](const StudentRecord& m) {
                if (c.mode == GlobalChargeMode::Class)
                    members += InClass(m, c.classNumber) ? 1 : 0;
                else if (c.mode == GlobalChargeMode::Code)
                    members += m.Codes.left(4).contains(c.code) ? 1 : 0;
                else
                    ++members;
            });
            const Currency amount = GlobalChargeAmount(c, f.Tuition);
            if (members == 0 || amount <= Currency())
                continue;
            if (!run.append(pos, f, Charge(st, f, c, amount, members, false, list)))
                return false;
            count += members;
        }
        return true;
    });
}

// --- the late fee
// ---------------------------------------------------------------------------------

std::optional<LateFee> FindLateFee(const IncomeCategories& categories) {
    // Each match replaces the one before, so the highest-numbered category with LATE FEE in its
    // name wins. The match is case-sensitive, and no match gives an empty result.
    std::optional<LateFee> out;
    for (int n = 1; n <= IncomeCategories::Count; ++n) {
        const QString& name = categories.names[static_cast<std::size_t>(n)];
        if (!name.contains(QLatin1String("LATE FEE")))
            continue;
        LateFee fee;
        fee.category = n;
        // A percent sign anywhere in the category name makes the number in its kind a percentage
        // of the amount due instead of a flat fee.
        fee.percent = name.contains(QLatin1Char('%'));
        fee.value = Currency::fromLeadingNumber(categories.kinds[static_cast<std::size_t>(n)]);
        out = fee;
    }
    return out;
}

QString LateFeeText(const LateFee& fee) {
    QString text = legacy::formatNumber(fee.value, QStringLiteral("##0.00"));
    if (fee.percent)
        text += QStringLiteral("% of the amount due");
    return text;
}

// A flat fee ignores the amount due. For a percentage of 1.5 the rate is 0.0150, and 80.00 due
// gives a fee of 1.20.
Currency LateFeeOn(const LateFee& fee, Currency due) {
    if (!fee.percent)
        return fee.value;
    const Currency rate = fee.value.mulDiv(1, 100); // kept to four decimals
    // The rate goes in as its raw integer and Scale takes the factor out again, so cents are
    // rounded once, at the end.
    return RoundToCents(due.mulDiv(rate.raw(), Currency::Scale));
}

// Skips the first two characters of the list line and takes the next ten: "12Costume fee" becomes
// "(Costume fe)". With the brackets that is at most 12 characters, which fits the 16 of a ledger
// description.
QString LateFeeDescription(const QString& listLine) {
    return QStringLiteral("(") + listLine.mid(2, 10).trimmed() + QStringLiteral(")");
}

GlobalRunResult PostLateFee(AppContext& ctx, const LateFee& fee, int lateCategory,
                            const QString& lateCategoryLine, bool skipOwing) {
    const ProgramState& st = ctx.state;
    return RunOverAccounts(
        ctx, QStringLiteral("a late fee for category %1").arg(lateCategory),
        QStringLiteral("The late fee"), [&](AccountRun& run, int& count) {
            const QString description = LateFeeDescription(lateCategoryLine);
            // Two categories are in play: lateCategory is the one that is overdue, lf the one the
            // fee is charged to.
            const int lf = fee.category;
            // Serves both record types. Returning true means go on with the next account, whether
            // or not this one was charged; false ends the run.
            auto post = [&](auto& record, int pos) {
                const Currency due = record.Balances[lateCategory];
                const Currency owing = record.Balances[lf];
                // Passed over are accounts with nothing due, accounts with a credit in the late
                // fee category, and, if skipOwing is set, those that still owe an earlier late
                // fee. Without skipOwing the new fee is added to the old one.
                if (due <= Currency() || owing < Currency() || (owing > Currency() && skipOwing))
                    return true;
                const Currency amount = LateFeeOn(fee, due);
                record.Balances[lf] += amount;
                record.Statuses[lf] = QStringLiteral("+");
                if (!run.append(pos, record, {Entry(st, lf, amount, description)}))
                    return false;
                ++count;
                return true;
            };
            for (int pos = 1; pos <= run.students.size(); ++pos) {
                StudentRecord s = run.students[pos - 1];
                if (s.FamilyNumber == 0 && !post(s, pos))
                    return false;
            }
            for (int pos = 1; pos <= run.families.size(); ++pos) {
                FamilyRecord f = run.families[pos - 1];
                if (!post(f, pos))
                    return false;
            }
            return true;
        });
}

// --- taking back a global charge -------------------------------------------------------------

QString GlobalChargeDateProblem(const QString& text) {
    // The length is tested first, so a date typed without leading zeros, such as 1/2/2024 with its
    // 8 characters, is refused. An empty result means the date is accepted.
    if (text.size() != 10)
        return QStringLiteral("You did not enter a correct date.");
    if (!legacy::isDate(text))
        return QStringLiteral("You did not enter a correct date format.");
    return QString();
}

QString GlobalChargeCategoryProblem(const QString& text, const IncomeCategories& categories,
                                    int* category) {
    // Fractions are rounded half to even before the range test: 2.5 becomes category 2 and 3.5
    // becomes 4, while 0.5 becomes 0 and is refused.
    const int64_t n = legacy::roundHalfEven(legacy::Val(text));
    if (n < 1 || n > IncomeCategories::Count)
        return QStringLiteral("Category numbers are between 1 and 20.");
    // Dashes in the name mark a category that cannot be chosen. The range test must come first,
    // since n is used as an index here.
    if (categories.names[static_cast<std::size_t>(n)].contains(QLatin1String("---")))
        return QStringLiteral("That is not a valid category.");
    // Written only when the answer is accepted, so the caller's value survives a refusal. The
    // caller may pass null to check the text alone.
    if (category)
        *category = static_cast<int>(n);
    return QString();
}

// Finds charges by date and category in each ledger, whatever their description or amount, and
// takes them off the balance. The count is of accounts changed, not entries.
GlobalRunResult DeleteGlobalCharge(AppContext& ctx, const QDate& date, int category,
                                   LedgerAccounts accounts,
                                   const std::function<void(int, int)>& progress) {
    const QString name = QStringLiteral("the deletion of the charges of %1 in category %2")
                             .arg(date.toString(QStringLiteral("M/d/yyyy")))
                             .arg(category);
    return RunOverAccounts(
        ctx, name, QStringLiteral("The deletion"), [&](AccountRun& run, int& count) {
            const bool students = accounts != LedgerAccounts::Families;
            const bool families = accounts != LedgerAccounts::Students;
            // Covers every record of the chosen kinds, including students who will be skipped, so
            // that the last progress call reaches the total.
            const int total = (students ? int(run.students.size()) : 0) +
                              (families ? int(run.families.size()) : 0);
            // Entry dates its rows with the same conversion, which is why the two day numbers can
            // be compared with == below.
            const double day = legacy::toDayNumber(date);
            int place = 0;
            auto look = [&](auto& record, int pos) {
                constexpr bool family =
                    std::is_same_v<std::decay_t<decltype(record)>, FamilyRecord>;
                if (progress)
                    progress(++place, total);
                // An account that owes nothing in the category is left alone, and its ledger is
                // not read.
                if (record.Balances[category] <= Currency())
                    return true;
                const QString path = run.ledgerPath(family, record.Number);
                const QList<QByteArray> all = RecordFile::readAll(path, AccountLedgerEntry::Length);
                QList<int> found;
                for (int n = 1; n <= all.size(); ++n) {
                    AccountLedgerEntry e = AccountLedgerEntry::decode(all[n - 1]);
                    if (e.Category == category && e.EntryDate == day) {
                        // With a balance of 75.00 and two matching entries of 25.00, the balance
                        // ends at 25.00 and found holds both entry numbers.
                        record.Balances[category] -= e.Amount;
                        found.append(n);
                    }
                }
                if (found.isEmpty())
                    return true;
                // Set once, after the last matching entry has come off, so the status fits the
                // final balance.
                record.Statuses[category] = StatusAfterCharge(record.Balances[category]);
                QList<std::pair<int, AccountLedgerEntry>> rewritten;
                // The rows stay in the ledger with their date and category but with a zero amount.
                // Removing them would shift the numbers of the entries after them, and those
                // numbers say where each rewrite goes.
                for (int n : found) {
                    AccountLedgerEntry e = AccountLedgerEntry::decode(all[n - 1]);
                    e.Amount = Currency();
                    e.Description = legacy::padTo(QStringLiteral("Posting Error"), 16);
                    rewritten.append({n, e});
                }
                run.change(pos, record, {}, rewritten);
                count += 1;
                return true;
            };
            if (students) {
                for (int pos = 1; pos <= run.students.size(); ++pos) {
                    StudentRecord s = run.students[pos - 1];
                    if (s.FamilyNumber != 0) {
                        // A skipped student still moves the progress on, as it is part of the
                        // total.
                        if (progress)
                            progress(++place, total);
                        continue;
                    }
                    if (!look(s, pos))
                        return false;
                }
            }
            if (families) {
                for (int pos = 1; pos <= run.families.size(); ++pos) {
                    FamilyRecord f = run.families[pos - 1];
                    if (!look(f, pos))
                        return false;
                }
            }
            return true;
        });
}

// --- global adjustments --------------------------------------------------------------------------

std::optional<Currency> AdjustmentAmount(const QString& answer) {
    // Empty, unreadable and out-of-range answers all give no amount. Text that cannot be parsed
    // becomes zero and so falls below the lower limit; 1.00 and 9000.00 are themselves accepted.
    if (answer.isEmpty())
        return std::nullopt;
    const Currency amount = Currency::parseAmount(answer).value_or(Currency());
    if (amount < Currency::fromUnits(1) || amount > Currency::fromUnits(9000))
        return std::nullopt;
    return amount;
}

QString AdjustmentDescription(const QString& reason) {
    return QStringLiteral("Adj ") + reason.left(AdjustmentReasonLength);
}

// Lowers what is owed in one category by the same amount on each chosen account. Only accounts
// with a positive balance there are chosen, but the amount is not cut to the balance: 30.00 owed
// less 50.00 leaves -20.00.
GlobalRunResult PostGlobalAdjustment(AppContext& ctx, AdjustOperation operation, int classNumber,
                                     int category, Currency amount, const QString& reason) {
    const ProgramState& st = ctx.state;
    return RunOverAccounts(
        ctx, QStringLiteral("a global adjustment of category %1").arg(category),
        QStringLiteral("The global adjustment"), [&](AccountRun& run, int& count) {
            const QString description = AdjustmentDescription(reason);
            auto adjust = [&](auto& record, int pos) {
                record.Balances[category] -= amount;
                record.Statuses[category] = StatusAfterCharge(record.Balances[category]);
                // The entry carries the negative amount, so the ledger row shows the same change
                // as the balance.
                if (!run.append(pos, record, {Entry(st, category, -amount, description)}))
                    return false;
                ++count;
                return true;
            };
            const bool inClass = operation == AdjustOperation::StudentsInClass ||
                                 operation == AdjustOperation::FamiliesInClass;
            if (operation == AdjustOperation::Students ||
                operation == AdjustOperation::StudentsInClass) {
                for (int pos = 1; pos <= run.students.size(); ++pos) {
                    StudentRecord s = run.students[pos - 1];
                    // The class is tested only for the operation that asks for it; otherwise
                    // classNumber has no effect.
                    if (s.FamilyNumber != 0 || TemporarilyDeleted(s) ||
                        s.Balances[category] <= Currency() || (inClass && !InClass(s, classNumber)))
                        continue;
                    if (!adjust(s, pos))
                        return false;
                }
            } else {
                for (int pos = 1; pos <= run.families.size(); ++pos) {
                    FamilyRecord f = run.families[pos - 1];
                    if (f.Balances[category] <= Currency())
                        continue;
                    if (inClass) {
                        // One member in the class is enough, and the family is adjusted once
                        // however many members attend.
                        bool found = false;
                        run.forEachMember(f, [&](const StudentRecord& m) {
                            found = found || InClass(m, classNumber);
                        });
                        if (!found)
                            continue;
                    }
                    if (!adjust(f, pos))
                        return false;
                }
            }
            return true;
        });
}

// --- shared
// ------------------------------------------------------------------------------------------

int ClassNumberAnswer(const QString& answer, int classCount) {
    // Gives 0 for an answer that names no class. With 12 classes, 12.5 rounds to the even 12 and
    // is accepted, while 13 gives 0.
    const int64_t n = legacy::roundHalfEven(legacy::Val(answer));
    return n >= 1 && n <= classCount ? static_cast<int>(n) : 0;
}

} // namespace bv
