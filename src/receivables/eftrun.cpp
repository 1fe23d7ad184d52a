/*
 * Pays whole balances from EFT accounts and prints the reports on a run and on a day. PostEftRun
 * checks the account file, lets AccountsThatMayPay find who may owe something, has BeginAutoPayRun
 * keep what the run may change, and then walks the entries. For an account that owes, EftRun::post
 * writes transactions, record and bank lines under one posting. AutoPayRecords carries the number
 * lists' state and the records from the check to the walk, which saves reading them twice.
 * ReadEftDayLog and PrintEftDayReport work apart from this, from the day's log.
 */
#include "receivables/eftrun.h"

#include "core/data/familylookup.h"
#include "core/data/lookups.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/data/transactionfile.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "income/eft.h"
#include "income/payments.h"
#include "income/transactions.h"
#include "receivables/restorepoint.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <type_traits>
#include <unistd.h>
#include <utility>

namespace bv {

namespace {

using legacy::blanks;

QString longDate(const QDate& day) {
    return legacy::formatDate(day, QStringLiteral("dddd, mmmm d, yyyy"));
}

// The run's categories an account owes a balance in, with the balance; a
// family's only where its status is "+".
template <class R>
std::vector<std::pair<int, Currency>> EftBalancesDue(const EftRunSpec& spec, const R& record,
                                                     bool family) {
    // Follows the order of spec.categories, which becomes the order of the transactions. Zero
    // balances and credits are left out, and an empty result means that the account pays nothing.
    std::vector<std::pair<int, Currency>> due;
    for (int c : spec.categories) {
        const Currency balance = record.Balances[c];
        // A student's status isn't looked at. A family with 50.00 in a category at status "P" owes
        // nothing here; at "+" the 50.00 is due.
        if (balance > Currency() && (!family || record.Statuses[c] == QLatin1String("+")))
            due.emplace_back(c, balance);
    }
    return due;
}

// Posts the accounts of one run and adds them up in the result. It keeps references to the run,
// spec, files and result, and how_ points at the category file inside spec, so all of these have
// to outlive it.
class EftRun {
public:
    EftRun(AppContext& ctx, PostingRun& run, const EftRunSpec& spec, const QDate& day,
           const EftDayFiles& files, EftRunResult& result)
        : ctx_(ctx), run_(run), spec_(spec), day_(day), files_(files), result_(result),
          how_{QStringLiteral("Auto EFT"), Eft, &spec.categoryFile, spec.apportion,
               TransFilePath(ctx.state)} {}

    // One account whole or not at all; false stops the run.
    template <class R>
    bool post(const EftAccount& entry, TypedRecordFile<R>& file, int position, const R& found,
              bool family, const std::function<std::vector<int>()>& classes) {
        // Worked out from the record as it is now, not taken over from the earlier check. An
        // account listed twice therefore pays once: the second time its balances are already zero
        // and nothing is due.
        const std::vector<std::pair<int, Currency>> due = EftBalancesDue(spec_, found, family);
        if (due.empty())
            return true;
        R record = found; // copied only for an account that pays

        const int number = record.Number;
        Posting posting(run_, QStringLiteral("the EFT payment of %1 (%2 %3)")
                                  .arg(FirstNameFirst(legacy::rtrim(record.Name)),
                                       family ? QStringLiteral("family") : QStringLiteral("student"))
                                  .arg(number));
        // The text is made when it is asked for. Until this account is committed, result_.count
        // covers only the accounts before it.
        posting.setFailureNote(
            [this] { return RunStoppedNote(QStringLiteral("EFT"), result_.count); });
        // The old record has to be kept before anything is written for this account.
        posting.keepRecord(file, position);
        std::vector<int> paid;
        for (const auto& [c, balance] : due)
            paid.push_back(c);
        // A family goes into the transactions under its negative number, and PayWholeBalances
        // takes the sign as its test for a family. It changes balances and statuses in this copy
        // of the record only, so the put below is needed to save them.
        const std::optional<Currency> accountTotal =
            PayWholeBalances(ctx_, posting, how_, family ? -number : number, record.Balances,
                             record.Statuses, paid, classes);
        if (!accountTotal || !posting.put(file, position, record.encode()))
            return false;
        EftTransfer transfer;
        transfer.amount = *accountTotal;
        transfer.accountName = record.Name;
        transfer.achDescription = spec_.label;
        transfer.logDescription = spec_.label;
        // The bank lines belong to the same posting as the transactions and the record, so commit
        // comes last and covers them all. The returns before it leave the posting uncommitted.
        if (!AppendEftLines(ctx_, posting, entry, transfer, day_, files_) || !posting.commit())
            return false;
        // Reached only after a commit, which keeps the report, the total and the count in step.
        // The holder starts at character 33, the reference at 65 and the amount field at 73, to
        // match the heading in PrintEftRunReport.
        result_.reportLines << legacy::padTo(record.Name, 30) + QStringLiteral("  ") +
                                   legacy::padTo(entry.HolderName, 40).left(30) +
                                   QStringLiteral("  ") + legacy::padTo(entry.AccountReference, 6) +
                                   QStringLiteral("  ") +
                                   legacy::formatNumber(*accountTotal, QStringLiteral("##,##0.00"))
                                       .rightJustified(8);
        result_.total += *accountTotal;
        ++result_.count;
        return true;
    }

private:
    AppContext& ctx_;
    PostingRun& run_;
    const EftRunSpec& spec_;
    QDate day_;
    const EftDayFiles& files_;
    EftRunResult& result_;
    const AutoPayment how_;
};

// The positions of the accounts a walk reaches in the student and family files.
struct AccountPositions {
    QList<int> students;
    QList<int> families;
};

// The number lists are read afresh first unless numbersRead (a whole read of
// both files: once a run).
AccountPositions PositionsOf(ProgramState& st, const std::vector<AutoPayAccount>& accounts,
                             bool numbersRead) {
    if (!numbersRead) {
        LoadStudentNumbers(st);
        BuildFamilyNumbers(st);
    }
    AccountPositions out;
    for (const AutoPayAccount& a : accounts) {
        // Numbers below 1 get no entry, but a number that isn't on file still takes its place,
        // with a position below 1. AccountsThatMayPay counts through the lists and relies on this:
        // student numbers 12, 0 and 15 give two entries, for 12 and 15.
        if (a.number < 1)
            continue;
        if (a.family)
            out.families.append(
                PositionOfNumber(st.files.FamilyNumbers, st.files.FamilyCount, a.number));
        else
            out.students.append(StudentPosition(st, a.number));
    }
    return out;
}

// The records a walk reaches, read ahead with one read for each run of
// positions a few records apart at most (the records between are read and
// dropped: cheaper than a read each). A record is handed out once: met
// again, it is read afresh, as the run may have written it.
class HeldRecords {
public:
    // Sorts the wanted positions, drops duplicates and those below 1, and reads ahead. Whatever
    // can't be read ahead is just not held, and take fetches it later, so no error is reported
    // from here.
    HeldRecords(RecordFile* file, QList<int> positions) : file_(file) {
        if (!file_)
            return;
        const int length = file_->recordLength();
        positions.removeIf([](int n) { return n < 1; });
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        // Read from the file the run holds open (through the gate), never
        // from what its name may have turned into since: a closed one is read
        // record by record, through its own opening.
        const int fd = file_->handle();
        if (positions.isEmpty() || fd < 0)
            return;
        held_.reserve(positions.size());
        qsizetype first = 0;
        for (qsizetype i = 1; i <= positions.size(); ++i) {
            // Still the same stretch. Positions 3, 5 and 20 give two reads, one of records 3 to 5
            // and one of record 20. i goes one past the end so that the last stretch is read too.
            if (i < positions.size() && positions[i] - positions[i - 1] <= MaxGap)
                continue;
            const int from = positions[first];
            const int count = positions[i - 1] - from + 1;
            const qsizetype last = i;
            // first moves on to the next stretch before the read, so that leaving early below
            // can't make the next stretch start too soon.
            const qsizetype begin = std::exchange(first, i);
            QByteArray bytes(qsizetype(count) * length, Qt::Uninitialized);
            // pread doesn't move the file's own position, so other reads and writes through the
            // same handle go on undisturbed. Records count from 1: with a length of 100, record 3
            // starts at byte 200.
            const ssize_t got = ::pread(fd, bytes.data(), size_t(bytes.size()),
                                        off_t(from - 1) * length);
            if (got < 0)
                continue; // read one by one
            // A read near the end of the file may stop inside a record, and only whole records are
            // used: with a length of 100, 250 bytes are cut to 200.
            bytes.truncate(got / length * length);
            // Records that show the file is not whole are not handed out: its
            // own read refuses them, and says so.
            if (!RecordBytesRefusal(file_->path(), bytes, length, from).isEmpty())
                continue;
            for (qsizetype k = begin; k < last; ++k) {
                const qsizetype at = qsizetype(positions[k] - from) * length;
                // A record past the end of what was read is not held, and its own read decides
                // what to say about it.
                if (at + length <= bytes.size())
                    held_.insert(positions[k], bytes.mid(at, length));
            }
        }
    }
    // The record at position: held, or read now.
    std::optional<QByteArray> take(int position) {
        const auto it = held_.find(position);
        if (it == held_.end())
            return file_->read(position);
        QByteArray bytes = std::move(*it);
        held_.erase(it);
        return bytes;
    }

private:
    // The largest step between two wanted positions that still share a read, so at most seven
    // unwanted records lie between them.
    static constexpr int MaxGap = 8;
    RecordFile* file_;
    QHash<int, QByteArray> held_;
};

} // namespace

// PayWholeBalances dates transactions by the income date, which may not be today. The text then
// names both days and gets a second line about the day file; otherwise one line is enough.
QStringList RunDateLines(const QString& kind, const QString& dayFile, const QDate& incomeDate,
                         const QDate& today) {
    const QString first =
        QStringLiteral("The date of the ") + kind + QStringLiteral(" Transactions will be ");
    if (incomeDate == today)
        return {first + QStringLiteral("today, ") + longDate(today) + QStringLiteral(".")};
    return {first + QStringLiteral("the Income Date, ") + longDate(incomeDate) +
                QStringLiteral(", not today (") + longDate(today) + QStringLiteral(")."),
            QStringLiteral("The ") + dayFile + QStringLiteral(" will be dated today.")};
}

// Whatever isn't T or V, a blank included, counts as F, so callers have to test for those two
// only. The category must be a valid index of kinds.
QString EftCategoryKind(const IncomeCategories& categories, int category) {
    const QString kind = categories.kinds[category].trimmed();
    if (kind == QLatin1String("T") || kind == QLatin1String("V"))
        return kind;
    return QStringLiteral("F");
}

// Element 0 is copied along with the class slots, so the layout matches that of FamilyClassesOf:
// element 0 first, classes after it.
std::vector<int> StudentClassesOf(const StudentRecord& student) {
    return std::vector<int>(student.Classes.begin(), student.Classes.end());
}

// Gathers the classes of up to five members. Element 0 is the sum of the members' own element 0,
// and the classes follow without empty slots. If one member has 1 and class 7, and another has 2
// and classes 9 and 7, the result is 3, 7, 9, 7: a shared class is listed twice. Members who
// aren't on file or can't be read are left out without a message.
std::vector<int> FamilyClassesOf(AppContext& ctx, const FamilyRecord& family) {
    ProgramState& st = ctx.state;
    std::vector<int> classes{0};
    for (int k = 1; k <= 5; ++k) {
        const int member = family.Members[k];
        const int position = member > 0 ? StudentPosition(st, member) : 0;
        if (position == 0)
            continue;
        const auto student = st.files.StudentFile->get(position);
        if (!student)
            continue;
        classes[0] += student->Classes[0];
        for (int slot = 1; slot <= 25; ++slot)
            if (student->Classes[slot] > 0)
                classes.push_back(student->Classes[slot]);
    }
    return classes;
}

// Writes one transaction for each category and clears its balance in the caller's arrays; saving
// the record is left to the caller, under the same posting. After a nullopt some balances may
// already be cleared, so the arrays must not be saved then.
std::optional<Currency> PayWholeBalances(AppContext& ctx, Posting& posting, const AutoPayment& how,
                                         int accountRef, std::array<Currency, 21>& balances,
                                         std::array<QString, 21>& statuses,
                                         const std::vector<int>& categories,
                                         const std::function<std::vector<int>()>& classesOf) {
    Currency total;
    // Asked for at the first category that needs it and then reused, since for a family it means
    // reading the members' records.
    std::optional<std::vector<int>> classes;
    for (int c : categories) {
        const Currency paid = balances[c];
        const QString kind = EftCategoryKind(*how.categories, c);
        TransactionRecord t;
        t.TransDate = legacy::toDayNumber(ctx.state.incomeDate());
        t.AccountRef = static_cast<int16_t>(accountRef);
        t.Reference = legacy::padTo(how.reference, 16);
        t.TotalPaid = paid;
        t.Category = static_cast<int16_t>(c);
        // The rate belongs to the category. TotalPaid keeps the whole balance, while Amount and
        // Tax hold its two shares.
        const TaxSplit split = SplitTax(paid, RateText(how.categories->rates[c]));
        t.Amount = split.amount;
        t.Tax = split.tax;
        t.Memo = blanks(12);
        t.Method = how.method;
        // Only kind T is spread over classes, and only when the run asks for it. This has to
        // happen before the transaction is appended, as it works on t.
        if (kind == QLatin1String("T") && how.apportion) {
            if (!classes)
                classes = classesOf();
            ApportionOverClasses(t, accountRef < 0, *classes, paid);
        }
        // 0 means that the transaction wasn't written. The balance of this category then stays as
        // it was.
        if (AppendTransaction(ctx, posting, t, how.transFile) == 0)
            return std::nullopt;
        balances[c] = Currency();
        // Kind V ends at status Z, the others at P. Neither is the "+" that EftBalancesDue wants
        // from a family, so the category isn't due again until its status is set back.
        statuses[c] = kind == QLatin1String("V") ? QStringLiteral("Z") : QStringLiteral("P");
        total += split.amount;
    }
    return total;
}

// Goes through the accounts twice, students first and then families, and hands each record found
// to its callback with the account's index and the record's position. A callback that returns
// false stops the walk, and so does a record that can't be read. Accounts not on file and students
// with code t are passed over without stopping it. Both record files have to be open.
bool WalkAutoPayAccounts(AppContext& ctx, const std::vector<AutoPayAccount>& accounts,
                         bool lookupMessages, const std::function<void(int)>& progress,
                         const std::function<bool(int, int, const StudentRecord&)>& student,
                         const std::function<bool(int, int, const FamilyRecord&)>& family,
                         AutoPayRecords* readAhead) {
    ProgramState& st = ctx.state;
    AutoPayRecords none;
    AutoPayRecords& held = readAhead ? *readAhead : none;
    AccountPositions positions = PositionsOf(st, accounts, held.numbersRead);
    // Read ahead only what the check left unread.
    positions.students.removeIf([&](int n) {
        return held.students.count(n) > 0 || held.studentsThatCannotPay.count(n) > 0;
    });
    positions.families.removeIf([&](int n) {
        return held.families.count(n) > 0 || held.familiesThatCannotPay.count(n) > 0;
    });
    HeldRecords students(st.files.StudentFile.get(), std::move(positions.students));
    HeldRecords families(st.files.FamilyFile.get(), std::move(positions.families));
    // The record at position, decoded once; nullopt when it cannot be read (said).
    auto take = [&](auto& decoded, HeldRecords& file, RecordFile& from, int position) {
        using R = typename std::decay_t<decltype(decoded)>::mapped_type;
        std::optional<R> record;
        // Moved out and erased, so a second entry for the same account doesn't get the record from
        // before the first payment; it finds nothing here and goes to the file.
        if (const auto it = decoded.find(position); it != decoded.end()) {
            record = std::move(it->second);
            decoded.erase(it);
        } else if (const auto bytes = file.take(position)) {
            record = R::decode(*bytes);
        } else {
            ReportFileProblem(ctx, QStringLiteral("read record %1 of").arg(position), from.path(),
                              from.errorString());
        }
        return record;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < static_cast<int>(accounts.size()); ++i) {
            // Called before the account is tested and in both passes, so the number runs from 1 to
            // the end twice.
            if (progress)
                progress(i + 1);
            const AutoPayAccount& a = accounts[static_cast<std::size_t>(i)];
            if (a.family != (pass == 1) || a.number < 1)
                continue;
            st.handOver.SelectedNumber = a.number;
            if (!a.family) {
                const int position =
                    lookupMessages ? StRecordNum(ctx, a.number) : StudentPosition(st, a.number);
                // Accounts that the check found unable to pay are passed over without reading
                // their records again.
                if (position == 0 || held.studentsThatCannotPay.count(position) > 0)
                    continue;
                const auto record = take(held.students, students, *st.files.StudentFile, position);
                if (!record)
                    return false;
                if (!record->Codes.contains(QLatin1Char('t')) && !student(i, position, *record))
                    return false;
            } else {
                const int position =
                    lookupMessages
                        ? FmRecordNum(ctx, a.number)
                        : PositionOfNumber(st.files.FamilyNumbers, st.files.FamilyCount, a.number);
                if (position == 0 || held.familiesThatCannotPay.count(position) > 0)
                    continue;
                const auto record = take(held.families, families, *st.files.FamilyFile, position);
                if (!record || !family(i, position, *record))
                    return false;
            }
        }
    }
    return true;
}

// Finds, before anything is posted, the accounts whose records are to be kept. The result may
// include some that end up paying nothing, but it must not miss one that pays, since
// KeepAutoPayAccounts works from this list. Order and repeated entries stay as given.
std::vector<AutoPayAccount> AccountsThatMayPay(
    AppContext& ctx, const std::vector<AutoPayAccount>& accounts,
    const std::function<bool(const StudentRecord&)>& student,
    const std::function<bool(const FamilyRecord&)>& family, AutoPayRecords* readAhead) {
    ProgramState& st = ctx.state;
    AutoPayRecords none;
    AutoPayRecords& held = readAhead ? *readAhead : none;
    AccountPositions positions = PositionsOf(st, accounts, false);
    // Tells the walk and KeepAutoPayAccounts that the number lists are fresh, so that they don't
    // read both files again.
    held.numbersRead = true;
    // The positions are copied here, not moved: HeldRecords sorts its own list, while the loop
    // below needs them in the order of the accounts.
    HeldRecords students(st.files.StudentFile.get(), positions.students);
    HeldRecords families(st.files.FamilyFile.get(), positions.families);
    // Asked of the record at position once: kept decoded when it may pay,
    // named when it cannot. One that cannot be read may pay (the walk says
    // why it stops).
    auto mayPay = [](auto& decoded, std::unordered_set<int>& cannot, HeldRecords& file,
                     int position, const auto& asked) {
        using R = typename std::decay_t<decltype(decoded)>::mapped_type;
        if (decoded.count(position) > 0)
            return true;
        if (cannot.count(position) > 0)
            return false;
        const auto bytes = file.take(position);
        if (!bytes)
            return true;
        // The question is put to what decodeAccount gives, and the full decode is spent only on
        // records that may pay. decodeAccount therefore has to fill the fields the questions read,
        // here Balances, Statuses and Codes.
        if (!asked(R::decodeAccount(*bytes))) {
            cannot.insert(position);
            return false;
        }
        decoded.emplace(position, R::decode(*bytes));
        return true;
    };
    // A temporarily deleted student is passed over by the walk: it pays nothing.
    auto payingStudent = [&](const StudentRecord& r) {
        return !r.Codes.contains(QLatin1Char('t')) && student(r);
    };
    std::vector<AutoPayAccount> out;
    qsizetype s = 0;
    qsizetype f = 0;
    for (const AutoPayAccount& a : accounts) {
        if (a.number < 1)
            continue;
        // s and f move on only for numbers of at least 1, the same test by which PositionsOf adds
        // an entry. If the two tests differed, accounts would be paired with the wrong positions.
        const int position = a.family ? positions.families[f++] : positions.students[s++];
        if (position < 1)
            continue; // not on file: the walk passes it over
        if (a.family ? mayPay(held.families, held.familiesThatCannotPay, families, position, family)
                     : mayPay(held.students, held.studentsThatCannotPay, students, position,
                              payingStudent))
            out.push_back(a);
    }
    return out;
}

// Hands the run what a payment changes in any automatic run: the records of these accounts, named
// by position, and the transaction file. Files that only one kind of run writes are left to the
// caller, as PostEftRun does with the day files.
void KeepAutoPayAccounts(AppContext& ctx, PostingRun& run,
                         const std::vector<AutoPayAccount>& accounts,
                         const AutoPayRecords* readAhead) {
    ProgramState& st = ctx.state;
    const AccountPositions positions =
        PositionsOf(st, accounts, readAhead && readAhead->numbersRead);
    if (st.files.StudentFile)
        run.keepRecords(st.files.StudentFile->path(), StudentRecord::Length, positions.students);
    if (st.files.FamilyFile)
        run.keepRecords(st.files.FamilyFile->path(), FamilyRecord::Length, positions.families);
    run.keepFile(TransFilePath(st));
}

// Has to come before the first payment. A run that has already failed is turned down.
bool BeginAutoPayRun(AppContext& ctx, PostingRun& run, const QString& kind, const int& reached,
                     const std::vector<AutoPayAccount>& accounts,
                     const AutoPayRecords* readAhead) {
    if (run.failed())
        return false;
    // reached is held by reference and read when the note is made, so the note gives the count of
    // that moment. The caller's variable has to live as long as the run may ask for it.
    run.setFailureNote([kind, &reached] {
        return QStringLiteral("The %1 posting has been taken back from all %2 accounts it had "
                              "reached, so every account is as it was before.")
            .arg(kind)
            .arg(reached);
    });
    KeepAutoPayAccounts(ctx, run, accounts, readAhead);
    return true;
}

// Turns chosen list rows into categories: row 0 is category 1, and rows outside 0 to 19 are passed
// over. Rows 0 and 2 give categories 1 and 3; selectedText then names both, while the label comes
// from the first alone.
EftRunSpec EftRunSpecFor(AppContext& ctx, const std::vector<int>& rows,
                         const std::array<QString, 21>& lines) {
    EftRunSpec spec;
    for (int row : rows) {
        const int c = row + 1;
        if (c < 1 || c > 20)
            continue;
        spec.categories.push_back(c);
        spec.selectedText += QStringLiteral("; #") + lines[c].trimmed();
    }
    // The label is cut from the line: three characters are skipped and at most nine taken. Without
    // a category, front would have nothing to return, hence the test.
    if (!spec.categories.empty())
        spec.label = lines[spec.categories.front()].mid(3, 9).trimmed();
    spec.categoryFile = ReadIncomeCategories(IncomeCategoryFilePath(ctx.state));
    spec.apportion = legacy::Val(ctx.state.config.ConfigOptions[1]) == 1.0;
    return spec;
}

// Checks first, then posts. ok is also false when the walk stopped part way; count and total then
// cover the accounts committed up to there, unless finish failed and the result was emptied.
EftRunResult PostEftRun(AppContext& ctx, const EftRunSpec& spec, const QDate& day,
                        const std::function<void(int)>& progress) {
    ProgramState& st = ctx.state;
    EftRunResult result;
    TightenEftFiles(st);
    // A damaged account file would pay nobody, or the wrong accounts.
    // As read for the check; an entry is decoded in full only to pay.
    QList<QByteArray> accounts;
    if (!EftAccountFileSound(ctx, QStringLiteral("post EFT payments"), false, &accounts)) {
        result.ok = false;
        return result;
    }
    // Tested before anything is kept or written, since the walk uses both record files without a
    // further test.
    if (!st.files.StudentFile || !st.files.FamilyFile || !OpenTransFileToPost(ctx)) {
        result.ok = false;
        return result;
    }
    std::vector<AutoPayAccount> walk;
    // Each stored entry gets a place in walk, even one whose number is of no use, because the
    // walk's index is used below to find the entry's bytes again. A kind other than S is walked as
    // a family.
    for (const QByteArray& b : accounts) {
        const EftAccount entry = EftAccount::decodeReference(b);
        walk.push_back({entry.referenceKind() != QLatin1Char('S'), entry.referenceNumber()});
    }
    PostingRun posting(ctx, QStringLiteral("the EFT run of ") +
                                day.toString(QStringLiteral("M/d/yyyy")));
    AutoPayRecords readAhead;
    // The same EftBalancesDue decides here and in post, so the check can't leave out an account
    // that the walk would charge.
    const std::vector<AutoPayAccount> mayPay = AccountsThatMayPay(
        ctx, walk,
        [&](const StudentRecord& r) { return !EftBalancesDue(spec, r, false).empty(); },
        [&](const FamilyRecord& r) { return !EftBalancesDue(spec, r, true).empty(); },
        &readAhead);
    if (!BeginAutoPayRun(ctx, posting, QStringLiteral("EFT"), result.count, mayPay, &readAhead)) {
        result.ok = false;
        return result;
    }
    const EftDayFiles files = EftFilesOfDay(st, day);
    // The files of the day take lines from each account that pays, so they are kept before the
    // first one.
    for (const QString& path : {files.upload, files.copy, files.dayLog})
        posting.keepFile(path);
    KeepUploadReminder(st, posting);
    EftRun run(ctx, posting, spec, day, files, result);
    // Goes through walk and not mayPay, because i has to fit accounts. The extra entries cost
    // little: readAhead already names the ones that can't pay.
    result.ok = WalkAutoPayAccounts(
        ctx, walk, false, progress,
        [&](int i, int position, const StudentRecord& record) {
            return run.post(EftAccount::decode(accounts[i]), *st.files.StudentFile, position,
                            record, false,
                            [&] { return StudentClassesOf(record); });
        },
        [&](int i, int position, const FamilyRecord& record) {
            return run.post(EftAccount::decode(accounts[i]), *st.files.FamilyFile, position,
                            record, true,
                            [&] { return FamilyClassesOf(ctx, record); });
        },
        &readAhead);
    // Also done when the walk stopped early, since the accounts paid before that still have to be
    // uploaded. Whether the reminder was set isn't carried into result.ok here.
    if (result.count > 0) {
        Posting reminder(posting, QStringLiteral("the upload reminder"));
        if (SetUploadReminder(ctx, reminder, day))
            reminder.commit();
    }
    // The result is emptied only after finish has returned, because the run's failure note reads
    // result.count.
    if (!posting.finish()) {
        result = EftRunResult{}; // every account taken back
        result.ok = false;
    }
    TightenEftFiles(st); // the files the run made
    return result;
}

// Prints the title, a bold heading and the sorted rows, and leaves the job open for the caller to
// add its closing lines and end it. A null return means that no job was started, so there is
// nothing to end. lines is a copy, and sorting it leaves the caller's list alone.
platform::PrintCanvas* PrintEftLines(AppContext& ctx, PrintSupport& print, const QString& title,
                                     int indent, const QString& heading, QStringList lines,
                                     int column, const QList<ColumnLines>& closing,
                                     const QString& fontName, double fontSize) {
    auto& p = ctx.state.print;
    platform::PrintCanvas* c = print.StartPrintJob(title);
    if (!c)
        return nullptr;
    // An empty name stands for the print font already chosen; fontSize is then not used.
    if (fontName.isEmpty()) {
        print.UsePrintFont();
    } else {
        c->setFontName(fontName);
        c->setFontSize(fontSize);
    }
    // The heading is moved by blanks and the rows by their column, so the two arguments have to
    // agree: an indent of 3 goes with column 4. Spaces at the start of the heading count too, so
    // the run report has 14 and 6 for column 21.
    p.ColumnHeading = blanks(p.HorizontalAdjust + indent) + heading;
    p.PrintTab = 1;
    QList<ColumnLines> printed{{p.PrintTab, {p.ColumnHeading}},
                               {p.HorizontalAdjust + column, lines}};
    // The closing lines are measured along with the rows although the caller prints them later, so
    // that a long total has its say in the fit. The font has to be set before this, and nothing
    // may be printed yet.
    FitColumnsToPage(*c, printed + closing);
    print.PrintBoldLine(p.ColumnHeading);
    // A plain text sort, which gives name order because the rows begin with the name.
    lines.sort();
    print.PrintContinuedRows(lines, p.HorizontalAdjust + column, title, p.ColumnHeading);
    return c;
}

// The total line is built first because it is used twice, once for fitting the page and once for
// printing it in bold below the rows.
bool PrintEftRunReport(AppContext& ctx, PrintSupport& print, const EftRunSpec& spec,
                       const EftRunResult& result, const QDate& day) {
    const QString total = QStringLiteral("Total = ") + CurrencyText(result.total) +
                          spec.selectedText + QStringLiteral("; to ") +
                          QString::number(result.count) + QStringLiteral(" Accounts");
    platform::PrintCanvas* c = PrintEftLines(
        ctx, print, spec.label + QStringLiteral(" Global EFT Posting ") + longDate(day), 14,
        QStringLiteral("      Stud/Fam Name                   Account Holder                  No.         Amnt"),
        result.reportLines, 21, {{9, {total}}});
    if (!c)
        return false;
    c->newLine();
    c->setBold(true);
    c->setCurrentX(print.columnX(9));
    c->print(total);
    c->setBold(false);
    return print.EndPrintJob();
}

// --- the daily report ------------------------------------------------------------------

QString EftDayKey(const QString& typed) {
    // Turns MM/DD/YYYY or MM-DD-YYYY into the MM-DD-YY used in the log's file name. Another
    // length, two different separators or a day that doesn't exist gives an empty string. The
    // century is dropped, so years a hundred apart share a key.
    const QString t = typed.trimmed();
    if (t.size() != 10)
        return QString();
    const QChar sep = t[2];
    if ((sep != QLatin1Char('-') && sep != QLatin1Char('/')) || t[5] != sep)
        return QString();
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!t[i].isDigit())
            return QString();
    // Digits in the right places aren't enough: QDate also refuses a month 13 or a day 31 in a
    // short month.
    const QDate d(t.mid(6, 4).toInt(), t.left(2).toInt(), t.mid(3, 2).toInt());
    if (!d.isValid())
        return QString();
    return t.left(2) + QLatin1Char('-') + t.mid(3, 2) + QLatin1Char('-') + t.mid(8, 2);
}

std::optional<EftDayReport> ReadEftDayLog(const ProgramState& state, const QString& dayKey) {
    // The name holds both the day key and the location number, so each location has a log of its
    // own for a day.
    const QString path = resolveCase(state.folders.EftTransactionsFolder,
                                     QStringLiteral("PdEFT") + dayKey + QStringLiteral("Studio") +
                                         QString::number(state.folders.CurrentLocation) +
                                         QStringLiteral(".tmp"));
    // A missing file has size 0 and so ends here too.
    if (QFileInfo(path).size() <= 4)
        return std::nullopt;
    auto reader = LegacyTextReader::fromFile(path);
    if (!reader)
        return std::nullopt;
    EftDayReport report;
    while (!reader->atEnd()) {
        const QString name = reader->field();
        const QString holder = reader->field();
        const QString reference = reader->field();
        const QString amount = reader->field();
        const QString description = reader->field();
        // Five fields make one entry. One that breaks off at the end of the file is dropped whole,
        // so it enters neither the lines nor the sums.
        if (reader->ranOut())
            break;
        const Currency value = Currency::fromLeadingNumber(amount);
        // Credits add up to a negative sum, apart from the debits. Amounts of 40.00, -15.00 and
        // 0.00 give debits of 40.00, credits of -15.00 and three lines: a zero is listed but
        // changes neither sum.
        if (value > Currency())
            report.debits += value;
        else if (value < Currency())
            report.credits += value;
        report.lines << name + QLatin1Char(' ') + holder + QLatin1Char(' ') + reference +
                            QStringLiteral("   ") + amount + QStringLiteral("  ") + description;
    }
    return report;
}

// typed appears in the title as the user entered it, while dayKey is used in the totals. The font
// is both suggested in the print state and passed on to be set on the canvas; a fixed-width one
// suits a heading lined up with spaces.
bool PrintEftDayReport(AppContext& ctx, PrintSupport& print, const EftDayReport& report,
                       const QString& typed, const QString& dayKey) {
    auto& p = ctx.state.print;
    p.SuggestedFontName = QStringLiteral("Courier New");
    p.SuggestedFontSize = 8;
    const QStringList totals{
        QStringLiteral("Total EFT Debit Transactions Posted  ") + dayKey + QStringLiteral(" = ") +
            CurrencyText(report.debits),
        QStringLiteral("Total EFT Credit Transactions Posted ") + dayKey + QStringLiteral(" = ") +
            CurrencyText(report.credits),
        QStringLiteral("Total Transactions = ") + QString::number(report.lines.size())};
    platform::PrintCanvas* c = PrintEftLines(
        ctx, print, QStringLiteral("EFT Transactions Posted ") + typed, 6,
        QStringLiteral("Stud/Fam Name                  Account Holder                 No.          Amnt  For . . ."),
        report.lines, 7, {{12, totals}}, QStringLiteral("Courier New"), 8);
    if (!c)
        return false;
    // The totals go below the rows in the column they were measured for, one to a line.
    for (const QString& total : totals) {
        c->newLine();
        c->setCurrentX(print.columnX(12));
        c->print(total);
    }
    return print.EndPrintJob();
}

} // namespace bv
