/*
 * Posts card payments for the listed accounts that owe in one category, then prints the outcome in
 * two orders. PostCardRun reads the card file, finds the accounts that may pay, begins the run and
 * writes the batch heading before the walk hands each account to CardRun::post. Each account is a
 * Posting of its own within one PostingRun: a failure stops the walk, and a run that cannot be
 * finished gives back an emptied result. CardRunResult gathers sums and ready report lines, from
 * which PrintCardRunReports takes its figures.
 */
#include "receivables/cardrun.h"

#include "core/data/lookups.h"
#include "core/data/postingjournal.h"
#include "core/data/transactionfile.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/listprinting.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "income/cardbatch.h"
#include "income/eft.h"
#include "receivables/eftrun.h"
#include "receivables/restorepoint.h"
#include "records/studentfields.h"

namespace bv {

namespace {

constexpr int16_t AutomaticCard = 5;

// Filled up before the cut, so a short text also comes out at 27 characters and the columns after
// it stay aligned.
QString cut27(const QString& text) {
    return legacy::padTo(text, 30).left(27);
}

// Twelve x's follow the first four digits whatever the length, so a 15-digit number starting 3782
// also shows as 3782xxxxxxxxxxxx, 16 characters wide.
QString maskedForReport(const QString& clear) {
    return clear.trimmed().left(4) + QString(12, QLatin1Char('x'));
}

// Whether an account on the card list owes a balance in the run's category.
template <class R> bool CardBalanceDue(const CardRunSpec& spec, const R& record) {
    // Strictly above zero: an account that is even or in credit does not pay.
    return OnAutomaticCardList(record.Flags) && record.Balances[spec.category] > Currency();
}

// Posts accounts one by one and adds each to the caller's CardRunResult. It keeps references, and
// how_ points into the spec's category file, so everything given to the constructor must outlive
// it.
class CardRun {
public:
    CardRun(AppContext& ctx, PostingRun& run, const CardRunSpec& spec, const CardBatchFiles& files,
            CardRunResult& result)
        : ctx_(ctx), run_(run), spec_(spec), files_(files), result_(result),
          how_{QStringLiteral("Auto Credit Card"), AutomaticCard, &spec.categoryFile,
               spec.apportion, TransFilePath(ctx.state)} {}

    // One account whole or not at all; false stops the run.
    template <class R>
    bool post(const CreditCardOnFile& card, TypedRecordFile<R>& file, int position,
              const R& found, bool family, const std::function<std::vector<int>()>& classes) {
        const int c = spec_.category;
        // Nothing to pay is no failure: true lets the walk go on to the next account.
        if (!CardBalanceDue(spec_, found))
            return true;
        R record = found; // copied only for an account that pays
        const int number = record.Number;
        Posting posting(run_,
                        QStringLiteral("the card payment of %1 (%2 %3)")
                            .arg(FirstNameFirst(legacy::rtrim(record.Name)),
                                 family ? QStringLiteral("family") : QStringLiteral("student"))
                            .arg(number));
        // Given as a callable rather than a finished text, so the note can take the count of
        // accounts posted at the time of the failure.
        posting.setFailureNote(
            [this] { return RunStoppedNote(QStringLiteral("card"), result_.count); });
        // Comes before the put below, while the file still holds the record as it was found.
        posting.keepRecord(file, position);
        // A family's number goes in negated, which keeps student 120 and family 120 apart. The
        // balances and statuses handed over are those of the copy; found stays as it was read.
        const std::optional<Currency> amount =
            PayWholeBalances(ctx_, posting, how_, family ? -number : number, record.Balances,
                             record.Statuses, {c}, classes);
        // The order counts: the amount is tested before it is used, the record and the card charge
        // are added next, and commit comes last. The first step that fails skips the rest, so the
        // account is left uncommitted and the run stops.
        if (!amount || !posting.put(file, position, record.encode()) ||
            !AppendCardCharge(posting, files_, CardChargeFor(card, record, *amount)) ||
            !posting.commit())
            return false;

        // From here on the payment is committed. The count, the sums and the report lines grow
        // only now, so they never include an account that failed.
        const QString clear = card.clearNumber();
        const QString kind = family ? QStringLiteral("F-") : QStringLiteral("S-");
        const QString account = QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
        const QString money = CurrencyText(*amount).rightJustified(8);
        // The last argument lets leftJustified cut as well as fill, so this is exactly five
        // characters.
        const QString expiry = card.Expiry.leftJustified(5, QLatin1Char(' '), true);
        // The report sorts these lines as text, so the leading columns set its order: cards with
        // the same first four digits follow by expiry, month before year, and then by holder.
        result_.byCard << maskedForReport(clear) + QLatin1Char(' ') + expiry +
                              QStringLiteral("  ") + cut27(card.Holder) + kind + account +
                              QStringLiteral("  ") + cut27(record.Name) + QLatin1Char(' ') + money;
        result_.byName << cut27(record.Name) + QLatin1Char(' ') + kind + account +
                              QStringLiteral("  ") + maskedForReport(clear) + QLatin1Char(' ') +
                              expiry + QLatin1Char(' ') + cut27(card.Holder) + QLatin1Char(' ') +
                              money;
        ++result_.count;
        result_.total += *amount;
        switch (CardBrandOf(clear)) {
        case CardBrand::Visa:
            result_.brands[0] += *amount;
            break;
        case CardBrand::MasterCard:
            result_.brands[1] += *amount;
            break;
        case CardBrand::AmericanExpress:
            result_.brands[2] += *amount;
            break;
        case CardBrand::Discover:
            result_.brands[3] += *amount;
            break;
        // Counts in the total only, so the four brand sums can add up to less than the total.
        case CardBrand::Other:
            break;
        }
        return true;
    }

private:
    AppContext& ctx_;
    PostingRun& run_;
    const CardRunSpec& spec_;
    const CardBatchFiles& files_;
    CardRunResult& result_;
    const AutoPayment how_;
};

} // namespace

CardRunSpec CardRunSpecFor(AppContext& ctx, int row, const QString& line) {
    CardRunSpec spec;
    // Rows count from 0 and categories from 1, so row 0 is category 1. The name is cut from
    // positions 3 to 11 of the line, which ties this function to that line's layout.
    spec.category = row + 1;
    spec.name = line.mid(3, 9).trimmed();
    spec.categoryFile = ReadIncomeCategories(IncomeCategoryFilePath(ctx.state));
    spec.apportion = legacy::Val(ctx.state.config.ConfigOptions[1]) == 1.0;
    return spec;
}

CardRunResult PostCardRun(AppContext& ctx, const CardRunSpec& spec, const QString& cardFile,
                          const QDate& day, const std::function<void(int)>& progress) {
    ProgramState& st = ctx.state;
    CardRunResult result;
    // The range is tested first because the category indexes the balances of every record later
    // on. The transaction file is opened only when the other conditions hold.
    if (spec.category < 1 || spec.category > 20 || !st.files.StudentFile || !st.files.FamilyFile ||
        !OpenTransFileToPost(ctx)) {
        result.ok = false;
        return result;
    }
    std::vector<AutoPayAccount> walk;
    KeepOwnerOnly(cardFile);
    // An entry is decoded in full only to pay: a run reads thousands and pays a few.
    const QList<QByteArray> cards = RecordFile::readAll(cardFile, CreditCardOnFile::Length);
    // Each card adds exactly one entry, even one to pass over, which gets number 0. The walk's
    // index i is used on cards too, so leaving an entry out would pair later accounts with the
    // wrong card.
    for (const QByteArray& b : cards) {
        const CreditCardOnFile card = CreditCardOnFile::decodeAccount(b);
        const QString& kind = card.Kind;
        // A record of neither kind is passed over.
        walk.push_back(
            {kind == QLatin1String("F"),
             kind == QLatin1String("S") || kind == QLatin1String("F") ? card.AccountNumber : 0});
    }
    PostingRun posting(ctx, QStringLiteral("the card run of ") +
                                day.toString(QStringLiteral("M/d/yyyy")));
    // Filled by AccountsThatMayPay and then passed to both BeginAutoPayRun and the walk, so it has
    // to live until the walk is over.
    AutoPayRecords readAhead;
    // Uses the same test as post, so one rule decides who owes both here and at the payment
    // itself.
    const std::vector<AutoPayAccount> mayPay = AccountsThatMayPay(
        ctx, walk, [&](const StudentRecord& r) { return CardBalanceDue(spec, r); },
        [&](const FamilyRecord& r) { return CardBalanceDue(spec, r); }, &readAhead);
    if (!BeginAutoPayRun(ctx, posting, QStringLiteral("card"), result.count, mayPay,
                         &readAhead)) {
        result.ok = false;
        return result;
    }
    const CardBatchFiles files = CardBatchFilesOfDay(st, day);
    // The batch file, its copy and the reminder are made known to the run before the heading is
    // written, so that taking the run back can cover them too.
    posting.keepFile(files.batch);
    posting.keepFile(files.copy);
    KeepUploadReminder(st, posting);
    {
        // The inner block ends this posting before the first account opens its own on the same
        // run.
        Posting start(posting, QStringLiteral("the heading of the card batch file"));
        if (!AppendCardHeading(ctx, start, day) || !SetUploadReminder(ctx, start, day) ||
            !start.commit()) {
            result.ok = false;
            return result;
        }
    }
    CardRun run(ctx, posting, spec, files, result);
    // When an account fails, ok turns false, but the result keeps the accounts committed before
    // it.
    result.ok = WalkAutoPayAccounts(
        ctx, walk, true, progress,
        [&](int i, int position, const StudentRecord& record) {
            return run.post(CreditCardOnFile::decode(cards[i]), *st.files.StudentFile, position,
                            record, false,
                            [&] { return StudentClassesOf(record); });
        },
        [&](int i, int position, const FamilyRecord& record) {
            return run.post(CreditCardOnFile::decode(cards[i]), *st.files.FamilyFile, position,
                            record, true,
                            [&] { return FamilyClassesOf(ctx, record); });
        },
        &readAhead);
    // Also called after a walk that stopped early. If it fails, the sums and lines gathered are
    // dropped, so a report cannot show payments that no longer stand.
    if (!posting.finish()) {
        result = CardRunResult{}; // every account taken back
        result.ok = false;
    }
    TightenCardFiles(st);
    return result;
}

namespace {

// One report: heading, the lines sorted under the page rule, the totals.
bool printCardReport(AppContext& ctx, PrintSupport& print, const CardRunSpec& spec,
                     const CardRunResult& result, const QString& title, const QString& order,
                     const QString& heading, QStringList lines) {
    auto& p = ctx.state.print;
    p.ReportTitle = title;
    const char* names[4] = {" Visa Total = ", " MCrd Total = ", " AmEx Total = ", " Disc Total = "};
    QStringList brands;
    for (int k = 0; k < 4; ++k)
        brands << QString::fromLatin1(names[k]) +
                      CurrencyText(result.brands[static_cast<std::size_t>(k)]).rightJustified(9);
    const QString total = QStringLiteral(" Total ") + spec.name +
                          QStringLiteral(" Amounts Posted = ") + CurrencyText(result.total) +
                          QStringLiteral(" - ") + QString::number(result.count) +
                          QStringLiteral(" Transactions");
    // Both reports carry one title: saved as PDF files, each has a name of its own.
    print.SuggestPdfName(title + QLatin1Char(' ') + order);
    platform::PrintCanvas* c = print.StartPrintJob(title);
    if (!c)
        return false;
    print.UsePrintFont();
    // Each group is fitted at the column it prints at: the heading and the brand sums at 5, the
    // lines and the total shifted by the user's adjustment.
    FitColumnsToPage(*c, {{5, {heading}},
                          {p.HorizontalAdjust + 5, lines + QStringList{total}},
                          {5, brands}});
    c->setBold(true);
    c->setCurrentX(print.columnX(5));
    c->print(heading);
    c->setBold(false);
    c->newLine();
    ListPrintout pages(ctx, print);
    // The lines were passed by value, so sorting them leaves the result in the order of posting.
    lines.sort();
    for (const QString& line : lines) {
        // Measured before the print, as BreakAfterLine needs the room from before the line.
        const double room = pages.RoomLeft();
        c->setCurrentX(print.columnX(p.HorizontalAdjust + 5));
        c->print(line);
        pages.BreakAfterLine(room, 3, QStringLiteral("PB"));
    }
    // The totals.
    if (pages.RoomLeft() < 6 * c->textHeight())
        pages.PrintPageTitle();
    c->newLine();
    for (const QString& brand : brands) {
        c->setCurrentX(print.columnX(5));
        c->print(brand);
    }
    c->newLine();
    c->setCurrentX(print.columnX(p.HorizontalAdjust + 5));
    c->print(total);
    return print.EndPrintJob();
}

} // namespace

bool PrintCardRunReports(AppContext& ctx, PrintSupport& print, const CardRunSpec& spec,
                         const CardRunResult& result, const QDate& day) {
    const QString title = QStringLiteral("Automatic Credit Card Payments Posted ") +
                          legacy::formatDate(day, QStringLiteral("dd-mmm-yyyy"));
    // Both reports are tried before the answers are joined, so a failure of the first does not
    // hold back the second.
    const bool first = printCardReport(
        ctx, print, spec, result, title, QStringLiteral("by Card Number"),
        QStringLiteral("Credit Card Num   Exp   Name of Holder             Act Num  "
                       "Student/Family                Amount"),
        result.byCard);
    const bool second = printCardReport(
        ctx, print, spec, result, title, QStringLiteral("by Name"),
        QStringLiteral("Student/Family Name         Act Num  Credit Card Num   Exp  "
                       "Name of Holder                Amount"),
        result.byName);
    return first && second;
}

} // namespace bv
