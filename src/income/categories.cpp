#include "income/categories.h"

#include "core/files/fileproblem.h"
#include "core/files/textfiles.h"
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
    QStringList values;
    QStringList problems;
    bool missing = false;
};

ItemLines readItems(const QString& path, int items) {
    ItemLines out;
    QFile f(path);
    if (!QFileInfo::exists(path) || !f.open(QIODevice::ReadOnly)) {
        out.missing = true;
        return out;
    }
    QByteArray data = f.readAll();
    data.replace("\r\n", "\n");
    QList<QByteArray> lines = data.split('\n');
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

bool isNumberText(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && legacy::leadingNumberText(t).compare(t, Qt::CaseInsensitive) == 0;
}

// Rates start at "0" and stay so when the file is missing; otherwise the file's values, with
// the problems of its lines kept in the categories.
template <class Categories>
std::optional<QStringList> readCategoryValues(Categories& out, const QString& path, int items) {
    for (int n = 1; n <= Categories::Count; ++n)
        out.rates[n] = QStringLiteral("0");
    ItemLines read = readItems(path, items);
    out.missing = read.missing;
    if (read.missing)
        return std::nullopt;
    out.problems = read.problems;
    return read.values;
}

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

QString RateText(const QString& stored) {
    const QString number = legacy::leadingNumberText(stored).trimmed();
    if (number.isEmpty())
        return QStringLiteral("0");
    if (!number.contains(QLatin1Char('e'), Qt::CaseInsensitive) &&
        !number.contains(QLatin1Char('d'), Qt::CaseInsensitive))
        return number;
    // Exponent form: take the number the file means, to twelve places.
    QString text = QString::number(legacy::Val(number), 'f', 12);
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
            if (!v.isEmpty() && v.left(2).trimmed() != QString::number(n))
                out.problems
                    << QStringLiteral("line %1 does not name category %2").arg(i + 1).arg(n);
        } else if (i < 40) {
            readRate(out.rates[n], v, i + 1, out.problems);
        } else {
            out.kinds[n] = v;
            const QString k = v.trimmed().toUpper();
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
    const IncomeCategories cats = ReadIncomeCategories(path, 20);
    if (cats.missing)
        ReportFileProblem(ctx, QStringLiteral("read the income categories from"), path,
                          QStringLiteral("the file is missing"));
    else if (!cats.problems.isEmpty())
        ReportFileProblem(ctx, QStringLiteral("read the income categories from"), path,
                          cats.problems.join(QStringLiteral("; ")));

    bool overflowAsked = false;
    for (int n = 1; n <= IncomeCategories::Count; ++n) {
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
