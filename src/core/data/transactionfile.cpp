#include "core/data/transactionfile.h"

#include "core/data/accountledger.h"
#include "core/data/familyfile.h"
#include "core/data/ledgerfile.h"
#include "core/data/studentfile.h"

#include "core/data/transactionpass.h"
#include "core/files/wholerecords.h"

#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/messagebox.h"

#include <QFileInfo>
#include <array>

namespace bv {

namespace {

// A trailing partial record is a damaged file (a torn write, or a year whose
// transactions were never converted from the older form): writing at the
// count would overwrite what is there, so the file is only read. Opening it
// says so once a run; a refused write says so each time it is asked for.
enum class Saying { OnceARun, EveryTime };
bool lengthIsWhole(AppContext& ctx, const QString& path, const QString& operation,
                   Saying saying = Saying::EveryTime) {
    const qint64 size = QFileInfo(path).size();
    if (size % TransactionRecord::Length == 0) {
        // Put right meanwhile: said again when cut anew. (Damage of another
        // kind stays said once a run.)
        if (ctx.state.files.CutFilesSaid.remove(path))
            ForgetFileProblem(ctx.state, path);
        return true;
    }
    ctx.state.files.CutFilesSaid.insert(path);
    const platform::MessageSpec box{
        QStringLiteral("Data File Problem"),
        QStringLiteral("The income transaction file") + CrLf + CrLf + path + CrLf + CrLf +
            QStringLiteral("is damaged: its length (") + QString::number(size) +
            QStringLiteral(" bytes) is not a whole number of ") +
            QString::number(TransactionRecord::Length) + QStringLiteral("-byte transactions.") +
            CrLf + CrLf + QStringLiteral("Brelvano will not ") + operation +
            QStringLiteral(" until the file is repaired or restored from a backup."),
        platform::Icon::Critical, platform::Buttons::OK, 1, true};
    if (saying == Saying::OnceARun)
        SayFileProblemOnce(ctx, path, box);
    else
        SayFileProblem(ctx, path, box);
    return false;
}

// The first account whose ledger holds charges above its stored balance in a
// category: a payment lowered it, and payments are kept in TRANS.DAT. Empty
// when no account shows one.
QString accountShowingPayments(ProgramState& st) {
    const LedgerFolder ledgers(st);
    auto showsPayment = [&](bool family, int number, const QString& name,
                            const CategoryBalances& balances) -> QString {
        const QString path = ledgers.path(family, number);
        if (number <= 0 || !QFileInfo(path).isFile())
            return QString();
        std::array<Currency, 21> charged{};
        for (const AccountLedgerEntry& e : AccountLedgerFile(path).entries()) {
            if (e.Category < 1 || e.Category > 20)
                continue;
            if (const auto sum = Currency::addChecked(charged[e.Category], e.Amount))
                charged[e.Category] = *sum;
        }
        for (int c = 1; c <= 20; ++c) {
            if (balances[c] < charged[c])
                return QStringLiteral("the ledger of %1 (%2 %3) holds %4 in category %5 while "
                                      "its balance there is %6")
                    .arg(name.trimmed(), family ? QStringLiteral("family") : QStringLiteral("student"))
                    .arg(number)
                    .arg(charged[c].toFixed2())
                    .arg(c)
                    .arg(balances[c].toFixed2());
        }
        return QString();
    };
    auto recordsOf = [](auto& open, const QString& path, int length) {
        if (open) {
            if (auto all = open->readAllRecords())
                return *all;
        }
        return RecordFile::readAll(path, length);
    };
    for (const QByteArray& b :
         recordsOf(st.files.StudentFile, StudentFilePath(st), StudentRecord::Length)) {
        const StudentRecord s = StudentRecord::decode(b);
        if (const QString why = showsPayment(false, s.Number, s.Name, s.Balances); !why.isEmpty())
            return why;
    }
    for (const QByteArray& b :
         recordsOf(st.files.FamilyFile, FamilyFilePath(st), FamilyRecord::Length)) {
        const FamilyRecord f = FamilyRecord::decode(b);
        if (const QString why = showsPayment(true, f.Number, f.Name, f.Balances); !why.isEmpty())
            return why;
    }
    return QString();
}

// The student or family file held for the run (damaged, or missing while
// others refer to it): what it names can not be looked at. Empty when neither is.
QString heldMasterFile(const ProgramState& st) {
    if (!StudentFileRefusal(st).isEmpty())
        return QStringLiteral("student");
    const RecordFile* families = st.files.FamilyFile.get();
    if (families && (families->heldAsMissing() || !families->writeRefusal().isEmpty()))
        return QStringLiteral("family");
    return QString();
}

// TRANS.DAT gone (or emptied) while the ledgers show payments is neither made
// again nor written: the reason, said the first time; empty when it may be.
// Gone while the student or family file is held, the ledgers' accounts can not
// be looked at: not made either. One that is there, empty, is a school's
// with no income yet.
QString transRefusal(AppContext& ctx, const QString& path) {
    return RefusalForMissingFile(
        ctx, path, QStringLiteral("income transaction"),
        [&] {
            const QString held = heldMasterFile(ctx.state);
            if (!held.isEmpty() && !QFileInfo::exists(path))
                return QStringLiteral("the %1 file is held as damaged or missing, so Brelvano can "
                                      "not tell which payments it recorded")
                    .arg(held);
            return accountShowingPayments(ctx.state);
        },
        QStringLiteral("Brelvano records and changes no income."));
}

bool openTrans(AppContext& ctx, Saying saying) {
    ctx.state.files.TransactionCount = 0;
    const QString path = TransFilePath(ctx.state);
    const bool refusalKnown = ctx.state.files.MissingFileRefusals.contains(path);
    if (const QString refusal = transRefusal(ctx, path); !refusal.isEmpty()) {
        // Its first box was said before: a posting asked for now is told why not.
        if (refusalKnown && saying == Saying::EveryTime)
            ReportFileProblem(ctx, QStringLiteral("record income in"), path, refusal);
        return false;
    }
    // Cut within a transaction: only read, and never opened for writing.
    if (!lengthIsWhole(ctx, path, QStringLiteral("record or change income"), saying))
        return false;
    RecordFile file(path, TransactionRecord::Length);
    if (!file.open(true)) {
        // Said once a run, as a damaged file is; a posting asked for is told each time.
        if (saying == Saying::OnceARun)
            ReportFileProblemOnce(ctx, QStringLiteral("open"), file.path(), file.errorString());
        else
            ReportFileProblemEveryTime(ctx, QStringLiteral("open"), file.path(),
                                       file.errorString());
        return false;
    }
    ctx.state.files.TransactionCount = file.count();
    if (saying == Saying::OnceARun)
        return true;
    // Before a posting: records that were never transactions (noise, text,
    // amounts no posting makes) hold it as a cut file is, and nothing is
    // added to it. Its records are read as they are met elsewhere.
    if (const QString refusal = RecordFileRefusal(path, TransactionRecord::Length);
        !refusal.isEmpty()) {
        ReportFileProblemEveryTime(ctx, QStringLiteral("record income in"), path, refusal);
        return false;
    }
    return true;
}

// A read refused because the file is not whole is said once a run, however
// many windows and passes read it; any other failure each time.
void reportRead(AppContext& ctx, const QString& operation, const QString& path,
                const QString& error) {
    if (IsDamageRefusal(error))
        ReportFileProblemOnce(ctx, operation, path, error);
    else
        ReportFileProblem(ctx, operation, path, error);
}

} // namespace

QString TransFilePath(const ProgramState& state) {
    return resolveCase(state.folders.YearStudioFolder, QStringLiteral("TRANS.DAT"));
}

bool OpenTransFile(AppContext& ctx) {
    return openTrans(ctx, Saying::OnceARun);
}

bool OpenTransFileToPost(AppContext& ctx) {
    return openTrans(ctx, Saying::EveryTime);
}

std::optional<TransactionRecord> ReadTransaction(AppContext& ctx, int number) {
    TypedRecordFile<TransactionRecord> file(TransFilePath(ctx.state));
    if (!file.openReadOnly()) {
        reportRead(ctx, QStringLiteral("open"), file.path(), file.errorString());
        return std::nullopt;
    }
    auto rec = file.get(number);
    if (!rec && IsDamageRefusal(file.errorString()))
        reportRead(ctx, QStringLiteral("read"), file.path(), file.errorString());
    else if (!rec)
        ReportFileProblem(
            ctx,
            QStringLiteral("read transaction ") + QString::number(number) + QStringLiteral(" of"),
            file.path(),
            number < 1 || number > file.count() ? QStringLiteral("there is no such transaction")
                                                : file.errorString());
    return rec;
}

bool ForEachStoredTransaction(
    AppContext& ctx, const std::function<void(int number, const StoredTransaction&)>& visit) {
    RecordFile file(TransFilePath(ctx.state), TransactionRecord::Length);
    if (!file.openReadOnly()) {
        reportRead(ctx, QStringLiteral("open"), file.path(), file.errorString());
        return false;
    }
    QString error;
    const auto all = ReadRecordBlock(file.path(), TransactionRecord::Length, &error);
    if (!all) {
        reportRead(ctx, QStringLiteral("read"), file.path(), error);
        return false;
    }
    const int count = static_cast<int>(all->size() / TransactionRecord::Length);
    for (int i = 0; i < count; ++i)
        visit(i + 1, StoredTransaction(*all, i * TransactionRecord::Length));
    return true;
}

bool ForEachTransaction(AppContext& ctx,
                        const std::function<void(int, const TransactionRecord&)>& visit) {
    return ForEachStoredTransaction(
        ctx, [&](int n, const StoredTransaction& t) { visit(n, t.record()); });
}

bool RewriteTransaction(AppContext& ctx, Posting& posting, int number,
                        const TransactionRecord& record) {
    const QString path = TransFilePath(ctx.state);
    if (!lengthIsWhole(ctx, path, QStringLiteral("change a transaction")))
        return false;
    // Only an existing transaction is rewritten; new ones are appended.
    const qint64 count = QFileInfo(path).size() / TransactionRecord::Length;
    if (number < 1 || number > count) {
        ReportFileProblem(ctx,
                          QStringLiteral("write transaction ") + QString::number(number) +
                              QStringLiteral(" of"),
                          path, QStringLiteral("there is no such transaction"));
        return false;
    }
    return posting.put(path, TransactionRecord::Length, number, record.encode());
}

int AppendTransaction(AppContext& ctx, Posting& posting, const TransactionRecord& record) {
    return AppendTransaction(ctx, posting, record, TransFilePath(ctx.state));
}

int AppendTransaction(AppContext& ctx, Posting& posting, const TransactionRecord& record,
                      const QString& path) {
    // Appended to already by this posting (a run's accounts): the file is
    // there, whole and not empty, and its length is known without a stat.
    qint64 length = posting.knownLength(path);
    if (length > 0 && length % TransactionRecord::Length == 0) {
        ctx.state.files.MissingFileRefusals.remove(path);
    } else {
        if (const QString refusal = transRefusal(ctx, path); !refusal.isEmpty()) {
            ReportFileProblem(ctx, QStringLiteral("record income in"), path, refusal);
            return 0;
        }
        if (!lengthIsWhole(ctx, path, QStringLiteral("record income")))
            return 0;
        {
            RecordFile file(path, TransactionRecord::Length);
            if (!file.open(true)) { // made when missing
                ReportFileProblemEveryTime(ctx, QStringLiteral("open"), path,
                                           file.errorString());
                return 0;
            }
        }
        length = QFileInfo(path).size();
    }
    const int count = static_cast<int>(length / TransactionRecord::Length);
    if (count >= MaxTransactions) {
        ctx.dialogs().message(platform::MessageSpec{
            QStringLiteral("Transaction File Full"),
            QStringLiteral("Brelvano can not record this income.") + CrLf + CrLf +
                QStringLiteral("The income transaction file of this year and location already") +
                CrLf + QStringLiteral("holds 32,767 transactions, the most it can hold.") + CrLf +
                CrLf + QStringLiteral("Nothing has been recorded."),
            platform::Icon::Critical, platform::Buttons::OK, 1, true});
        ctx.state.files.TransactionCount = count;
        return 0;
    }
    posting.restoreOnUndo(ctx.state.files.TransactionCount);
    const int n = posting.append(path, TransactionRecord::Length, record.encode());
    if (n > 0)
        ctx.state.files.TransactionCount = n;
    return n;
}

} // namespace bv
