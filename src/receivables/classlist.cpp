/*
 * Works out what the students of chosen classes owe in the checked categories and lays the result
 * out for screen, printer and text file. BuildClassARLists does the record reading and the adding
 * up; the screen, print and file functions work from the ClassARList values it returns and read no
 * student or family record again. ClassARLines supplies the account lines for both the printout
 * and the file, so the two show the same columns. Reading a student or family fills a shared
 * record in the program state, which is why the build step copies what it needs before reading on.
 */
#include "receivables/classlist.h"

#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "core/files/textfiles.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "records/classdata.h"
#include "records/classlists.h"

#include <QHash>
#include <unordered_map>
#include <unordered_set>

namespace bv {

using legacy::padTo;

// A class number is the 1-based position in the list, so class 3 is read from index 2. Zero, a
// negative number or one past the end returns the number between two blanks, before the list is
// indexed.
QString ClassARDescription(const QList<ClassRecord>& classes, int classNumber) {
    QString text = QLatin1Char(' ') + QString::number(classNumber) + QLatin1Char(' ');
    if (classNumber < 1 || classNumber > classes.size())
        return text;
    const ClassRecord& c = classes[classNumber - 1];
    return text + padTo(c.Day, 4) + padTo(c.Time, 14) + ClassColumn(c.Description, 14) +
           padTo(c.Teacher, 18);
}

namespace {

// What the lists need of an enrolled student.
struct Member {
    // Copied out of the shared student record, which the next GetStudent fills again while the
    // members wait for their list to be built.
    int number = 0;
    QString name;
    QString codes;
    QString phone1;
    int familyNumber = 0;
    std::array<Currency, 21> balances{};
};

// A copy for the same reason: families read later reuse the shared family record.
struct Family {
    QString name;
    std::array<Currency, 21> balances{};
};

// 42 becomes "00042", which keeps the account number five wide in the header.
QString digits5(int number) {
    return legacy::formatNumber(double(number), QStringLiteral("00000"));
}

// Pads on the left to nine characters but does not cut, so a longer amount pushes its line wider
// instead of losing digits.
QString currency9(Currency amount) {
    return CurrencyText(amount).rightJustified(9, QLatin1Char(' '));
}

} // namespace

QList<ClassARList> BuildClassARLists(AppContext& ctx, const QList<int>& classNumbers,
                                     const CategoryChecks& checked) {
    ProgramState& st = ctx.state;
    FileState& f = st.files;
    const QList<ClassRecord> classes = ReadClasses(st);

    QList<ClassARList> lists;
    // Holds a list of indexes because a class number may be asked for twice; both lists then get
    // the same members.
    std::unordered_map<int, QList<int>> listsOfClass; // class number -> indexes in lists
    for (int n : classNumbers) {
        ClassARList list;
        list.classNumber = n;
        list.description = ClassARDescription(classes, n);
        listsOfClass[n].append(int(lists.size()));
        lists.append(list);
    }

    // One walk of the students: each class's members in name order.
    std::vector<QList<Member>> members(std::size_t(lists.size()));
    // The name index is used from position 1. Limiting the count to the size less one keeps the
    // loop inside the vector if the stored count is larger; an empty vector gives -1 and the loop
    // does not run.
    const int studentCount = std::min<int>(f.StudentCount, int(f.StudentsByName.size()) - 1);
    for (int i = 1; i <= studentCount; ++i) {
        const int pos = f.StudentsByName[std::size_t(i)];
        if (pos < 1 || !GetStudent(st, pos))
            continue;
        const StudentRecord& s = f.StudentRec;
        // A student holding the same class in two slots would otherwise be listed, and added to
        // the total, twice.
        std::unordered_set<int> met;
        for (int slot = 1; slot <= 25; ++slot) {
            const int n = s.Classes[std::size_t(slot)];
            if (n == 0 || !met.insert(n).second)
                continue;
            const auto it = listsOfClass.find(n);
            if (it == listsOfClass.end())
                continue;
            // Taken by value here, while the shared record still belongs to this student.
            const Member m{s.Number, s.Name, s.Codes, s.Phone1, s.FamilyNumber, s.Balances};
            for (int index : it->second)
                members[std::size_t(index)].append(m);
        }
    }

    // The family records, each looked up and read once.
    std::unordered_map<int, int> familyPositions;
    const int familyCount = std::min<int>(f.FamilyCount, int(f.FamilyNumbers.size()) - 1);
    for (int pos = familyCount; pos >= 1; --pos) // the first position holding a number wins
        familyPositions[f.FamilyNumbers[std::size_t(pos)]] = pos;
    std::unordered_map<int, std::optional<Family>> families;
    // Looks a family up at the first request and keeps the answer, including an empty one, so the
    // message for a family not on file comes once however many members it has. The returned
    // reference stays good while more families are added, because unordered_map does not move its
    // elements.
    auto family = [&](int number) -> const std::optional<Family>& {
        auto it = families.find(number);
        if (it != families.end())
            return it->second;
        std::optional<Family> found;
        const auto p = familyPositions.find(number);
        if (p == familyPositions.end())
            FmRecordNum(ctx, number); // its message: the family is not on file
        else if (GetFamily(st, p->second))
            found = Family{f.FamilyRec.Name, f.FamilyRec.Balances};
        return families.emplace(number, std::move(found)).first->second;
    };

    std::unordered_set<int> listedFamilies; // for the whole run, however many
    for (std::size_t index = 0; index < std::size_t(lists.size()); ++index) {
        ClassARList& list = lists[qsizetype(index)];
        for (const Member& m : members[index]) {
            ClassARAccount account;
            account.kind = QLatin1Char('S');
            account.studentNumber = m.number;
            account.storedName = m.name;
            const std::array<Currency, 21>* balances = &m.balances;
            QString accountName = m.name;
            QString header = QStringLiteral("S-") + digits5(m.number);
            if (m.familyNumber > 0) {
                const std::optional<Family>& fam = family(m.familyNumber);
                if (!fam)
                    continue;
                // The insert succeeds just for the first member met, going by list order and then
                // name order. With two members of family 12, the first carries the family's
                // balances as kind 'F'; the second stays kind 'S' with the student's own balances,
                // though both headers read "F-00012".
                if (listedFamilies.insert(m.familyNumber).second) {
                    account.kind = QLatin1Char('F');
                    balances = &fam->balances;
                    accountName = fam->name;
                }
                header = QStringLiteral("F-") + digits5(m.familyNumber);
            }
            // The widths are 7 + 1 + 28 + 1 + 4 + 1 + 12 = 54. ClassARLines adds one blank and
            // indents its further lines by 55, so a change here has to be made there too.
            account.header = header + QLatin1Char(' ') + padTo(m.name, 28) + QLatin1Char(' ') +
                             padTo(m.codes, 4) + QLatin1Char(' ') + padTo(m.phone1, 12);
            for (int n = 1; n <= ReceivableCategoryCount; ++n) {
                const Currency b = (*balances)[std::size_t(n)];
                if (!checked[std::size_t(n)] || b.raw() == 0)
                    continue;
                // Both sums are tried before either is stored. If one overflows, neither total
                // moves and no entry is added, so the list total remains the sum of the account
                // totals.
                const auto classTotal = AddAmount(list.total, b);
                const auto accountTotal = AddAmount(account.total, b);
                if (!classTotal || !accountTotal) {
                    SeriousDataProblem(ctx, accountName, false);
                    continue;
                }
                list.total = *classTotal;
                account.total = *accountTotal;
                account.entries.append({n, b});
            }
            // An account kept here has at least one entry, so its header is sure to appear on a
            // line in ClassARLines.
            if (!account.entries.isEmpty())
                list.accounts.append(account);
        }
    }
    return lists;
}

QString ClassARBalanceText(const QList<MasterAREntry>& entries) {
    QString text(1, QLatin1Char(' '));
    for (const MasterAREntry& e : entries)
        text += QString::number(e.category) + QLatin1Char(' ') + ARAmountColumn(e.amount) +
                QStringLiteral("; ");
    return text;
}

QStringList ClassARScreenLines(const ClassARList& list) {
    QStringList lines;
    for (const ClassARAccount& a : list.accounts)
        lines << ARListLine(a.storedName, QLatin1Char('S'), a.studentNumber,
                            ClassARBalanceText(a.entries));
    return lines;
}

QString ClassARDoneText(const ClassARList& list) {
    return QString::number(list.accounts.size()) + QStringLiteral(" Accounts in Class ") +
           QString::number(list.classNumber) + QStringLiteral(" Owe a Total of ") +
           CurrencyText(list.total);
}

// Three entries give four lines: the header with the first balance, two indented balances and the
// total. After the indent a balance takes 9 + 1 + 9 = 19 characters and the total 6 + 9 = 15; the
// printout and the file start the total four columns further right, which lines the amounts up.
QStringList ClassARLines(const ClassARAccount& account, const ReceivableCategories& categories) {
    QStringList lines;
    const QString indent(55, QLatin1Char(' '));
    for (const MasterAREntry& e : account.entries) {
        const QString rest = padTo(categories.names[std::size_t(e.category)], 9) +
                             QLatin1Char(' ') + currency9(e.amount);
        lines << (lines.isEmpty() ? account.header + QLatin1Char(' ') + rest : indent + rest);
    }
    if (account.entries.size() > 1)
        lines << indent + QStringLiteral("Total ") + currency9(account.total);
    return lines;
}

namespace {

QString classTotalText(const QString& lead, const ClassARList& list) {
    return lead + QLatin1Char(' ') + QString::number(list.classNumber) + QStringLiteral(" is ") +
           CurrencyText(list.total) + QLatin1Char('.');
}

} // namespace

// Needs a job already started, and ends it itself. The lines are built twice: first to fit the
// columns to the page, then to print them.
bool PrintClassARList(AppContext& ctx, PrintSupport& print, const ClassARList& list,
                      const ReceivableCategories& categories, const CategoryChecks& checked,
                      bool blankLineBetween) {
    platform::PrintCanvas* c = print.canvas();
    if (!c)
        return false;
    const int h = ctx.state.print.HorizontalAdjust;
    QStringList balances, totals;
    for (const ClassARAccount& a : list.accounts) {
        const QStringList lines = ClassARLines(a, categories);
        // Leaves out the total line, which is printed in another column and so is fitted in its
        // own group.
        balances << lines.mid(0, a.entries.size());
        if (a.entries.size() > 1)
            totals << lines.last();
    }
    const QStringList closing{
        classTotalText(QStringLiteral("Total Accounts Receivable for this printout for Class"),
                       list),
        QStringLiteral("Categories") + CheckedCategoryNumbers(checked)};
    FitColumnsToPage(*c, {{h + 12, balances + closing}, {h + 16, totals}});
    for (const ClassARAccount& a : list.accounts) {
        const QStringList lines = ClassARLines(a, categories);
        const int balanceLines = int(a.entries.size());
        for (int i = 0; i < balanceLines; ++i) {
            // Taken before the optional blank line, so the page break decision after the line
            // starts from the room there was before both.
            const double room = ListRoomLeft(ctx, print);
            if (i == 0 && blankLineBetween)
                print.PrintAt(h + 12, QStringLiteral(" "));
            print.PrintAt(h + 12, lines[i]);
            ListBreakAfterLine(ctx, print, room, 6);
        }
        if (balanceLines > 1)
            print.PrintAt(h + 16, lines.last());
    }
    c->setBold(true);
    c->newLine();
    print.PrintAt(h + 12, closing[0]);
    c->newLine();
    print.PrintAt(h + 12, closing[1]);
    c->setBold(false);
    return print.EndPrintJob();
}

// The series is opened once, then each list gets its own job. The first failure ends the run,
// leaving the remaining lists unprinted; with no lists the result is true and no job is started.
bool PrintClassARLists(AppContext& ctx, PrintSupport& print, const QList<ClassARList>& lists,
                       const ReceivableCategories& categories, const CategoryChecks& checked,
                       bool blankLineBetween) {
    print.BeginDocumentSeries();
    for (const ClassARList& list : lists) {
        if (!print.StartPrintJob(QStringLiteral("AR List - Class ") + list.description))
            return false;
        // Set after the job starts and before PrintClassARList fits the columns.
        print.UsePrintFont();
        if (!PrintClassARList(ctx, print, list, categories, checked, blankLineBetween))
            return false;
    }
    return true;
}

// Uses the number and not the description, whose time column can hold a colon. The same class
// gives the same path again.
QString ClassARFilePath(const ProgramState& state, int classNumber) {
    return InYearStudio(state,
                        QStringLiteral("AR List - Class ") + QString::number(classNumber) +
                            QStringLiteral(".txt"));
}

// Builds the text in memory and writes nothing to disk itself.
QByteArray ClassARFileBytes(AppContext& ctx, const ClassARList& list,
                            const ReceivableCategories& categories, const CategoryChecks& checked) {
    LegacyTextWriter out;
    auto at = [&out](int column, const QString& text) { WriteAtColumn(out, column, text); };
    at(10, QStringLiteral("AR List - Class ") + list.description);
    at(10, QStringLiteral("File created ") + legacy::shortDate(ctx.clock().today()));
    out.writeLine(QString());
    for (const ClassARAccount& a : list.accounts) {
        out.writeLine(QString());
        const QStringList lines = ClassARLines(a, categories);
        for (int i = 0; i < lines.size(); ++i)
            at(i < a.entries.size() ? 10 : 14, lines[i]);
    }
    out.writeLine(QString());
    at(10, classTotalText(QStringLiteral("Total Accounts Receivable for Class"), list));
    out.writeLine(QString());
    at(10, QStringLiteral("Categories") + CheckedCategoryNumbers(checked));
    return out.data();
}

} // namespace bv
