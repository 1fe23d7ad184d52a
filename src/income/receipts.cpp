/*
 * Builds the text of one payment's receipt and prints it on a sheet that several receipts can
 * share. ReceiptHeading starts the heading, AddReceiptLine puts the total behind it and collects
 * one line per allocation, and PrintPaymentReceipt lays the whole out. The heading must be made
 * before printing, since printing clears the HandOverText it is taken from. Between receipts the
 * sheet stays in the program's print state, where the next call picks it up.
 */
#include "income/receipts.h"

#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "platform/dialogs.h"

namespace bv {

namespace {

const QString ReceiptTitle = QStringLiteral("Receipt for Payment");
constexpr double CutLineEnd = 10900; // twips from the left edge
constexpr double DashLength = 120;
constexpr double DashGap = 60;

} // namespace

QString ReceiptHeading(const ProgramState& st, const QString& totalLabel,
                       const QString& reference) {
    QString line = legacy::formatDate(st.incomeDate(), st.config.DateFormat) +
                   QStringLiteral("  From: ") + st.handOver.HandOverText.left(27) +
                   QStringLiteral("   ") + totalLabel;
    if (totalLabel == QLatin1String("TOTAL Check"))
        line += QStringLiteral(" #") + reference;
    return line + QStringLiteral("  ");
}

void AddReceiptLine(PaymentReceipt& receipt, Currency total, int number,
                    const QString& categoryName, Currency amount) {
    // The total joins the heading with the first allocation, so a payment of three allocations
    // shows it once.
    if (!receipt.totalShown) {
        receipt.heading += CurrencyText(total);
        receipt.totalShown = true;
    }
    receipt.allocations.append(QStringLiteral("Tr ") + QString::number(number) + QLatin1Char(' ') +
                               categoryName.trimmed() + QStringLiteral("  ") +
                               CategoryAmountColumn(amount));
}

bool ReceiptOptionOn(const ProgramState& st) {
    return legacy::Val(st.config.ConfigOptions[3]) == 1;
}

bool PrintPaymentReceipt(AppContext& ctx, const PaymentReceipt& receipt) {
    auto& p = ctx.state.print;
    PrintSupport print(ctx);
    platform::PrintCanvas* c = print.ContinueOpenSheet();
    // A sheet left open after an earlier "No" is continued; a new document is started when there
    // is none.
    if (!c)
        c = print.StartPrintDocument(ReceiptTitle);
    if (!c)
        return false;
    // Size 0 stands for no receipt font set: name and size are then both taken from the default
    // font and kept.
    if (p.ReceiptFontSize == 0) {
        p.ReceiptFontName = p.DefaultFontName;
        p.ReceiptFontSize = p.DefaultFontSize;
    }

    c->setFontName(p.DefaultFontName);
    c->setFontSize(p.DefaultFontSize);
    p.ReportTitle = ReceiptTitle;
    c->newLine();
    print.PrintHeadingByCharacters(ReceiptTitle);

    c->setFontName(p.ReceiptFontName);
    c->setFontSize(p.ReceiptFontSize);
    c->setBold(false);
    // The adjustment stops at -1, so the indent is at least one blank: 0 gives two blanks, and -5
    // counts as -1 and gives one.
    const int a = std::max(p.ReceiptHorizontalAdjust, -1);
    const QString indent(a + 2, QLatin1Char(' '));
    // Three allocations to a printed line; the last group (lines 19 to 21, or
    // the one holding the last allocation past them) ends no line.
    QStringList lines{indent};
    const int count = receipt.count();
    // Rounds up to whole groups of three, at least seven: 21 allocations make 7 groups, 22 make 8.
    const int groups = std::max(7, (count + 2) / 3);
    for (int g = 0; g < groups; ++g) {
        for (int i = 3 * g; i < 3 * g + 3 && i < count; ++i)
            if (!receipt.allocations[i].isEmpty())
                lines.last() += receipt.allocations[i] + QStringLiteral(", ");
        // With 4 allocations, groups 0 and 1 each open a further line, so three lines are printed,
        // the last holding just the indent.
        if (g < groups - 1 && 3 * g < count && !receipt.allocations[3 * g].isEmpty())
            lines << indent;
    }
    const QString signature = QStringLiteral("By _________________________________________");
    const QString thanks = QStringLiteral("Thank You!");
    // Fitted before anything is printed in this font, with each text at the column where it will
    // start.
    FitColumnsToPage(*c, {{a + 3, {receipt.heading, signature}}, {1, lines}, {67, {thanks}}});
    c->setCurrentX(print.columnX(a + 3));
    c->print(receipt.heading);
    c->newLine();
    for (const QString& line : lines)
        c->print(line);
    c->newLine();
    c->setCurrentX(print.columnX(a + 3));
    c->print(signature, false);
    c->setCurrentX(print.columnX(67));
    c->print(thanks);
    ctx.state.handOver.HandOverText.clear();
    print.KeepSheetOpen(); // the busy window closes before the question

    const platform::Answer feed =
        ctx.dialogs().message(QStringLiteral("Receipt"), QStringLiteral("Form Feed the Receipt?"),
                              platform::Icon::None, platform::Buttons::YesNo);
    if (feed == platform::Answer::Yes) {
        PrintSupport::FinishOpenSheet(ctx);
        return true;
    }
    platform::PrintCanvas* sheet = p.OpenSheet.get();
    if (!sheet)
        return true;
    sheet->newLine();
    sheet->newLine();
    const double y = sheet->currentY();
    // Dashes start every 180 twips; the last starts at 10800 and is cut at 10900 instead of
    // running to 10920.
    for (double x = 0; x < CutLineEnd; x += DashLength + DashGap)
        sheet->line(x, y, std::min(x + DashLength, CutLineEnd), y);
    sheet->newLine();
    return true;
}

} // namespace bv
