/*
 * Answers questions about income by scanning the transaction file, the account ledgers or the
 * status letters held in the student and family records. A typical query asks for its search term,
 * walks the records and builds each line for the window, the printer or the clipboard, then
 * publishes the clipboard text and ends with a message box. The clipboard helper is used in a
 * fixed order: clear, then ask or setYes, then add, then publish. AskAnalysisCategory supplies the
 * checked category that the three analysis functions work on, and they use its number without
 * testing it again. Where accounts are walked, a student who belongs to a family is represented by
 * the family's account, which transactions mark with a negative reference.
 */
#include "reports/incomequeries.h"

#include "core/data/ledgerfile.h"
#include "core/data/studentfile.h"
#include "core/data/transactionfile.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/recordfile.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "records/classdata.h"
#include "reports/labels.h"

#include <QHash>
#include <unordered_map>

namespace bv::queries {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::InputSpec;
using platform::MessageSpec;

namespace {

// The width is a minimum: rightJustified pads short amounts with blanks but does not cut, so an
// amount longer than the width pushes the rest of its line to the right.
QString money(Currency amount, int width) {
    return CurrencyText(amount).rightJustified(width, QLatin1Char(' '));
}

// Pads with leading zeros, so 45 becomes "00045" and account and transaction numbers line up in
// the lists.
QString fiveDigits(int n) {
    return legacy::formatNumber(double(n), QStringLiteral("00000"));
}

// The names of the accounts by number, the files read once: the first record
// holding a number names it.
struct AccountNames {
    // Students and families are kept apart because both maps use the plain positive number, so
    // student 12 and family 12 would collide in a single map. The sign of a transaction's
    // AccountRef decides which map to ask.
    QHash<int, QString> students;
    QHash<int, QString> families;
};

// The contains test before each insert matters, because QHash::insert would replace the name
// already stored and the last duplicate would win. "First" here means first in name order, not in
// file order.
AccountNames ReadAccountNames(ProgramState& st) {
    AccountNames names;
    for (const StudentRecord& s : labels::StudentsInNameOrder(st))
        if (!names.students.contains(s.Number))
            names.students.insert(s.Number, s.Name);
    for (const FamilyRecord& f : labels::FamiliesInNameOrder(st))
        if (!names.families.contains(f.Number))
            names.families.insert(f.Number, f.Name);
    return names;
}

// Every ledger of the students not in a family (name order), then of every
// family (name order); each file read once.
void ForEachAccountLedger(
    ProgramState& st,
    const std::function<void(bool family, const QString& name, const QList<AccountLedgerEntry>&)>& visit) {
    const LedgerFolder folder(st);
    // Decodes a whole ledger into memory before the visitor sees it, so the visitor gets complete
    // entries in file order and may be handed an empty list.
    const auto entries = [&](bool family, int number) {
        QList<AccountLedgerEntry> out;
        for (const QByteArray& b :
             RecordFile::readAll(folder.path(family, number), AccountLedgerEntry::Length))
            out.append(AccountLedgerEntry::decode(b));
        return out;
    };
    // Students with a family number are passed over because their family is visited in the second
    // loop. All students come before the first family, which CategoryStatistics relies on to place
    // its separator.
    for (const StudentRecord& s : labels::StudentsInNameOrder(st))
        if (s.FamilyNumber <= 0)
            visit(false, s.Name, entries(false, s.Number));
    for (const FamilyRecord& f : labels::FamiliesInNameOrder(st))
        visit(true, f.Name, entries(true, f.Number));
}

// "yyyy-mm/dd"
QString ledgerDate(double day) {
    const QDate d = legacy::dateFromDayNumber(day);
    // The fixed widths are relied on by FindChargesByMemo, which cuts the month out at position 5:
    // in "2024-09/15" the characters at 5 and 6 are "09". Changing this layout means changing that
    // test too.
    return QStringLiteral("%1-%2/%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// "mmm-dd"
QString monthDay(double day) {
    const QDate d = legacy::dateFromDayNumber(day);
    // The day takes two digits, so the dates in a payment list keep the same width through the
    // month: the fifth ends in "-05".
    return legacy::monthShortName(d.month()) + QLatin1Char('-') +
           QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
}

} // namespace

QString ReferenceAccountLabel(int accountRef) {
    // The sign carries the account type: 45 gives "S-00045", -12 gives "F-00012", and zero belongs
    // to no account. The number is negated before formatting so that no minus sign gets into the
    // label.
    if (accountRef > 0)
        return QStringLiteral("S-") + fiveDigits(accountRef);
    if (accountRef < 0)
        return QStringLiteral("F-") + fiveDigits(-accountRef);
    return QStringLiteral("NonStud");
}

// --- option 3 ------------------------------------------------------------------------------------

QueryShown FindPaymentsByReference(AppContext& ctx) {
    const QString text = AskText(
        ctx, QStringLiteral("? Find Transaction ?"),
        ctx.state.profile.Word +
            QStringLiteral(" will search all of your Income Transactions and DISPLAY ONLY the "
                           "transactions which have your entry in the Reference field."));
    // An empty answer ends the query with a default result, before the report title is touched.
    if (text.isEmpty())
        return {};
    const QString title = QStringLiteral("Transactions with ") + text + QStringLiteral(" in Reference Field");
    ctx.state.print.ReportTitle = title;
    QueryShown shown{ResultList::Lst2,
                     {QStringLiteral(" ") + title, QString(),
                      QStringLiteral("  (Double click an item to go to that SRD or FRD.)"), QString()}};
    // The query stops here only when opening fails and the transaction count is zero as well. The
    // heading lines are still returned, so the window shows an empty list under its title.
    if (!OpenTransFile(ctx) && ctx.state.files.TransactionCount == 0)
        return shown;
    ForEachTransaction(ctx, [&](int number, const TransactionRecord& t) {
        // QString::contains is case sensitive by default and matches anywhere in the field, so
        // "12" also finds "4123".
        if (t.Reference.contains(text))
            shown.lines << ReferenceAccountLabel(t.AccountRef) + QStringLiteral(", Tr ") +
                               QString::number(number) + QStringLiteral(" - ") + t.Reference;
    });
    return shown;
}

// --- option 9 ------------------------------------------------------------------------------------

QueryShown FindPaymentsByMemo(AppContext& ctx, const QueryChoice& choice) {
    ProgramState& st = ctx.state;
    const QString crlf = st.CrLf;
    QueryClip clip(ctx);
    // Cleared before the question is asked, so a query given up at the prompt has already passed
    // this step.
    clip.clear();
    const QString text = AskText(
        ctx, QStringLiteral("? Find Transaction ?"),
        st.profile.Word +
            QStringLiteral(" will search all of your Income Transactions and DISPLAY ONLY the "
                           "transactions which have your entry in the Memo field.") +
            crlf + crlf + QStringLiteral("(The search IS case sensitive.)"));
    if (text.isEmpty())
        return {};
    const QString title =
        QStringLiteral("Transactions with \"") + text + QStringLiteral("\" in the Memo Field");
    st.print.ReportTitle = title;
    clip.ask();
    clip.add(title + QueryClip::TitleEnd);
    // Exactly two heading lines go in here. The print loop below starts at index 2 to leave them
    // out, so adding a heading line means moving that start.
    QueryShown shown{ResultList::Lst3,
                     {Centred(title, 66), QStringLiteral(" ") + QString(66, QLatin1Char('_'))}};
    // Both record files are read once, ahead of the scan, so that naming the account of a matching
    // transaction is only a hash lookup.
    const AccountNames names = ReadAccountNames(st);
    int count = 0;
    Currency total;
    if (OpenTransFile(ctx) || st.files.TransactionCount > 0) {
        ForEachTransaction(ctx, [&](int number, const TransactionRecord& t) {
            if (!t.Memo.contains(text))
                return;
            ++count;
            total += t.Amount;
            QString label;
            if (t.AccountRef == 0) {
                // The text has 26 characters and the 8 blanks bring it to 34. That equals the
                // account label in the other branch, 1 + 25 + 1 + 2 + 5, so the transaction
                // numbers stay in one column.
                label = QStringLiteral(" A Non-Student Transaction") + legacy::blanks(8);
            } else {
                const bool family = t.AccountRef < 0;
                // The maps are keyed by positive numbers, so the sign is read first and then
                // dropped: -12 becomes family 12.
                const int n = std::abs(int(t.AccountRef));
                const QString name = (family ? names.families : names.students)
                                         .value(n, legacy::padTo(QStringLiteral("(not on file)"), 30));
                label = QLatin1Char(' ') + legacy::padTo(name, 25) + QLatin1Char(' ') +
                        (family ? QStringLiteral("F-") : QStringLiteral("S-")) + fiveDigits(n);
            }
            const QString line = label + QStringLiteral(", Tr ") + fiveDigits(number) +
                                 QStringLiteral(" - ") + t.Memo + money(t.Amount, 8);
            shown.lines << line;
            clip.add(line + QLatin1Char('\n'));
        });
    }
    const QString summary = QStringLiteral("     There are ") + QString::number(count) +
                            QStringLiteral(" transactions, for a total of ") + CurrencyText(total) +
                            QLatin1Char('.');
    // Starts as true so that a run without printing passes the check further down. Only a failed
    // begin or end of the print job turns it off.
    bool printed = true;
    if (choice.print) {
        QueryPrinter printer(ctx);
        printed = printer.begin(title);
        if (printed) {
            // Prints the lines already built for the window, leaving out the title and the
            // underline at indexes 0 and 1, since the title was handed to the printer in begin.
            for (int i = 2; i < shown.lines.size(); ++i)
                printer.item(1, legacy::blanks(5) + shown.lines[i], 3, true, true);
            printer.emptyLine();
            printer.at(1, summary);
            printed = printer.end();
        }
    }
    // The summary is added and the text published before the print result is checked, so a failed
    // print job does not hold back the clipboard step.
    clip.add(QStringLiteral(" \n") + summary + QueryClip::TitleEnd);
    clip.publish();
    if (!printed)
        return shown; // nothing printed or written: no closing boxes
    ShowClosingBox(ctx, choice, shown, QStringLiteral("Summary"),
        QStringLiteral("There are ") + QString::number(count) +
            QStringLiteral(" income transactions, for a total of ") + CurrencyText(total) +
            QLatin1Char('.') + crlf + crlf +
            Closing(clip.yes(), QStringLiteral("This report has been sent to Windows Clipboard."),
                    QStringLiteral("Have A Nice Day.")));
    // When the clipboard was declined, the closing box carries only a greeting, and this further
    // message reports the completion.
    if (!clip.yes())
        OperationCompleteMessage(ctx);
    return shown;
}

// --- option 8 ------------------------------------------------------------------------------------

QueryShown FindChargesByMemo(AppContext& ctx, const QueryChoice& choice) {
    ProgramState& st = ctx.state;
    const QString crlf = st.CrLf;
    QueryClip clip(ctx);
    clip.clear();
    const QStringList explain{
        QStringLiteral("This operation will display or print a list of ledger"),
        QStringLiteral("entries which have a common word or phrase in the"),
        QStringLiteral("Charge Memo field."),
        QString(),
        QStringLiteral("                The search is Case Sensitive."),
        QString(),
        QStringLiteral("For example, assume that you enter \"Shoes\" in the"),
        QStringLiteral("charge memo field every time a student buys shoes."),
        QStringLiteral("This operation will find and list all student and family"),
        QStringLiteral("ledgers with that word in any of their charge memos,"),
        QStringLiteral("plus total charges.  If you would like a list of all"),
        QStringLiteral("Adjustments, just enter [ Adj ]."),
        QString(),
        QStringLiteral("      You can elect to display/print ALL charges,"),
        QStringLiteral("      or only charges made in a specific month."),
    };
    // The answer is stored in the shared print state as an int, so the comparison with Cancel
    // needs the same conversion.
    st.print.MsgAnswer = int(ctx.dialogs().message(
        MessageSpec{QStringLiteral("Ledger Posting Analysis"), explain.join(crlf), Icon::None,
                    Buttons::OKCancel, 1, false}));
    if (st.print.MsgAnswer == int(Answer::Cancel))
        return {};
    const QString text = AskText(ctx, QStringLiteral("Ledger Posting Analysis"),
                             QStringLiteral("Enter the word or phrase."));
    if (text.isEmpty())
        return {};
    const QString month = AskText(
        ctx, QStringLiteral("Query - Have Memo, Find Charges"),
        QStringLiteral("If you want a list of All ") + text + QStringLiteral(" items, enter [All] below.") +
            crlf + crlf +
            QStringLiteral("If you want items from only a specific Month, enter the month below "
                           "(ie, 09 = September)."));
    // Unlike an empty search word, which ends the query quietly, an empty month gives a beep.
    // "All" has to be typed to get every month.
    if (month.isEmpty()) {
        ctx.dialogs().beep();
        return {};
    }
    clip.ask();
    const QString title = QStringLiteral("Accounts with ") + text + QStringLiteral(" Charges");
    st.print.ReportTitle = title;
    clip.add(title + QueryClip::TitleEnd);
    QueryShown shown;
    // Constructed in both modes because the total is written after the scan, but it is started and
    // used only when printing was chosen.
    QueryPrinter printer(ctx);
    if (choice.print) {
        // Leaves before the ledgers are scanned and before anything is published, so a print job
        // that does not start gives an empty result.
        if (!printer.begin(title, true))
            return {};
    } else {
        shown.list = ResultList::Lst4;
        shown.lines << legacy::blanks(16) + title << QString();
        clip.add(QStringLiteral(" \r"));
    }
    Currency total;
    {
        // The inner block limits the guard's lifetime to the ledger scan, so it is gone before the
        // total is written and the closing box appears.
        BusyGuard busy(ctx.busy);
        ForEachAccountLedger(st, [&](bool, const QString& name,
                                     const QList<AccountLedgerEntry>& entries) {
            for (const AccountLedgerEntry& e : entries) {
                if (!e.Description.contains(text))
                    continue;
                const QString date = ledgerDate(e.EntryDate);
                // The month is compared as text, so it must be typed with two digits: "09" matches
                // "2024-09/15" while "9" does not. The year plays no part, so a month selects its
                // entries from every year in the ledgers. "All" must be typed with exactly this
                // capital.
                if (month != QLatin1String("All") && date.mid(5, 2) != month)
                    continue;
                total += e.Amount;
                if (choice.print) {
                    printer.item(17, name.left(20) + QStringLiteral("  ") + e.Description +
                                         QStringLiteral("  ") + money(e.Amount, 11) +
                                         QStringLiteral("  ") + date,
                                 3);
                } else {
                    const QString line = QStringLiteral("  ") + date + legacy::blanks(3) + name.left(20) +
                                         QStringLiteral("  ") + e.Description + QStringLiteral("  ") +
                                         money(e.Amount, 11);
                    shown.lines << line;
                    clip.add(line + QLatin1Char('\n'));
                }
            }
        });
    }
    bool printed = true;
    if (choice.print) {
        printer.emptyLine();
        // Column 17 is the one the printed entries start in, so the total stands under the list.
        printer.at(17, QStringLiteral("T O T A L =") + money(total, 12));
        printed = printer.end();
    }
    clip.add(QStringLiteral(" \nT O T A L = ") + money(total, 12));
    clip.publish();
    if (!printed)
        return shown;
    ShowClosingBox(ctx, choice, shown, QStringLiteral("Total ") + text + QStringLiteral(" Charges"),
        QStringLiteral("Finished!  T O T A L = ") + money(total, 12) + crlf + crlf +
            Closing(clip.yes(), QStringLiteral("The list has been sent to Windows Clipboard."),
                    QStringLiteral("Have a Nice Day!")));
    return shown;
}

// --- option 5: the income category analysis ---------------------------------------------------

std::optional<AnalysedCategory> AskAnalysisCategory(AppContext& ctx) {
    const QString typed = AskText(ctx, QStringLiteral("? ? Analize What Category ? ?"),
                              QStringLiteral("Enter the number of the income category for which you "
                                             "want an analysis."));
    if (typed.isEmpty())
        return std::nullopt;
    const int64_t number = TypedNumber(typed);
    // The range is tested on the 64-bit value, before the conversion to int, so a very large typed
    // number cannot wrap round into the range 1 to 20.
    if (number < 1 || number > 20)
        return std::nullopt;
    const IncomeCategories cats = ReadIncomeCategories(IncomeCategoryFilePath(ctx.state), int(number));
    const QString label = cats.names[std::size_t(number)];
    // A label containing five dashes in a row marks a category as not in use. It is treated like a
    // missing file: the user gets the message and no analysis starts.
    if (cats.missing || label.contains(QLatin1String("-----"))) {
        InvalidCategoryMessage(ctx);
        return std::nullopt;
    }
    return AnalysedCategory{int(number), label.trimmed(), typed};
}

// The option indexes both tables below without a check, so the caller must pass 0 to 3. Students
// outside a family are listed first, then the families, and the final total counts both.
QueryShown CategoryStatusList(AppContext& ctx, const AnalysedCategory& category, int option,
                              bool print) {
    // The two tables run in parallel: option 2 picks "Z" together with the zero balance title. A
    // new entry has to go into both at the same place.
    static const char* letters[] = {"P", "V", "Z", "-"};
    static const char* titles[] = {"ACCOUNTS PAID FOR ", "ACCOUNTS NEVER POSTED FOR ",
                                   "ACCOUNTS WITH A ZERO ($0.00) BALANCE FOR ",
                                   "ACCOUNTS WITH A CREDIT BALANCE FOR "};
    ProgramState& st = ctx.state;
    const QString letter = QString::fromLatin1(letters[option]);
    const QString title = QString::fromLatin1(titles[option]) + category.name;
    st.print.ReportTitle = title;
    // The category number is used directly as the index into Statuses, with no subtraction:
    // category 1 reads Statuses[1].
    const std::size_t n = std::size_t(category.number);
    QueryClip clip(ctx);
    clip.clear();
    // Switches the clipboard on without asking, because this report is sent there whether it is
    // shown or printed.
    clip.setYes(true);
    clip.add(title + QueryClip::TitleEnd);
    QueryShown shown;
    QueryPrinter printer(ctx);
    if (print) {
        if (!printer.begin(title))
            return {};
    } else {
        shown.list = ResultList::Lst1;
        shown.lines << title << QString();
    }
    int count = 0;
    for (const StudentRecord& s : labels::StudentsInNameOrder(st)) {
        // Family members are skipped whatever their own status letter says, since their family is
        // tested in the second loop. The status must equal the letter exactly, so an empty status
        // matches none of the four options.
        if (s.FamilyNumber > 0 || s.Statuses[n] != letter)
            continue;
        ++count;
        // Only the first character of the codes is looked at, so a "t" further along leaves the
        // mark blank. The blank keeps the names aligned with those that are marked.
        const QString mark = s.Codes.startsWith(QLatin1Char('t')) ? QStringLiteral("t")
                                                                   : QStringLiteral(" ");
        const QString line = mark + QLatin1Char(' ') + s.Name.left(25);
        clip.add(line + QLatin1Char('\r'));
        if (print)
            printer.twoColumns(mark + QLatin1Char(' ') + s.Name, 15, 54, 3);
        else
            shown.lines << line;
    }
    if (print) {
        printer.emptyLine();
        printer.emptyLine();
        // Resets the two-column placement, so the first family does not carry on from wherever the
        // last student ended.
        printer.restartColumns();
    } else {
        shown.lines << QString();
    }
    for (const FamilyRecord& f : labels::FamiliesInNameOrder(st)) {
        if (f.Statuses[n] != letter)
            continue;
        ++count;
        clip.add(f.Name.left(25) + QLatin1Char('\r'));
        if (print)
            printer.twoColumns(QStringLiteral("  ") + f.Name, 15, 54, 3);
        else
            shown.lines << f.Name.left(25);
    }
    const QString total = QStringLiteral("TOTAL = ") + QString::number(count);
    clip.add(total + QLatin1Char('\r'));
    bool printed = true;
    if (print) {
        printer.emptyLine();
        printer.emptyLine();
        printed = printer.end();
    } else {
        shown.lines << QString() << total;
    }
    // Published before the print result is examined. After a failed print job the list has been
    // passed on, but the closing box that announces it is left out.
    clip.publish();
    if (!printed)
        return shown;
    ShowBox(ctx, QStringLiteral("? QUERY ?"),
        QStringLiteral("Finished!  This Report has been sent to Windows Clipboard."));
    return shown;
}

// Makes two separate passes: the records give the number of accounts per status letter, and the
// ledgers give the charges and their amounts. The figures come from different data, so the status
// counts need not add up to the number of charges.
void CategoryStatistics(AppContext& ctx, const AnalysedCategory& category) {
    ProgramState& st = ctx.state;
    const QString crlf = st.CrLf;
    const std::size_t n = std::size_t(category.number);
    QueryClip clip(ctx);
    clip.clear();
    clip.setYes(true);
    clip.add(QStringLiteral("List of Accounts Charged for ") + category.name + QueryClip::TitleEnd);
    // "P", "V", "Z", "-", "+"
    std::array<int, 5> counts{};
    // The position of a letter here is its index in counts, and the message box reads counts[0] to
    // counts[4] in this same order. "Z" is at position 2 and so raises the zero balance figure.
    const QString letters = QStringLiteral("PVZ-+");
    const auto countStatus = [&](const QString& status) {
        // An empty status is turned into -1, which also avoids calling at(0) on an empty string. A
        // letter outside the five gives -1 from indexOf and is left uncounted.
        const qsizetype i = status.isEmpty() ? -1 : letters.indexOf(status.at(0));
        if (i >= 0)
            ++counts[std::size_t(i)];
    };
    Currency studentTotal, familyTotal;
    int studentEntries = 0, familyEntries = 0;
    {
        BusyGuard busy(ctx.busy);
        for (const StudentRecord& s : labels::StudentsInNameOrder(st))
            if (s.FamilyNumber <= 0)
                countStatus(s.Statuses[n]);
        for (const FamilyRecord& f : labels::FamiliesInNameOrder(st))
            countStatus(f.Statuses[n]);
        bool familiesStarted = false;
        ForEachAccountLedger(st, [&](bool family, const QString& name,
                                     const QList<AccountLedgerEntry>& entries) {
            // The visitor is called for a family even when its ledger is empty, so the separator
            // is added at the first family, whether or not that family has a matching charge.
            if (family && !familiesStarted) {
                familiesStarted = true;
                clip.add(QStringLiteral("  \r"));
            }
            for (const AccountLedgerEntry& e : entries) {
                if (e.Category != category.number)
                    continue;
                clip.add(name.rightJustified(33, QLatin1Char(' ')) + QLatin1Char('\t') +
                         money(e.Amount, 11) + QLatin1Char('\r'));
                (family ? familyTotal : studentTotal) += e.Amount;
                ++(family ? familyEntries : studentEntries);
            }
        });
        // With no families on file the separator has not been added yet. Adding it here gives the
        // text the same layout before the total.
        if (!familiesStarted)
            clip.add(QStringLiteral("  \r"));
        clip.add(QStringLiteral("   \r") + QStringLiteral("Total Charged: ") +
                 money(studentTotal + familyTotal, 11) + QLatin1Char('\r') +
                 QStringLiteral("Compiled: ") + legacy::shortDate(ctx.clock().today()) +
                 QLatin1Char('\r'));
    }
    clip.publish();
    ShowBox(ctx, QStringLiteral("Analysis of Category ") + category.name,
        QStringLiteral("Accounts Paid = ") + QString::number(counts[0]) + crlf +
            QStringLiteral("Accounts Never Posted = ") + QString::number(counts[1]) + crlf +
            QStringLiteral("Accounts with A Zero Balance = ") + QString::number(counts[2]) + crlf +
            QStringLiteral("Accounts with A Credit Balance = ") + QString::number(counts[3]) + crlf +
            QStringLiteral("Accounts with A Balance Due = ") + QString::number(counts[4]) + crlf +
            crlf + QStringLiteral("Student Accounts Charged = ") + QString::number(studentEntries) +
            crlf + QStringLiteral("Student Amount Charged = ") + money(studentTotal, 11) + crlf +
            crlf + QStringLiteral("Family Accounts Charged = ") + QString::number(familyEntries) +
            crlf + QStringLiteral("Family Amount Charged = ") + money(familyTotal, 11) + crlf +
            crlf + QStringLiteral("Total Amount Charged = ") + money(studentTotal + familyTotal, 11) +
            crlf + crlf + QStringLiteral("(A list of the ") +
            QString::number(studentEntries + familyEntries) + QStringLiteral(" Accounts Charged") +
            crlf + QStringLiteral("has been sent to Windows ClipBoard.)"));
}

// Runs through its checks and questions before the print job starts, so each early return up to
// there leaves nothing half printed. Payments are then grouped by account and matched to the
// students of the class in name order.
void ClassPaymentAnalysis(AppContext& ctx, const AnalysedCategory& category, bool fontChosen) {
    ProgramState& st = ctx.state;
    const QString crlf = st.CrLf;
    if (!fontChosen) {
        DataEntryProblem(ctx, QStringLiteral("Font/Font Size not selected."));
        return;
    }
    const int classCount = LoadClassCount(st);
    const QString answer = AskText(
        ctx, QStringLiteral("Class Analysis"),
        QStringLiteral("Enter the Number of the class for which you want this income analysis.") +
            crlf + crlf + QStringLiteral("(1 thru Max ") + QString::number(classCount) +
            QLatin1Char(')'));
    if (answer.isEmpty())
        return;
    const int64_t classNumber = TypedNumber(answer);
    const QList<ClassRecord> classes = ReadClasses(st);
    // The order of the tests matters: the range checks come first so that the index in the last
    // one is valid. Class 1 is at index 0, and a record whose own Number evaluates to 0 counts as
    // no class.
    if (classNumber < 1 || classNumber > classCount || classNumber > classes.size() ||
        legacy::Val(classes[qsizetype(classNumber - 1)].Number) == 0) {
        DataEntryProblem(ctx, QStringLiteral("No Such Class Number"));
        return;
    }
    const ClassRecord& cls = classes[qsizetype(classNumber - 1)];
    st.print.MsgAnswer = int(ctx.dialogs().message(MessageSpec{
        QStringLiteral("Class Analysis"),
        QStringLiteral("This report is a printout only (and sent to the Clipboard).  Make sure "
                       "that your printer is on."),
        Icon::None, Buttons::OKCancel, 1, false}));
    if (st.print.MsgAnswer == int(Answer::Cancel))
        return;
    QueryPrinter printer(ctx);
    // The copies question comes before the busy display and the clipboard are set up. The job
    // itself is started separately by startJob, once the title has been built.
    if (!printer.confirmCopies())
        return;
    BusyGuard busy(ctx.busy);
    // The range leaves two steps beyond the student count, and the same limit caps the progress
    // below, so more records than StudentCount cannot push it past the end.
    busy.setRange(0, st.files.StudentCount + 2);
    busy.setProgress(0);
    QueryClip clip(ctx);
    clip.clear();
    clip.setYes(true);
    const QString title = answer + QLatin1Char(' ') + cls.Description.trimmed() +
                          QStringLiteral(" - Payments Received for ") + category.name;
    clip.add(title + QueryClip::TitleEnd);
    // A job that does not start ends the report before the transactions are read and before the
    // clipboard is published.
    if (!printer.startJob(title))
        return;
    // The category's payments of every account, TRANS.DAT read once, in file order.
    std::unordered_map<int, std::vector<TransactionRecord>> paid;
    if (OpenTransFile(ctx) || st.files.TransactionCount > 0)
        ForEachTransaction(ctx, [&](int, const TransactionRecord& t) {
            if (t.Category == category.number)
                paid[t.AccountRef].push_back(t);
        });
    int place = 0;
    for (const StudentRecord& s : labels::StudentsInNameOrder(st)) {
        busy.setProgress(std::min(++place, st.files.StudentCount + 2));
        // Slot 0 is not searched for the class number: a value of 0 or less there skips the
        // student. The search begins at slot 1, so a slot 0 that happens to equal the class number
        // gives no false match.
        if (s.Classes[0] <= 0 ||
            std::find(s.Classes.begin() + 1, s.Classes.end(), classNumber) == s.Classes.end())
            continue;
        // Builds the key in the form of AccountRef, which the payments are grouped by: a member of
        // family 12 looks under -12, student 45 without a family under 45. Two members of one
        // family in the same class therefore both show the family's payments.
        const int account = s.FamilyNumber > 0 ? -int(s.FamilyNumber) : int(s.Number);
        const auto it = paid.find(account);
        if (it == paid.end() || it->second.empty()) {
            const QString zero =
                legacy::formatNumber(Currency(), QStringLiteral("#,##0.00")).rightJustified(8);
            // Starts one column before the payment lines, at 27 instead of 28, so the star hangs
            // in front and the names stay aligned. The clipboard line has a leading blank before
            // the star.
            printer.item(27, QLatin1Char('*') + s.Name + QStringLiteral("  ") + zero, 6);
            clip.add(QStringLiteral(" *") + s.Name + QStringLiteral("  ") + zero + QLatin1Char('\r'));
            continue;
        }
        // An account with several payments gets one line for each, with the student's name
        // repeated, in the order the transactions were read.
        for (const TransactionRecord& t : it->second) {
            const QString text =
                s.Name + QStringLiteral("  ") +
                legacy::formatNumber(t.Amount, QStringLiteral("#,##0.00")).rightJustified(8) +
                QStringLiteral("  ") + monthDay(t.TransDate);
            clip.add(text + QLatin1Char('\r'));
            printer.item(28, text, 6);
        }
    }
    printer.emptyLine();
    printer.at(3, QStringLiteral("These students, registered in Class ") + answer +
                      QStringLiteral(", have had these payments credited to ") + category.name +
                      QLatin1Char('.'));
    const bool printed = printer.end();
    // Closed by hand because the guard lives until the function ends, and the message box below
    // would otherwise appear while it is still active.
    busy.close();
    // Comes before the print check, so the list is passed to the clipboard helper even when ending
    // the print job fails. Only the final message depends on the printing.
    clip.publish();
    if (!printed)
        return;
    ShowBox(ctx, QStringLiteral("? QUERY ?"),
        QStringLiteral("Finished.  A list of students registered in Class ") + answer +
            QStringLiteral(" with payments credited to ") + category.name +
            QStringLiteral(" has been printed and sent to the Clipboard."));
}

} // namespace bv::queries
