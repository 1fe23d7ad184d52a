/*
 * Supplies the parts the receivables lists are built from: income categories, accounts in name
 * order, balance sums, line texts and page breaks. The account walk reads each record into the
 * shared StudentRec or FamilyRec and passes on only kind and position, so balances are taken from
 * there during the callback. The sums give nullopt on overflow, which ListBalance turns into a
 * message naming the account. ARListLine and ParseARListLine share one column layout, as do the
 * picker lines and PickerClassNumber, so each pair has to change together.
 */
#include "receivables/receivables.h"

#include "core/data/familyfile.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/listprinting.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "records/classlists.h"

#include <algorithm>

namespace bv {

using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

ReceivableCategories ReadReceivableCategories(AppContext& ctx) {
    ReceivableCategories out;
    const QString path = IncomeCategoryFilePath(ctx.state);
    const IncomeCategories cats = ReadIncomeCategories(path);
    if (cats.missing || !cats.problems.isEmpty()) {
        ReportFileProblem(ctx, QStringLiteral("read the income categories from"), path,
                          cats.missing ? QStringLiteral("the file is missing")
                                       : cats.problems.join(QStringLiteral("; ")));
        // The untouched result has readable false and no category in use; readable is what tells
        // this from a good file whose categories are all marked unused.
        return out;
    }
    out.readable = true;
    for (int n = 1; n <= ReceivableCategoryCount; ++n) {
        const QString& line = cats.names[std::size_t(n)];
        // Line "01 Tuition   " gives the name "Tuition  ", with its trailing blanks kept, and the
        // whole 13 characters as caption. Index 0 of the arrays stays unused.
        out.names[std::size_t(n)] = line.mid(3, 9);
        out.captions[std::size_t(n)] = line.left(13);
        out.kinds[std::size_t(n)] = cats.kinds[std::size_t(n)];
        // The test starts at the fourth character, after the number: "07 ---" is not in use.
        out.inUse[std::size_t(n)] = !line.mid(3).startsWith(QLatin1String("--"));
    }
    return out;
}

QStringList ARClassPickerLines(const QList<ClassRecord>& classes, bool sortBySortKey) {
    using legacy::padTo;
    QStringList lines;
    for (int r = 1; r <= classes.size(); ++r) {
        // r counts deleted classes too, so the number shown is the class's place in the list and
        // does not shift when another class is deleted.
        const ClassRecord& c = classes[r - 1];
        if (c.isDeleted())
            continue;
        // A minus sign takes the place of the blank: 12 becomes " 12" and -1 stays "-1", so the
        // digits line up.
        const QString count = c.Enrolled < 0 ? QString::number(c.Enrolled)
                                             : QLatin1Char(' ') + QString::number(c.Enrolled);
        QString line = padTo(c.SortKey, 5) + QLatin1Char(' ') +
                       QString::number(r).rightJustified(3, QLatin1Char(' ')) + QLatin1Char(' ') +
                       padTo(c.Day, 4) + padTo(c.Time, 14) + ClassColumn(c.Description, 14) +
                       ClassColumn(c.Teacher, 15) + count;
        if (c.isClosed())
            line += QLatin1Char('*');
        lines << line;
    }
    // The sort key stands at the front of each line only for this sort. Its 5 characters and the
    // blank after it are the 6 cut off below, sorted or not.
    if (sortBySortKey)
        SortVariantArray(lines);
    for (QString& line : lines)
        line = line.mid(6);
    return lines;
}

int PickerClassNumber(const QString& line) {
    // Needs a line with the sort key already cut off: "  7 Mon ..." gives 7.
    return int(legacy::Val(line.left(3)));
}

QList<ReceivableAccount> ReceivableAccounts(ProgramState& st) {
    QList<ReceivableAccount> out;
    // Only kind and position are kept, so a caller has to read the record again to get at its
    // balances.
    ForEachReceivableAccount(st, [&out](const ReceivableAccount& a) { out.append(a); });
    return out;
}

void ForEachReceivableAccount(ProgramState& st,
                              const std::function<void(const ReceivableAccount&)>& fn) {
    // The name orders run from index 1; index 0 is unused.
    const auto& students = st.files.StudentsByName;
    // The count is held to what the table can index: a count of 500 with 401 entries walks 1 to
    // 400. An empty table gives -1 and the loop does not run.
    const int studentCount = std::min<int>(st.files.StudentCount, int(students.size()) - 1);
    for (int i = 1; i <= studentCount; ++i) {
        const int pos = students[std::size_t(i)];
        // The order of the tests matters: GetStudent has to fill StudentRec before its
        // FamilyNumber is looked at. An entry below 1 or an unreadable record is passed over
        // without a message.
        if (pos < 1 || !GetStudent(st, pos) || st.files.StudentRec.FamilyNumber != 0)
            continue;
        fn({QLatin1Char('S'), pos});
    }
    const auto& families = st.files.FamiliesByName;
    const int familyCount = std::min<int>(st.files.FamilyCount, int(families.size()) - 1);
    for (int i = 1; i <= familyCount; ++i) {
        const int pos = families[std::size_t(i)];
        if (pos >= 1 && GetFamily(st, pos))
            fn({QLatin1Char('F'), pos});
    }
}

bool HasCheckedBalance(const std::array<Currency, 21>& balances, const CategoryChecks& checked) {
    for (int n = 1; n <= ReceivableCategoryCount; ++n)
        if (checked[std::size_t(n)] && balances[std::size_t(n)].raw() != 0)
            return true;
    return false;
}

std::optional<Currency> AddAmount(Currency sum, Currency amount) {
    return Currency::addChecked(sum, amount);
}

std::optional<Currency> CheckedBalanceSum(const std::array<Currency, 21>& balances,
                                          const CategoryChecks& checked) {
    Currency sum;
    for (int n = 1; n <= ReceivableCategoryCount; ++n) {
        if (!checked[std::size_t(n)])
            continue;
        const auto next = AddAmount(sum, balances[std::size_t(n)]);
        // The range is checked after each addition, so a sum that passes it midway is refused even
        // if a later credit would have brought it back.
        if (!next)
            return std::nullopt;
        sum = *next;
    }
    return sum;
}

void SeriousDataProblem(AppContext& ctx, const QString& accountName, bool beepFirst) {
    if (beepFirst)
        ctx.dialogs().beep();
    const QString crlf = ctx.state.CrLf;
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Serious Data Problem Detected"),
        QStringLiteral("Brelvano has detected what appears to be a serious data corruption "
                       "problem.") +
            crlf + QStringLiteral("It appears to be in the ") + accountName.trimmed() +
            QStringLiteral(" account.") + crlf + crlf +
            QStringLiteral("You should try to examine this account ledger to determine where "
                           "the problem is.") +
            crlf + QStringLiteral("It is probably a corrupt charge or payment amount.") + crlf +
            crlf + QStringLiteral("If you can not fix it, you may have to delete the account."),
        Icon::Critical, Buttons::OK, 1, false});
}

std::optional<Currency> ListBalance(AppContext& ctx, const std::array<Currency, 21>& balances,
                                    const CategoryChecks& checked, const QString& accountName,
                                    bool beepFirst) {
    const auto sum = CheckedBalanceSum(balances, checked);
    // The nullopt is passed on after the message, so the caller can tell an amount to leave out
    // from a real balance of 0.
    if (!sum)
        SeriousDataProblem(ctx, accountName, beepFirst);
    return sum;
}

QString ARListLine(const QString& storedName, QChar kind, int number, const QString& balanceText) {
    // Number 42 of a student gives "S-00042" after the 20-character name and a blank. The kind is
    // then at index 21, the digits at 23 to 27 and the balance text from 29.
    return legacy::padTo(storedName, 20) + QLatin1Char(' ') + kind + QLatin1Char('-') +
           legacy::formatNumber(double(number), QStringLiteral("00000")) + QLatin1Char(' ') +
           balanceText;
}

ARListAccount ParseARListLine(const QString& line) {
    ARListAccount out;
    // A line too short to hold the kind gives a null QChar instead of reading past its end.
    out.kind = line.size() >= 22 ? line.at(21) : QChar();
    out.number = int(legacy::Val(line.mid(23, 5)));
    return out;
}

namespace {

void locate(NumberLookup& lookup, const NumberPositions& numbers, int count,
            const std::function<void()>& notFound) {
    // A number that is found leaves NumberNotFound as it was, so a lookup used again needs it set
    // back to 0 first.
    lookup.FoundPosition = PositionOfNumber(numbers, count, lookup.WantedNumber);
    if (lookup.FoundPosition > 0)
        return;
    // One past the last record: with 120 records a missing number gives 121. It is set before the
    // message is shown, the flag after it.
    lookup.FoundPosition = count + 1;
    notFound();
    lookup.NumberNotFound = 1;
}

} // namespace

bool EnrolledInClass(const StudentRecord& student, int classNumber) {
    for (int slot = 1; slot <= 25; ++slot)
        if (student.Classes[std::size_t(slot)] == classNumber)
            return true;
    return false;
}

void LocateStudentNumber(AppContext& ctx, NumberLookup& lookup) {
    ProgramState& st = ctx.state;
    locate(lookup, st.files.StudentNumbers, st.files.StudentCount, [&] {
        // The message call receives only ctx, so the wanted number is put in the hand-over state
        // before it.
        st.handOver.SelectedNumber = lookup.WantedNumber;
        RecordNotFoundMessage(ctx);
    });
}

void LocateFamilyNumber(AppContext& ctx, NumberLookup& lookup) {
    ProgramState& st = ctx.state;
    locate(lookup, st.files.FamilyNumbers, st.files.FamilyCount, [&] {
        DataEntryProblem(ctx, QStringLiteral("Brelvano can't find that family.") + st.CrLf +
                                  st.CrLf +
                                  QStringLiteral("Be sure to enter a valid Number or Name."));
    });
}

void NewListPage(AppContext& ctx, PrintSupport& print) {
    ListPrintout(ctx, print).PrintPageTitle();
}

double ListRoomLeft(AppContext& ctx, PrintSupport& print) {
    return ListPrintout(ctx, print).RoomLeft();
}

bool ListBreakAfterLine(AppContext& ctx, PrintSupport& print, double roomBefore, int lines) {
    platform::PrintCanvas* c = print.canvas();
    // roomBefore was measured before the line was printed. With 6 lines of height 200 the limit is
    // 1200: room of 1100 starts a new page, exactly 1200 does not. Without a canvas nothing is
    // started.
    if (!c || roomBefore >= lines * c->textHeight())
        return false;
    NewListPage(ctx, print);
    return true;
}

} // namespace bv
