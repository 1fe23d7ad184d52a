/*
 * Adds up the payments of one calendar year by account and category and turns them into display
 * lines or printed tax receipts. The entries are checked first; then ReadReceiptFolders loads one
 * or two academic-year folders into YearPayments tables, CollectAccount joins them for one
 * account, and ReceiptDisplayLines or PrintOfficialReceipt sets out the result. PrintReceiptRun
 * does this account by account in name order and stops at the first receipt that fails. Category
 * arrays are used from 1 to 20, and payments of families are looked up under the negated family
 * number.
 */
#include "income/yearreceipts.h"

#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "records/familyfields.h"
#include "records/studentlist.h"
#include "core/data/yearfolders.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/data/lookups.h"
#include "income/categories.h"

#include <QDateTime>

namespace bv {

using platform::Icon;

ReceiptCategories ReadReceiptCategories(const ProgramState& state) {
    const IncomeCategories file = ReadIncomeCategories(IncomeCategoryFilePath(state));
    ReceiptCategories c;
    for (int n = 1; n <= IncomeCategories::Count; ++n) {
        const QString& line = file.names[std::size_t(n)];
        // The name is characters 3 to 11 of the line, counted from 0, and so lies inside the
        // caption, which is characters 0 to 12. It is padded to nine so that the amounts after it
        // line up in ReceiptDisplayLines.
        c.names[std::size_t(n)] = legacy::padTo(line.mid(3, 9), 9);
        c.captions[std::size_t(n)] = line.left(13);
        // A name beginning with "--" marks a category that is not in use.
        c.inUse[std::size_t(n)] = !c.names[std::size_t(n)].startsWith(QLatin1String("--"));
        // Kind "T" makes a category tuition, whatever its case and the blanks around it.
        // CollectReceipt puts all such categories into one sum.
        c.tuition[std::size_t(n)] =
            file.kinds[std::size_t(n)].trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    }
    return c;
}

void YearPayments::add(const TransactionRecord& t) {
    // The category is used as an array index below, so one outside 1 to 20 must be dropped here. A
    // payment without an account has nowhere to go.
    if (t.Category < 1 || t.Category > 20 || t.AccountRef == 0)
        return;
    // The first payment of an account creates its row of sums; an account with no payment counted
    // has no row, and of() returns null for it.
    Sums& s = sums_[t.AccountRef];
    s[std::size_t(t.Category)] = s[std::size_t(t.Category)] + t.Amount;
}

const YearPayments::Sums* YearPayments::of(int accountRef) const {
    const auto it = sums_.find(accountRef);
    // The pointer leads into this table, so it must not be used after the YearPayments is gone.
    return it == sums_.end() ? nullptr : &it->second;
}

YearPayments ReadYearPayments(const QString& folder, const QString& calendarYear,
                              FolderReads& reads) {
    YearPayments payments;
    // The folder holds an academic year, which can touch two calendar years, so the first callback
    // picks the wanted year and the second adds what passed. Read failures gather in reads for the
    // caller to report.
    ForEachYearTransaction(
        folder, reads,
        [&](const TransactionRecord& t) { return TransactionYearText(t) == calendarYear; },
        [&](const TransactionRecord& t) { payments.add(t); });
    return payments;
}

ReceiptSums CollectReceipt(const ReceiptRequest& request,
                           const QList<const YearPayments*>& folders, int accountRef) {
    ReceiptSums r;
    for (const YearPayments* folder : folders) {
        // A null folder, or one without payments for this account, adds nothing.
        const YearPayments::Sums* sums = folder ? folder->of(accountRef) : nullptr;
        if (!sums)
            continue;
        for (std::size_t n = 1; n <= 20; ++n) {
            if (!request.checked[n])
                continue;
            // Checked tuition categories run together, the others keep their own sums. With 300
            // and 50 in two tuition categories and 40 in category 5, tuition is 350, sums[5] is 40
            // and the total comes to 390.
            if (request.categories.tuition[n])
                r.tuition = r.tuition + (*sums)[n];
            else
                r.sums[n] = r.sums[n] + (*sums)[n];
        }
    }
    // Tuition enters the total whatever its sign, as its line is shown even at zero.
    r.total = r.tuition;
    for (int n = 1; n <= 20; ++n) {
        const std::size_t i = std::size_t(n);
        // Tested only after all folders are added: -20 in one folder and 50 in the other give 30,
        // which is listed. A category at zero or below is neither listed nor added, so the total
        // agrees with the lines shown.
        if (request.checked[i] && !request.categories.tuition[i] && r.sums[i] > Currency()) {
            r.listed << n;
            r.total = r.total + r.sums[i];
        }
    }
    return r;
}

ReceiptFolders ReadReceiptFolders(const ProgramState& state, const ReceiptRequest& request,
                                  const QString& year2, bool families) {
    ReceiptFolders f;
    f.current = ReadYearPayments(state.folders.YearStudioFolder, request.calendarYear, f.reads);
    // An empty year2 means a run over the current folder alone; second and secondNumbers then stay
    // empty.
    if (!year2.isEmpty()) {
        f.twoFolders = true;
        const QString folder =
            ExistingYearLocationFolder(state, year2, state.folders.CurrentLocation, f.reads);
        // Taken after the folder lookup and before the second read, so that the comparison below
        // sees just the failures of the second folder's payments and account numbers.
        const auto unreadable = f.reads.unreadableFiles.size();
        f.second = ReadYearPayments(folder, request.calendarYear, f.reads);
        f.secondNumbers = AccountNumbersIn(folder, families, f.reads);
        // year2Read is filled in only when a folder was found and nothing in it failed to read.
        // The receipts take the second year's name from it, so an incomplete year is not named,
        // though twoFolders stays true.
        if (!folder.isEmpty() && f.reads.unreadableFiles.size() == unreadable)
            f.year2Read = year2;
    }
    return f;
}

ReceiptSums CollectAccount(const ReceiptRequest& request, const ReceiptFolders& folders,
                           int number, bool family) {
    // The list holds pointers into folders and serves this call alone.
    QList<const YearPayments*> from{&folders.current};
    // The second folder counts only when its own account file has the number too; otherwise
    // payments found there under that number are left out.
    if (folders.twoFolders && folders.secondNumbers.count(number))
        from << &folders.second;
    // Account numbers are looked up unsigned, payments signed: family 12 is 12 in secondNumbers
    // but -12 in the sums, which keeps it apart from student 12.
    return CollectReceipt(request, from, family ? -number : number);
}

QString ReceiptAmount(Currency amount) {
    // A text of six characters gets three blanks in front; one longer than nine is kept whole and
    // would push past the column.
    return CurrencyText(amount).rightJustified(9);
}

QStringList ReceiptDisplayLines(const ReceiptRequest& request, const QString& name,
                                const ReceiptSums& sums, const QString& currentYear,
                                const QString& year2) {
    // The tuition label is 14 characters, as is a category line's lead of one blank, the
    // nine-character name and four blanks, so their amounts start in the same column. Tuition is
    // shown even when nothing was paid.
    QStringList lines{QStringLiteral(" "),
                      QStringLiteral("  Payments for Calendar Year ") + request.calendarYear,
                      QStringLiteral(" "), name,
                      QStringLiteral(" TUITION      ") + ReceiptAmount(sums.tuition)};
    for (int n : sums.listed)
        lines << QStringLiteral(" ") + request.categories.names[std::size_t(n)] +
                     QStringLiteral("    ") + ReceiptAmount(sums.sums[std::size_t(n)]);
    lines << QStringLiteral(" Total Amount Paid =  ") + ReceiptAmount(sums.total)
          << QStringLiteral(" ");
    // An empty year2 leaves out the line naming the years.
    if (!year2.isEmpty())
        lines << QStringLiteral(" (From years ") + currentYear + QStringLiteral(" and ") + year2 +
                     QStringLiteral(")");
    return lines;
}

// --- the entries ---------------------------------------------------------------------------

QString Year2MissingText(const ProgramState& state) {
    return QStringLiteral("You must make an entry in the Year 2 Text Box if you want ") +
           state.profile.Word +
           QStringLiteral(" to compile data from more than one year.  Otherwise, change the How "
                          "Many Years Text Box to read one (1).");
}

std::optional<ReceiptEntryProblem> CheckReceiptEntries(const ProgramState& state,
                                                       const ReceiptEntries& e) {
    // The tests run in this order and the first that fails is returned, so the user sees one
    // problem at a time. Some problems name the box at fault, others leave it at its default.
    const QString& current = state.folders.CurrentYear;
    if (e.year1 != current)
        return ReceiptEntryProblem{QStringLiteral("The First Year must equal your current year (") +
                                   current + QStringLiteral(".  Please change it.")};
    const double years = legacy::Val(e.howManyYears);
    // Anything above 1 counts as two years, both in the Year 2 test below and in
    // ReceiptTwoFolders; the two must stay alike.
    if (years < 1 || years > 2)
        return ReceiptEntryProblem{QStringLiteral("You have entered an incorrect number of years.  "
                                                  "Please enter 1 or 2."),
                                   ReceiptBox::HowManyYears};
    if (years > 1 && e.year2.isEmpty())
        return ReceiptEntryProblem{Year2MissingText(state)};
    // ReadYearPayments compares the calendar year as text, so its length matters as well as its
    // value: "1998" followed by a blank has five characters and is refused.
    if (e.whatYear.size() != 4)
        return ReceiptEntryProblem{QStringLiteral("The Calendar Year that you entered is not a "
                                                  "valid year.  Please enter again."),
                                   ReceiptBox::WhatYear};
    const double year = legacy::Val(e.whatYear);
    if (year < 1990 || year > 2099)
        return ReceiptEntryProblem{
            QStringLiteral("Please enter a Calendar Year between 1990 and 2099."),
            ReceiptBox::WhatYear};
    if (!e.anyChecked)
        return ReceiptEntryProblem{QStringLiteral("You must check at least one Income Category.")};
    return std::nullopt;
}

std::optional<ReceiptEntryProblem> CheckReceiptYear2(const ProgramState& state,
                                                     const ReceiptEntries& e) {
    // Meant for a run over two years: CheckReceiptEntries tests Year 2 just for being empty, and
    // lets it be empty when one year is asked for.
    if (!IsListedYear(state.config.YearList, e.year2))
        return ReceiptEntryProblem{
            QStringLiteral("You have entered an invalid year for Year 2.  Please enter one of the "
                           "data years that you have on your computer."),
            ReceiptBox::Year2};
    // The same folder read twice would count each of its payments double.
    if (e.year2 == e.year1)
        return ReceiptEntryProblem{
            QStringLiteral("You can not have both years the same.  Please change Year 2, or enter "
                           "[1] in the Number of Years Text Box."),
            ReceiptBox::Year2};
    return std::nullopt;
}

bool ReceiptTwoFolders(const QString& howManyYears) {
    return legacy::Val(howManyYears) > 1;
}

// --- the official tax receipt --------------------------------------------------------------

QString OfficialReceiptTitle(const QString& calendarYear) {
    return QStringLiteral("Official Tax Receipt for Dance Class Payments - Tax Year ") +
           calendarYear;
}

QString OfficialReceiptHeading(const OfficialReceipt& r) {
    return (r.family ? QStringLiteral("Family No. ") : QStringLiteral("Student No. ")) +
           QString::number(r.number) + QStringLiteral("  -  ") + r.name;
}

std::optional<OfficialReceipt> StudentReceiptAccount(AppContext& ctx, int position) {
    auto& file = ctx.state.files.StudentFile;
    // position is the record's place in the file, not the student number. A missing file or record
    // gives no receipt.
    const auto s = file ? file->get(position) : std::nullopt;
    if (!s)
        return std::nullopt;
    OfficialReceipt r;
    r.number = s->Number;
    r.name = FirstNameFirst(s->Name.trimmed());
    // Padded because the value is printed underlined, blanks included, so a short or empty name
    // still gets a line.
    r.guardian = legacy::padTo(s->Guardian, 30);
    r.birthDate = s->BirthDate;
    return r;
}

std::optional<OfficialReceipt> FamilyReceiptAccount(AppContext& ctx, int position) {
    ProgramState& st = ctx.state;
    auto& file = st.files.FamilyFile;
    const auto f = file ? file->get(position) : std::nullopt;
    if (!f)
        return std::nullopt;
    OfficialReceipt r;
    r.family = true;
    r.number = f->Number;
    // Kept in two forms: padded for the underlined payer line, trimmed for the heading.
    r.mailingName = legacy::padTo(f->MailingName, 35);
    r.name = f->MailingName.trimmed();
    // The list is counted from 1 and so has one entry more than there are students. Any other size
    // means it is not loaded or is out of step, and StudentPosition below needs it.
    if (st.files.StudentNumbers.size() != std::size_t(st.files.StudentCount) + 1)
        LoadStudentNumbers(st);
    for (int slot = 1; slot <= 6; ++slot) {
        const int member = f->Members[std::size_t(slot)];
        // An empty member slot is passed over; the members after it still count.
        if (member <= 0)
            continue;
        const int at = StudentPosition(st, member);
        const auto s = at > 0 && st.files.StudentFile ? st.files.StudentFile->get(at)
                                                     : std::nullopt;
        if (!s) {
            // The number is put in the hand-over state before the message, which is given none
            // itself.
            st.handOver.SelectedNumber = member;
            RecordNotFoundMessage(ctx);
            ctx.dialogs().message(QStringLiteral("Serious Problem"),
                                  QStringLiteral("Student not found in your database."));
            // One member that cannot be found gives up the whole receipt rather than printing it
            // with a child left out, and PrintReceiptRun stops there.
            return std::nullopt;
        }
        r.members << ReceiptMember{FirstNameFirst(s->Name.trimmed()), s->BirthDate};
    }
    return r;
}

namespace {

// A bold label and its value, underlined and not bold, on one line.
void labelAndValue(PrintSupport& print, int column, const QString& label, const QString& value,
                   bool newline = true) {
    // The canvas must exist, so this is for use once StartPrintJob has succeeded. Bold and
    // underline are both off again at the end, and the lines that follow depend on that.
    platform::PrintCanvas& c = *print.canvas();
    c.setBold(true);
    print.PrintAt(column, label, false);
    c.setBold(false);
    c.setUnderline(true);
    c.print(value, newline);
    c.setUnderline(false);
}

// No date is printed for a record without one (rather than 30 Dec 1899).
QString birthDateText(const ProgramState& st, double day) {
    if (day == 0)
        return QStringLiteral(" ");
    return legacy::formatDate(legacy::dateFromDayNumber(day), st.config.DateFormat) +
           QLatin1Char(' ');
}

} // namespace

bool PrintOfficialReceipt(AppContext& ctx, PrintSupport& print, const ReceiptRequest& request,
                          const OfficialReceipt& r, const QString& year2) {
    ProgramState& st = ctx.state;
    platform::PrintCanvas* canvas = print.StartPrintJob(OfficialReceiptTitle(request.calendarYear));
    // No job was started, so there is nothing to end; false stops a run.
    if (!canvas)
        return false;
    platform::PrintCanvas& c = *canvas;
    const QString courier = QStringLiteral("Courier New");

    c.setFontName(courier);
    c.setFontSize(12);
    const QString heading = OfficialReceiptHeading(r);
    // The column must be set before PrintBoldLine, which is given none. It is worked out for a
    // line of 80 characters.
    st.print.PrintTab = PrintSupport::HeadingColumn(int(heading.size()), 80);
    print.PrintBoldLine(heading);
    c.newLine();

    c.setFontSize(10);
    labelAndValue(print, 13, QStringLiteral("Paid to: "),
                  st.config.SchoolName + QStringLiteral("   "));
    print.PrintAt(22, request.returnLine1);
    print.PrintAt(22, request.returnLine2);
    c.newLine();
    labelAndValue(print, 13, QStringLiteral("For: "),
                  QStringLiteral("Supervised Children's Dance/Gymnastics/Movement Physical "
                                 "Activities "));
    c.newLine();
    if (!r.family) {
        // The line is kept open so that the birthday follows straight after the name, however long
        // that is. labelAndValue would start it at a fixed column, so its steps are written out
        // below.
        labelAndValue(print, 13, QStringLiteral("Student's Name: "), r.name, false);
        c.setBold(true);
        c.print(QStringLiteral("   Birthday: "), false);
        c.setBold(false);
        c.setUnderline(true);
        c.print(birthDateText(st, r.birthDate));
        c.setUnderline(false);
        c.newLine();
        labelAndValue(print, 13, QStringLiteral("Name of Payer: "), r.guardian);
        c.newLine();
        c.newLine();
    } else {
        labelAndValue(print, 13, QStringLiteral("Name of Family Payer: "), r.mailingName);
        c.newLine();
        print.PrintAt(13, QStringLiteral("Names of Children: "));
        for (const ReceiptMember& m : r.members) {
            // Cut to 30 characters, a name starting at column 26 ends at 55 at the latest and
            // stays clear of the birthday at 57.
            print.PrintAt(26, m.name.left(30), false);
            labelAndValue(print, 57, QStringLiteral("Birthday: "), birthDateText(st, m.birthDate));
        }
        c.newLine();
        if (!r.twoFolders)
            c.newLine();
    }

    c.setFontSize(12);
    c.setBold(true);
    print.PrintAt(30, QStringLiteral("Category"), false);
    print.PrintAt(50, QStringLiteral("Amount"));
    c.newLine();
    c.setBold(false);
    print.PrintAt(30, QStringLiteral("TUITION"), false);
    // Nine characters from column 47 end at column 55, right under the end of the "Amount"
    // heading, which starts at 50. This relies on the fixed pitch of Courier New and on
    // ReceiptAmount's width.
    print.PrintAt(47, ReceiptAmount(r.sums.tuition));
    for (int n : r.sums.listed) {
        print.PrintAt(30, request.categories.names[std::size_t(n)], false);
        print.PrintAt(47, ReceiptAmount(r.sums.sums[std::size_t(n)]));
    }
    c.newLine();
    c.newLine();
    // With a four-digit year the label is 28 characters; from column 18 it ends at 45, before the
    // amount at 47.
    const int totalColumn = r.family && !r.twoFolders ? 17 : 18;
    print.PrintAt(totalColumn,
                  QStringLiteral("Total Amount Paid in ") + request.calendarYear +
                      QStringLiteral(" = "),
                  false);
    print.PrintAt(47, ReceiptAmount(r.sums.total));
    c.newLine();
    // Depends on the second year having been read in full, not on twoFolders: a run over two
    // folders can go without this line.
    if (r.compiledLine) {
        c.setFontSize(10);
        print.PrintAt(22, QStringLiteral("(Compiled from Academic Years ") +
                              st.folders.CurrentYear + QStringLiteral(" and ") + year2 +
                              QLatin1Char(')'));
        c.newLine();
    }
    c.newLine();
    c.newLine();

    c.setFontName(QStringLiteral("Arial"));
    c.setFontSize(9);
    c.setBold(false);
    // The program's clock is used when there is one, so the printed time agrees with it; otherwise
    // the system time.
    const QDateTime now = ctx.services.clock ? ctx.clock().now() : QDateTime::currentDateTime();
    print.PrintAt(13, QStringLiteral("Printed for ") + st.config.SchoolName +
                          st.config.LocationCaptionSuffix + QStringLiteral(", ") +
                          legacy::formatDate(now.date(), QStringLiteral("dddd, mmmm d, yyyy")) +
                          QStringLiteral(", ") +
                          legacy::formatDateTime(now, QStringLiteral("h:mm:ss AM/PM")));
    return print.EndDocument();
}

} // namespace bv

namespace bv {

bool PrintReceiptRun(AppContext& ctx, const ReceiptRequest& request, ReceiptAccounts accounts,
                     const QString& year2) {
    // A run over both reads one folder only; its second-folder numbers are
    // those of the students' file (runs over two folders take one kind).
    const ReceiptFolders folders = ReadReceiptFolders(ctx.state, request, year2,
                                                      accounts == ReceiptAccounts::Families);
    // What was not read is said before anything prints; the receipts name
    // only the years they were compiled from.
    ReportFolderReads(ctx, folders.reads);
    return PrintReceiptRun(ctx, request, accounts, folders);
}

bool PrintReceiptRun(AppContext& ctx, const ReceiptRequest& request, ReceiptAccounts accounts,
                     const ReceiptFolders& folders) {
    ProgramState& st = ctx.state;
    FileState& files = st.files;
    const bool students = accounts != ReceiptAccounts::Families;
    const bool families = accounts != ReceiptAccounts::Students;
    // Each name index is built only for the kind of account printed, and must be there before the
    // counts below are taken from its size.
    if (students)
        BuildStudentsByName(st);
    if (families) {
        BuildFamilyNumbers(st);
        BuildFamiliesByName(st);
    }
    // Needed for family receipts, which find their members' records by student number.
    LoadStudentNumbers(st);

    // The index is counted from 1, so its last entry is at size minus 1. The smaller bound keeps
    // the loop inside it; an empty index gives -1 and the loop does not run.
    const int studentCount = std::min<int>(files.StudentCount, int(files.StudentsByName.size()) - 1);
    const int familyCount = std::min<int>(files.FamilyCount, int(files.FamiliesByName.size()) - 1);
    int maximum = 0;
    switch (accounts) {
    case ReceiptAccounts::StudentsAndFamilies: maximum = files.StudentCount + files.FamilyCount + 4; break;
    case ReceiptAccounts::Students: maximum = files.StudentCount + 5; break;
    case ReceiptAccounts::Families: maximum = files.FamilyCount + 4; break;
    }
    BusyGuard busy(ctx.busy);
    busy.setRange(1, maximum);
    int progress = 1;
    busy.setProgress(progress);
    PrintSupport print(ctx);
    // Called once before the first receipt, as each receipt is a print job of its own within the
    // series.
    print.BeginDocumentSeries();
    const bool compiled = folders.twoFolders;

    bool finished = true;
    auto printOne = [&](OfficialReceipt& receipt) {
        receipt.sums = CollectAccount(request, folders, receipt.number, receipt.family);
        receipt.twoFolders = compiled;
        receipt.compiledLine = !folders.year2Read.isEmpty();
        // Passes the year that was really read, not the one asked for, so that the receipt names
        // no other.
        if (!PrintOfficialReceipt(ctx, print, request, receipt, folders.year2Read))
            return false;
        // Progress moves by receipts printed, not records passed. With 100 students of whom 40
        // belong to families, a students' run ends at 61 of 105; the limit keeps it inside the
        // range.
        busy.setProgress(std::min(++progress, maximum));
        return true;
    };
    if (students) {
        for (int i = 1; i <= studentCount && finished; ++i) {
            const int position = files.StudentsByName[std::size_t(i)];
            const auto s = files.StudentFile ? files.StudentFile->get(position) : std::nullopt;
            // Students with a family number get no receipt of their own, even in a run over
            // students alone. A record that cannot be read is passed over and does not stop the
            // run.
            if (!s || s->FamilyNumber != 0)
                continue;
            std::optional<OfficialReceipt> receipt = StudentReceiptAccount(ctx, position);
            // False ends this loop and keeps the family loop below from starting.
            finished = receipt && printOne(*receipt);
        }
    }
    if (families) {
        for (int i = 1; i <= familyCount && finished; ++i) {
            std::optional<OfficialReceipt> receipt =
                FamilyReceiptAccount(ctx, files.FamiliesByName[std::size_t(i)]);
            // Unlike the student loop, a family record that cannot be read ends the run, as does a
            // member missing from the student file.
            finished = receipt && printOne(*receipt);
        }
    }
    // Reached after a failure as well, since a failure merely clears finished.
    busy.close();
    return finished;
}

} // namespace bv
