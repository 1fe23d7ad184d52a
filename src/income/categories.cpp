/*
 * Reads, checks, displays and rewrites the income and non-student category files. Both readers go
 * through readCategoryValues, which sets default rates and hands back the raw line values; the
 * readers then sort these by line position into names, rates and, for income, kinds.
 * BuildCategoryLines joins the names to the balances of the current account as display lines with
 * a total. An edit should run CheckCategoryEntry first, then ApplyCategoryEntry on the categories
 * in memory, then WriteIncomeCategories, since the last two check nothing themselves.
 */
#include "income/categories.h"

#include "core/data/categoryfiles.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/files/wholerecords.h"
#include "core/values/legacy.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>

namespace bv {

namespace {

// The lines of a category file, each read as the one value it holds.
struct ItemLines {
    // One entry for each line asked for, empty where the file has no such line, so an index is
    // always the line number less one. No entries at all when the file could not be read.
    QStringList values;
    QStringList problems;
    bool missing = false;
};

// Callers can tell three outcomes apart: missing set, a refusal as the single problem with no
// values, or exactly `items` values with a problem for each bad line. Lines after the first
// `items` are ignored.
ItemLines readItems(const QString& path, int items) {
    ItemLines out;
    QString why;
    auto read = ReadDataFile(path, &why);
    if (!read) {
        // What the gate refuses is no missing file: nothing is made in its place.
        if (IsDataFileRefusal(why))
            out.problems << why;
        else
            out.missing = true;
        return out;
    }
    QByteArray data = std::move(*read);
    data.replace("\r\n", "\n");
    QList<QByteArray> lines = data.split('\n');
    // Two lines that each end in a line break split into three pieces, the last one empty. Only
    // that piece is dropped, so a blank line before it still counts as a line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (int i = 0; i < items; ++i) {
        if (i >= lines.size()) {
            out.problems << QStringLiteral("line %1 is missing").arg(i + 1);
            out.values << QString();
            continue;
        }
        LegacyTextReader reader(lines[i]);
        out.values << reader.field();
        if (!reader.atEnd())
            out.problems << QStringLiteral("line %1 holds more than one value").arg(i + 1);
    }
    return out;
}

// True when the leading number is the whole text: "12" passes, "12abc" does not. Blanks around the
// number are ignored, and empty text is no number.
bool isNumberText(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && legacy::leadingNumberText(t).compare(t, Qt::CaseInsensitive) == 0;
}

// Rates start at "0" and stay so when the file is missing; otherwise the file's values, with
// the problems of its lines kept in the categories.
template <class Categories>
std::optional<QStringList> readCategoryValues(Categories& out, const QString& path, int items) {
    // Set before the file is read, so a refused file, which yields no values, also leaves usable
    // rates. Slot 0 stays empty because categories count from 1.
    for (int n = 1; n <= Categories::Count; ++n)
        out.rates[n] = QStringLiteral("0");
    ItemLines read = readItems(path, items);
    out.missing = read.missing;
    if (read.missing)
        return std::nullopt;
    out.problems = read.problems;
    return read.values;
}

// The rate is stored even from a bad line, as the leading number RateText finds or "0" when there
// is none. Only the entry in problems tells the caller that the text was not wholly a number.
void readRate(QString& rate, const QString& value, int line, QStringList& problems) {
    rate = RateText(value);
    if (!isNumberText(value))
        problems << QStringLiteral("line %1 is not a tax rate").arg(line);
}

} // namespace

QString IncomeCategoryFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("MONTHS.DAT"));
}

QString NonStudentCategoryFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("NSIC.DAT"));
}

QString CurrencyText(Currency amount) {
    return legacy::formatNumber(amount, QStringLiteral("$#,##0.00"));
}

// A number without an exponent is returned as written, so ".07" stays ".07" and never passes
// through a double. PlainRate is the one that brings it to the form "0.07".
QString RateText(const QString& stored) {
    const QString number = legacy::leadingNumberText(stored).trimmed();
    if (number.isEmpty())
        return QStringLiteral("0");
    if (!number.contains(QLatin1Char('e'), Qt::CaseInsensitive) &&
        !number.contains(QLatin1Char('d'), Qt::CaseInsensitive))
        return number;
    // Exponent form: take the number the file means, to twelve places.
    QString text = QString::number(legacy::Val(number), 'f', 12);
    // With twelve places there is always a decimal point to stop the trimming: "7E-02" becomes
    // "0.070000000000" and then "0.07", while "1E2" ends as "100" and not as "1".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

IncomeCategories ReadIncomeCategories(const QString& path, int items) {
    IncomeCategories out;
    const auto values = readCategoryValues(out, path, std::clamp(items, 0, 60));
    if (!values)
        return out;
    for (int i = 0; i < values->size(); ++i) {
        const QString& v = (*values)[i];
        const int n = i % 20 + 1;
        if (i < 20) {
            out.names[n] = v;
            // A stored name opens with its category number in two columns: " 3 COSTUMES" yields
            // "3" for category 3. Empty names are passed over, so a missing line is not reported a
            // second time here.
            if (!v.isEmpty() && v.left(2).trimmed() != QString::number(n))
                out.problems
                    << QStringLiteral("line %1 does not name category %2").arg(i + 1).arg(n);
        } else if (i < 40) {
            readRate(out.rates[n], v, i + 1, out.problems);
        } else {
            out.kinds[n] = v;
            const QString k = v.trimmed().toUpper();
            // Case and blanks are ignored for the test, but the kind is kept as stored. Empty text
            // fails it, so a missing kind line is listed twice, once as missing and once as no
            // category type.
            if (k != QLatin1String("T") && k != QLatin1String("V") && !isNumberText(v))
                out.problems << QStringLiteral("line %1 is not a category type").arg(i + 1);
        }
    }
    return out;
}

NonStudentCategories ReadNonStudentCategories(const QString& path) {
    NonStudentCategories out;
    const auto values = readCategoryValues(out, path, 20);
    if (!values)
        return out;
    for (int i = 0; i < values->size(); ++i) {
        const QString& v = (*values)[i];
        const int n = i % 10 + 1;
        if (i < 10)
            out.names[n] = v;
        else
            readRate(out.rates[n], v, i + 1, out.problems);
    }
    return out;
}

// 12345.67 takes ten characters as "$12,345.67" but nine as "12,345.67", so the second pattern is
// used. 1234567.89 needs ten even without grouping and comes back from the last line, so callers
// must allow for a column wider than nine.
QString CategoryAmountColumn(Currency balance) {
    // A cut column would show a different amount: drop the "$", then the
    // grouping, and show it whole when even that does not fit.
    for (const char* pattern : {"$#,##0.00", "#,##0.00", "###0.00"}) {
        const QString text = legacy::formatNumber(balance, QLatin1String(pattern));
        if (text.size() <= 9)
            return text.rightJustified(9, QLatin1Char(' '));
    }
    return legacy::formatNumber(balance, QStringLiteral("###0.00"));
}

// A caller code other than "S" or "F" returns empty lines and a zero total before the file is
// touched. A missing or faulty file is reported but does not stop the work: the lines are built
// with the names that were read, and the total does not depend on them.
CategoryLines BuildCategoryLines(AppContext& ctx) {
    CategoryLines out;
    const ProgramState& st = ctx.state;
    const QString& code = st.handOver.CallerCode;
    const std::array<Currency, 21>* balances = nullptr;
    const std::array<QString, 21>* statuses = nullptr;
    if (code == QLatin1String("S")) {
        balances = &st.student.StudentBalances;
        statuses = &st.student.StudentStatuses;
    } else if (code == QLatin1String("F")) {
        balances = &st.family.FamilyBalances;
        statuses = &st.family.FamilyStatuses;
    } else {
        return out;
    }

    const QString path = IncomeCategoryFilePath(st);
    // Twenty items are enough because only the names are used, so faults in the rates and kinds
    // are not reported from here.
    const IncomeCategories cats = ReadIncomeCategories(path, 20);
    if (cats.missing)
        ReportFileProblem(ctx, QStringLiteral("read the income categories from"), path,
                          QStringLiteral("the file is missing"));
    else if (!cats.problems.isEmpty())
        ReportFileProblem(ctx, QStringLiteral("read the income categories from"), path,
                          cats.problems.join(QStringLiteral("; ")));

    // Keeps the dialog to one showing per call, however many balances overflow the total.
    bool overflowAsked = false;
    for (int n = 1; n <= IncomeCategories::Count; ++n) {
        // Only the first letter of the status counts. "V" and "P" categories show a fixed text and
        // add nothing to the total, whatever balance they hold.
        const QString status = (*statuses)[n].left(1);
        QString column;
        if (status == QLatin1String("V")) {
            column = QStringLiteral("    - 0 -");
        } else if (status == QLatin1String("P")) {
            column = QStringLiteral("     Paid");
        } else {
            const Currency balance = (*balances)[n];
            column = CategoryAmountColumn(balance);
            int64_t sum = 0;
            // On overflow the builtin stores a wrapped value, so the result goes to its own
            // variable and reaches the total only when it is exact. The category's line still
            // shows its balance either way.
            if (__builtin_add_overflow(out.total.raw(), balance.raw(), &sum)) {
                // A damaged record: the total is left without this balance.
                if (!overflowAsked) {
                    overflowAsked = true;
                    const Answer a = ctx.dialogs().message(MessageSpec{
                        QStringLiteral("Serious Data Problem Detected"),
                        QStringLiteral("Brelvano has detected what appears to be a serious data "
                                       "corruption problem with this account.") +
                            CrLf + CrLf +
                            QStringLiteral(
                                "Here's what you should do.  Try to display the ledger.  Take a "
                                "look at it and see if you can detect a problem with one or more "
                                "of the entries.  Also carefully examine the account balances in "
                                "each category by clicking the Balance button in the Ledger.  If "
                                "that is the problem, simply Change the Status of the problem "
                                "category.") +
                            CrLf + CrLf +
                            QStringLiteral("If you can find no obvious anomoly, return here and "
                                           "ask Brelvano to try to fix the problem.") +
                            CrLf + CrLf +
                            QStringLiteral("Do you want Brelvano to try now to fix the problem?"),
                        Icon::Critical, Buttons::YesNo, 2, false});
                    // Answering Yes only brings up further advice; no balance or status is changed
                    // here.
                    if (a == Answer::Yes)
                        ctx.dialogs().message(MessageSpec{
                            QStringLiteral("Brelvano Response"),
                            QStringLiteral(
                                "Brelvano can not fix this problem.  You should write down all of "
                                "the charges and payments, delete all charges, void all payments, "
                                "then delete the account and send it to Kellory.  Then, transfer "
                                "the account back from Kellory and re-enter the charges and "
                                "payments."),
                            Icon::None, Buttons::OK, 1, false});
                }
            } else {
                out.total = Currency::fromRaw(sum);
            }
        }
        out.lines[n] = cats.names[n] + QStringLiteral("  ") + column;
    }
    return out;
}

} // namespace bv

namespace bv {

// Works on an exact fraction, so no rounding of a double gets into the file. Text without a number
// and a zero rate both give "0", which also rules out a "-0".
QString PlainRate(const QString& text) {
    const auto exact = ExactDecimal::parse(RateText(text));
    if (!exact || exact->num == 0)
        return QStringLiteral("0");
    const bool negative = exact->num < 0;
    // Negated as unsigned because the smallest int64_t has no positive counterpart.
    const uint64_t mag = negative ? uint64_t(0) - uint64_t(exact->num) : uint64_t(exact->num);
    const uint64_t den = static_cast<uint64_t>(exact->den);
    QString out = QString::number(mag / den);
    if (den > 1) {
        // Counts on den being a power of ten, whose zeros give the number of decimal places. 7
        // over 100 has whole part 0 and remainder 7, padded to "07", which gives "0.07"; without
        // the padding it would read "0.7".
        const int places = QString::number(den).size() - 1;
        QString frac = QString::number(mag % den).rightJustified(places, QLatin1Char('0'));
        while (frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
        if (!frac.isEmpty())
            out += QLatin1Char('.') + frac;
    }
    return negative ? QLatin1Char('-') + out : out;
}

bool HasUnwritableCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c.unicode() < 32 || c.unicode() == 127)
            return true;
    }
    return false;
}

// Applies the rate to 100, so "0.07" gives 7 and shows as "7.000%". Text without a number counts
// as "0" and shows as "0.000%".
QString RatePercentText(const QString& rate) {
    return legacy::formatNumber(Currency::fromUnits(100).timesRate(RateText(rate)),
                                QStringLiteral("0.000")) +
           QLatin1Char('%');
}

// Looks at neither missing nor problems, so the caller must not pass categories from a read that
// set either, or defaults and gaps would replace the file.
bool WriteIncomeCategories(const QString& path, const IncomeCategories& categories,
                           QString* error) {
    return replaceFileAtomically(
        path, IncomeCategoryFileText(categories.names, categories.rates, categories.kinds), false,
        error);
}

QString IncomeCategoryListLine(const IncomeCategories& categories, int n) {
    const QString& name = categories.names[n];
    const QString& kind = categories.kinds[n];
    const QString rate = RatePercentText(categories.rates[n]);
    if (name.contains(QLatin1Char('%')))
        return name + QStringLiteral("  ") + rate + QStringLiteral("  ") + kind +
               QLatin1Char('%');
    QString kindText;
    // An exact comparison that relies on the kind being a capital letter, the form NormalizedKind
    // gives. Anything else is shown as a fixed amount.
    if (kind == QLatin1String("T"))
        kindText = QStringLiteral("Tuition");
    else if (kind == QLatin1String("V"))
        kindText = QStringLiteral("Variable");
    else
        kindText = legacy::formatNumber(Currency::fromLeadingNumber(kind),
                                        QStringLiteral("$#,##0.00")) +
                   QStringLiteral(" - Fixed");
    return QLatin1Char(' ') + name + QStringLiteral("  ") + rate + QStringLiteral("  ") + kindText;
}

QString NormalizedKind(const QString& kind) {
    if (kind == QLatin1String("t"))
        return QStringLiteral("T");
    if (kind == QLatin1String("v"))
        return QStringLiteral("V");
    return kind;
}

// Expects the bare name. A stored name has its number in front, as in " 3 ---------", and does not
// match; its dashes are what the charge checks look for in a category's line.
bool IsUnusedCategoryName(const QString& name) {
    return name == QLatin1String("---------");
}

// The first failing test decides the answer. Names starting with "LATE FEE", in capitals, are
// settled in their own branch and never reach the general limits below.
CategoryEntry CheckCategoryEntry(int category, const QString& name, const QString& rate,
                                 const QString& kind) {
    // The file has no escape for a quote, and a line break would shift every later item.
    if (HasUnwritableCharacter(name) || HasUnwritableCharacter(kind) ||
        HasUnwritableCharacter(rate))
        return CategoryEntry::Refused;
    const double rateValue = legacy::Val(rate);
    // A fixed amount is a figure ("1,250.00"), never the first digits of one.
    const auto kindAmount = Currency::parseAmount(kind);
    // Text that is no amount counts as zero here, so a LATE FEE with kind "T" ends as
    // LateFeeNoAmount.
    const Currency kindValue = kindAmount.value_or(Currency());
    if (name.startsWith(QLatin1String("LATE FEE"))) {
        if (rateValue != 0)
            return CategoryEntry::LateFeeTaxable;
        if (kindValue.isZero())
            return CategoryEntry::LateFeeNoAmount;
        if (kindValue > Currency::fromUnits(99))
            return CategoryEntry::LateFeeUnreasonable;
        if (category < 1 || category > IncomeCategories::Count)
            return CategoryEntry::Refused; // nowhere to put it
        return name.endsWith(QLatin1Char('%')) ? CategoryEntry::LateFeePercent
                                               : CategoryEntry::Ok;
    }
    if (name.trimmed().isEmpty() || rateValue > 99 || rateValue < 0 || category < 1 ||
        category > IncomeCategories::Count)
        return CategoryEntry::Refused;
    const QString k = NormalizedKind(kind);
    // Other than "T" or "V", a kind must be an amount from 1 to 9000, both included.
    if (k != QLatin1String("T") && k != QLatin1String("V") &&
        (!kindAmount || kindValue < Currency::fromUnits(1) || kindValue > Currency::fromUnits(9000)))
        return CategoryEntry::Refused;
    return CategoryEntry::Ok;
}

// Refused and LateFeePercent also give empty text, so an empty result does not mean the entry was
// accepted; test the check itself.
QString CategoryEntryProblem(CategoryEntry check) {
    switch (check) {
    case CategoryEntry::LateFeeTaxable:
        return QStringLiteral("LATE FEE can't be taxable.");
    case CategoryEntry::LateFeeNoAmount:
        return QStringLiteral("LATE FEE must have an amount.");
    case CategoryEntry::LateFeeUnreasonable:
        return QStringLiteral("LATE FEE amount is unreasonable.");
    default:
        return QString();
    }
}

void ApplyCategoryEntry(IncomeCategories& categories, int n, const QString& name,
                        const QString& rate, const QString& kind) {
    // The first three characters carry the category number that ReadIncomeCategories checks, so
    // only the part after them is replaced: " 3 COSTUMES" renamed to "SHOES" still starts with " 3
    // ".
    categories.names[n] = legacy::padTo(categories.names[n], 3).left(3) + legacy::padTo(name, 9);
    categories.rates[n] = PlainRate(rate);
    // A fixed amount typed with thousands commas is kept as the plain figure
    // every reader of the file takes whole.
    const auto amount = Currency::parseAmount(kind);
    // The kind is not normalized here: a "t" is stored as "t" unless the caller has passed it
    // through NormalizedKind.
    categories.kinds[n] = amount && kind.contains(QLatin1Char(',')) ? amount->toPlain() : kind;
}

} // namespace bv
