/*
 * Turns transactions into rows of text fields, either as one clipboard string under a heading row
 * or as a text file for a chosen range, and finds an unused name for such a file. Both exports
 * draw their rows from ForEachExportRow, so they share the same fields in the same order and
 * differ only in how a row ends and where it goes.
 */
#include "income/incomeexport.h"

#include "core/data/transactionfile.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"

#include <QDir>
#include <QRandomGenerator>

namespace bv {

namespace {

// Walks transactions first..last with their descriptions.
bool ForEachExportRow(AppContext& ctx, const AuditCategoryNames& categories, int first, int last,
                      const std::function<void(int)>& progress,
                      const std::function<void(const QString& fields)>& row) {
    // Read once before the pass, so that each row finds its account's name without reading the
    // files again.
    const AccountNames names = AccountNames::Read(ctx.state);
    MethodTallies tallies;
    return ForEachTransaction(ctx, [&](int n, const TransactionRecord& t) {
        if (n < first || n > last)
            return;
        const QString method = tallies.TallyPaymentMethod(t);
        const AccountDescription account = DescribeTransactionAccount(names, t.AccountRef);
        // The row of a transaction with a category outside 0..30 is still exported: 35, for
        // example, takes the name at index 0, which keeps the lookup inside the array.
        const QString& category = categories[t.Category >= 0 && t.Category <= 30 ? t.Category : 0];
        row(IncomeExportFields(t, account, category, method));
        if (progress)
            progress(n);
    });
}

} // namespace

std::optional<QString> MasterLedgerClipboardText(AppContext& ctx,
                                                 const AuditCategoryNames& categories,
                                                 const std::function<void(int)>& progress) {
    // Each heading brings its own tab, while a data row gets its last tab from here, so both kinds
    // of row end alike.
    const QString rowEnd = QStringLiteral("\t\n\r");
    QString text;
    for (const char* heading : {"Date", "No.", "Name", "Category", "Amount", "Tax", "Pay Method",
                                "Total Paid", "Reference", "Memo"})
        text += QLatin1String(heading) + QLatin1Char('\t');
    text += QStringLiteral("\n\r");
    if (!ForEachExportRow(ctx, categories, 1, ctx.state.files.TransactionCount, progress,
                          [&](const QString& fields) { text += fields + rowEnd; }))
        return std::nullopt;
    return text;
}

QString ChooseIncomeFileName(const QString& folder, const std::function<int()>& draw) {
    auto name = [](int n) { return QStringLiteral("Inc%1.txt").arg(n); };
    auto taken = [&](int n) { return pathExists(resolveCase(folder, name(n))); };
    // Drawn as the system draws it; once the draws keep meeting old exports,
    // the first free number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A number outside 1..9000 is not used but still costs one of the hundred attempts.
        const int n = draw();
        if (n >= 1 && n <= 9000 && !taken(n))
            return QDir(folder).filePath(name(n));
    }
    // Tries the numbers in order, so the result is empty only when all 9000 names are taken.
    for (int n = 1; n <= 9000; ++n)
        if (!taken(n))
            return QDir(folder).filePath(name(n));
    return QString();
}

int DrawIncomeFileNumber(AppContext& ctx) {
    QRandomGenerator generator(quint32(ctx.clock().now().toMSecsSinceEpoch()) ^
                               QRandomGenerator::system()->generate());
    // generateDouble stays below 1, so the result stays within 1..9000: 0 gives 1 and 0.5 gives
    // 4501.
    return int(9000 * generator.generateDouble()) + 1;
}

bool WriteIncomeTextFile(AppContext& ctx, const AuditCategoryNames& categories,
                         const QString& path, int first, int last, QString* error,
                         const std::function<void(int)>& progress) {
    LegacyTextWriter file;
    // The file is saved only after the whole pass has succeeded; a failed read returns before
    // anything is written to path.
    if (!ForEachExportRow(ctx, categories, first, last, progress,
                          [&](const QString& fields) { file.writeLine(fields); })) {
        if (error)
            *error = QStringLiteral("TRANS.DAT could not be read.");
        return false;
    }
    return file.save(path, false, error);
}

} // namespace bv
