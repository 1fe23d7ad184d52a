#include "bench/largeschool.h"

#include "core/data/postingjournal.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/files/recordfile.h"
#include "support/fakeservices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace bv;
using namespace bv::bench;

namespace {

using Files = QMap<QString, QByteArray>;

Files filesIn(const QString& folder) {
    Files out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out.insert(name, f.readAll());
    }
    return out;
}

void putBack(const QString& folder, const Files& files) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (!files.contains(name))
            QFile::remove(dir.filePath(name));
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile f(dir.filePath(it.key()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(it.value()), it.value().size());
    }
}

// For every account of the school and every category: its stored balance
// less its ledger entries plus its payments. A posting keeps each one as it
// was (the generated school does not start at zero).
QMap<QString, Currency> balanceOffsets(const QString& folder) {
    const QDir dir(folder);
    QMap<QString, Currency> out;
    QHash<int, std::array<Currency, 21>> paid; // account reference -> by category
    for (const QByteArray& b : RecordFile::readAll(dir.filePath("TRANS.DAT"),
                                                   TransactionRecord::Length)) {
        const TransactionRecord t = TransactionRecord::decode(b);
        if (t.AccountRef != 0 && t.Category >= 1 && t.Category <= 20)
            paid[t.AccountRef][static_cast<std::size_t>(t.Category)] += t.Amount;
    }
    auto account = [&](const QString& key, const std::array<Currency, 21>& balances,
                       const QString& ledger, int reference) {
        std::array<Currency, 21> offset = balances;
        for (const QByteArray& b :
             RecordFile::readAll(dir.filePath(ledger), AccountLedgerEntry::Length)) {
            const AccountLedgerEntry e = AccountLedgerEntry::decode(b);
            if (e.Category >= 1 && e.Category <= 20)
                offset[static_cast<std::size_t>(e.Category)] -= e.Amount;
        }
        for (int c = 1; c <= 20; ++c) {
            offset[static_cast<std::size_t>(c)] += paid.value(reference)[static_cast<std::size_t>(c)];
            out.insert(key + QString::number(c), offset[static_cast<std::size_t>(c)]);
        }
    };
    for (const QByteArray& b : RecordFile::readAll(dir.filePath("STUDENTS.DAT"),
                                                   StudentRecord::Length)) {
        const StudentRecord s = StudentRecord::decode(b);
        if (s.FamilyNumber == 0)
            account(QStringLiteral("S%1/").arg(s.Number), s.Balances,
                    QStringLiteral("ST%1.DAT").arg(s.Number), s.Number);
    }
    for (const QByteArray& b : RecordFile::readAll(dir.filePath("FAMILY.DAT"),
                                                   FamilyRecord::Length)) {
        const FamilyRecord f = FamilyRecord::decode(b);
        account(QStringLiteral("F%1/").arg(f.Number), f.Balances,
                QStringLiteral("FM%1.DAT").arg(f.Number), -f.Number);
    }
    return out;
}

// When the journal of the charge was there, counted from "ready".
struct Window {
    qint64 from = -1;
    qint64 to = -1;
};

// The charge started in its own program. Killed killAfterMs after its
// journal appeared (never when negative); the journal's time is watched
// closely so that the kills fall among the posting's writes. Its exit code;
// -1 when killed.
int runCharge(const QString& programFolder, const QString& journal, int killAfterMs,
              Window* seen = nullptr) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(BV_POSTING_CHILD), {programFolder});
    EXPECT_TRUE(child.waitForStarted(30000));
    QByteArray said;
    while (!said.contains("ready\n") && child.state() == QProcess::Running) {
        child.waitForReadyRead(60000);
        said += child.readAllStandardOutput();
    }
    EXPECT_TRUE(said.contains("ready\n")) << said.constData();
    QElapsedTimer clock;
    clock.start();
    Window w;
    while (child.state() == QProcess::Running) {
        const bool there = QFileInfo::exists(journal);
        if (there && w.from < 0)
            w.from = clock.elapsed();
        if (w.from >= 0 && !there && w.to < 0)
            w.to = clock.elapsed();
        if (killAfterMs >= 0 && w.from >= 0 && clock.elapsed() >= w.from + killAfterMs) {
            child.kill();
            break;
        }
        child.waitForFinished(1);
    }
    if (child.state() != QProcess::NotRunning) {
        EXPECT_TRUE(child.waitForFinished(120000));
    }
    if (w.from >= 0 && w.to < 0)
        w.to = clock.elapsed();
    if (seen)
        *seen = w;
    return child.exitStatus() == QProcess::CrashExit ? -1 : child.exitCode();
}

} // namespace

// A global charge to every account of a generated 1,000-student school, its
// program killed at random moments: after the journal is taken back the
// files are exactly as before the charge or exactly as after it, and every
// account's balance still matches its ledger less its payments.
TEST(PostingKill, AGlobalChargeKilledAnywhereIsWholeOrAbsentAfterRecovery) {
    QTemporaryDir root;
    ASSERT_TRUE(WriteLargeSchool(root.path(), SizeForStudents(1000), 81));
    const QString folder = QDir(root.path()).filePath(SchoolYearStudio);
    const Files before = filesIn(folder);
    const QMap<QString, Currency> offsets = balanceOffsets(folder);

    const QString journal = Posting::JournalPath(folder);
    Window window;
    ASSERT_EQ(runCharge(root.path(), journal, -1, &window), 0);
    ASSERT_GE(window.from, 0) << "no journal was seen";
    qint64 writingMs = window.to - window.from;
    const Files after = filesIn(folder);
    ASSERT_GT(after.size(), before.size() + 300); // the new ledgers
    EXPECT_EQ(balanceOffsets(folder), offsets);

    std::mt19937 random(67);
    int takenBack = 0;
    // A busy machine stretches the writes unevenly from run to run, so more
    // moments are tried until three of them have fallen inside the writes.
    for (int run = 0; run < 8 || (takenBack < 3 && run < 32); ++run) {
        SCOPED_TRACE(run);
        putBack(folder, before);
        // Anywhere from the journal's first write to a little past its removal.
        const int killAfterMs =
            static_cast<int>(random() % static_cast<unsigned>(writingMs + writingMs / 4 + 1));
        Window seen;
        runCharge(root.path(), journal, killAfterMs, &seen);

        test::FakeServices fakes;
        ProgramState state;
        state.folders.DataRoot = root.path();
        state.folders.YearStudioFolder = folder;
        AppContext ctx{state, fakes.services()};
        if (QFileInfo::exists(journal)) {
            ++takenBack;
            fakes.dialogs.expectMessage("Posting Taken Back");
        } else if (seen.from >= 0 && seen.to > seen.from) {
            // The writes ended before the kill: this run was quicker than the
            // first, so later moments are aimed at its shorter writes.
            writingMs = std::min(writingMs, seen.to - seen.from);
        }
        EXPECT_EQ(RecoverPostings(ctx), Flow::Continue);
        fakes.dialogs.verifyAllUsed();
        const Files now = filesIn(folder);
        EXPECT_TRUE(now == before || now == after)
            << "killed " << killAfterMs << " ms into the writes; files: " << now.size();
        EXPECT_EQ(balanceOffsets(folder), offsets);
    }
    // Some moments fall inside the posting's writes.
    EXPECT_GE(takenBack, 3) << "the writes took " << writingMs << " ms";
}
