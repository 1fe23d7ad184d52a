/*
 * Turns one account into a statement in three steps: the record and the run's options become a
 * StatementContent, the content is laid out on an open print document, and the record is billed
 * with the content's date and balance. PrintOneStatement keeps that order, so an account whose
 * page failed is not billed. BuildStatement works through the shared record buffers StudentRec and
 * FamilyRec, so reading another record overwrites what the one before left there. Billing takes
 * its figures from the content and not from a new calculation, so page and record agree.
 */
#include "receivables/statement.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "receivables/statementsettings.h"

#include <cmath>

namespace bv {

namespace {

using legacy::padTo;
using legacy::rtrim;

// A currency amount right-aligned in 9 characters; a wider one is kept whole.
QString amountColumn(Currency amount) {
    return CurrencyText(amount).rightJustified(9, QLatin1Char(' '));
}

QString fiveDigits(int number) {
    return legacy::formatNumber(double(number), QStringLiteral("00000"));
}

// The calendar's range of day numbers (1 Jan 100 to 31 Dec 9999).
bool isCalendarDay(double day) {
    // The finite test is needed because a stored double can hold any bit pattern. The upper bound
    // is exclusive, so a time of day on the last date, such as 2958465.75, still passes.
    return std::isfinite(day) && day >= -657434.0 && day < 2958466.0;
}

QString classText(const ClassEnrolment& classes, const QString& codes, const QString& word) {
    QString text = word;
    // Slot 0 holds the count, so the classes start at 1; empty slots are passed over wherever they
    // stand.
    for (int slot = 1; slot <= 25; ++slot)
        if (classes[std::size_t(slot)] >= 1)
            text += QLatin1Char(' ') + QString::number(classes[std::size_t(slot)]);
    // The cut to 30 characters comes before the codes are added, so a long list of classes loses
    // its end while the codes in brackets stay whole.
    return text.left(30) + QStringLiteral(" (") + rtrim(codes) + QLatin1Char(')');
}

QString memberLine(const StudentRecord& member) {
    QString line = fiveDigits(member.Number) + QLatin1Char(' ') + member.Name.trimmed() +
                   QStringLiteral(" Class(es) ");
    // The count comes from the file and sets how far the slots are read, so it is held to 25; a
    // stored -1 lists nothing and a stored 40 lists 25.
    const int count = std::clamp<int>(member.Classes[0], 0, 25);
    for (int slot = 1; slot <= count; ++slot)
        line += QString::number(member.Classes[std::size_t(slot)]) + QLatin1Char(' ');
    return line;
}

QString memberCountLine(const StudentRecord& member) {
    return fiveDigits(member.Number) + QLatin1Char(' ') + member.Name.trimmed() + QLatin1Char(' ') +
           QString::number(member.Classes[0]) + QStringLiteral(" Class(es)");
}

const QString PleaseReturnLine =
    QStringLiteral("(Please return the top part of the statement with your payment.  Thank you!)");

void printCentred(platform::PrintCanvas& c, const QString& text) {
    c.setCurrentX((c.pageWidth() - c.textWidth(text)) / 2);
    c.print(text);
}

} // namespace

// Fills the record buffer, formats each part from it, and gives up as soon as a record cannot be
// read or a member is not found. It bills nothing, so a caller may drop the result without undoing
// anything.
std::optional<StatementContent> BuildStatement(AppContext& ctx, const StatementOptions& options,
                                               const StatementAccount& account) {
    ProgramState& st = ctx.state;
    const ConfigState& cfg = st.config;
    StatementContent out;
    out.student = account.kind == QLatin1Char('S');
    out.statementBalance = account.StatementBalance;
    out.statementDay = legacy::toDayNumber(StatementDay(ctx));
    const Currency balance = account.StatementBalance;
    const Currency lateFee = options.lateFeeBox ? options.LateFeeAmount : Currency();
    // The fee counts only against money owed. A balance of 50.00 with a fee of 5.00 gives 55.00
    // due, while a credit of 50.00 stays as it is and gets no fee line.
    const bool feeAdded = lateFee.raw() > 0 && balance.raw() > 0;

    // The tear-off part.
    const ReturnAddressRecord& ra = options.returnAddress;
    out.returnAddressOn = cfg.ReturnAddressOn != 0;
    // Locations count from 1 and the list from 0. A location outside the list gives an empty text,
    // which is padded to the same 32 blanks as a return address switched off.
    out.locationName =
        out.returnAddressOn ? padTo(cfg.LocationNames.value(st.folders.CurrentLocation - 1), 32)
                            : QString(32, QLatin1Char(' '));
    out.heading = QStringLiteral("S T A T E M E N T - ") + cfg.StatementDate;
    out.returnLine1 = out.returnAddressOn ? padTo(ra.Line1, 34) : QString(34, QLatin1Char(' '));
    out.returnLine2 = ra.Line2.trimmed();
    out.phone = QStringLiteral("Phone: ") + ra.Telephone.trimmed();

    const CategoryBalances* balances = nullptr;
    const CategoryStatus* statuses = nullptr;
    double storedDay = 0;
    Currency storedAmount;
    if (out.student) {
        if (!GetStudent(st, account.position)) {
            ReportFileProblem(ctx, QStringLiteral("read record %1 of").arg(account.position),
                              StudentFilePath(st));
            return std::nullopt;
        }
        const StudentRecord& s = st.files.StudentRec;
        out.classLine = classText(s.Classes, s.Codes, QStringLiteral("Class"));
        out.mailClassLine = classText(s.Classes, s.Codes, QStringLiteral(" Class"));
        out.addressee = padTo(s.Guardian, 30);
        out.accountColumn = fiveDigits(s.Number) + QLatin1Char(' ') + rtrim(s.Name);
        out.address = padTo(s.Address, 30);
        out.cityLine = rtrim(s.City) + QStringLiteral("  ") + rtrim(s.State) +
                       QStringLiteral("  ") + padTo(s.PostalCode, 10);
        out.dateColumn = legacy::formatDate(StatementDay(ctx), QStringLiteral("mm-dd"));
        out.studentName = padTo(s.Name, 30);
        storedDay = s.PrevStatementDate;
        storedAmount = s.PrevStatementAmount;
    } else {
        if (!GetFamily(st, account.position)) {
            ReportFileProblem(ctx, QStringLiteral("read record %1 of").arg(account.position),
                              FamilyFilePath(st));
            return std::nullopt;
        }
        const FamilyRecord family = st.files.FamilyRec;
        out.addressee = padTo(family.MailingName, 35);
        out.accountColumn = QString(10, QLatin1Char(' ')) + QStringLiteral("Family ") +
                            fiveDigits(family.Number);
        out.address = padTo(family.Address, 30);
        out.cityLine = rtrim(family.City) + QStringLiteral("  ") + rtrim(family.State) +
                       QStringLiteral("  ") + padTo(family.PostalCode, 10);
        for (int slot = 1; slot <= 6; ++slot) {
            const int number = family.Members[std::size_t(slot)];
            if (number < 1)
                continue;
            NumberLookup lookup;
            lookup.WantedNumber = number;
            LocateStudentNumber(ctx, lookup);
            if (lookup.NumberNotFound || !GetStudent(st, lookup.FoundPosition))
                return std::nullopt; // the family is neither printed nor billed
            out.memberLines << memberLine(st.files.StudentRec);
            out.memberCountLines << memberCountLine(st.files.StudentRec);
        }
        storedDay = family.PrevStatementDate;
        storedAmount = family.PrevStatementAmount;
    }
    // These point into the shared buffers and do not copy, so no record may be read between here
    // and the last category line. The member loop above has been using StudentRec, and a family's
    // figures therefore come from FamilyRec.
    if (out.student) {
        balances = &st.files.StudentRec.Balances;
        statuses = &st.files.StudentRec.Statuses;
    } else {
        balances = &st.files.FamilyRec.Balances;
        statuses = &st.files.FamilyRec.Statuses;
    }

    QString suffix;
    if (feeAdded)
        suffix = QStringLiteral(" + Late Fee");
    else if (balance.raw() < 0)
        suffix = QStringLiteral(" (Credit)");
    // At least one blank stands between the label and an amount of 9 characters or more.
    out.balanceLine =
        QStringLiteral("Balance ") + CurrencyText(balance).rightJustified(8, QLatin1Char(' ')) + suffix;

    // A stored date that is no date is taken as today, and the statement goes on.
    if (!isCalendarDay(storedDay))
        storedDay = legacy::toDayNumber(ctx.clock().today());
    // A stored 0 lies within the calendar range and so reaches this line; turned into the
    // statement day it fails the test below, and the account gets no previous line.
    if (storedDay == 0)
        storedDay = out.statementDay;
    // Billing stores the statement day, so a second statement for the same day finds the two equal
    // and leaves the line out. On is -1 for this setting, while PleaseReturnOn uses 1 and
    // ReturnAddressOn any value but 0.
    if (cfg.PreviousStatementLineOn == -1 && storedDay != out.statementDay)
        out.previousLine = QStringLiteral("(Previous Statement ") +
                           legacy::formatDate(legacy::dateFromDayNumber(storedDay), cfg.DateFormat) +
                           QStringLiteral(", Balance ") + CurrencyText(storedAmount) +
                           QLatin1Char(')');

    for (int n = 1; n <= ReceivableCategoryCount; ++n) {
        if (!options.checked[std::size_t(n)])
            continue;
        const QString status = (*statuses)[std::size_t(n)].left(1);
        // A category needs its sign and the option for that sign; a status that is neither + nor -
        // is not printed. The lines are not added up: the amount due starts from the account's
        // StatementBalance, so leaving a category off the list does not change it.
        if (!((status == QLatin1String("+") && options.balanceDue) ||
              (status == QLatin1String("-") && options.creditBalance)))
            continue;
        QString name = options.categories.names[std::size_t(n)].trimmed();
        if (options.categories.kinds[std::size_t(n)].trimmed() == QLatin1String("T"))
            name += QStringLiteral(" Tuition");
        out.categoryLines.append({name, amountColumn((*balances)[std::size_t(n)])});
    }
    if (feeAdded)
        out.lateFeeLine = StatementContent::Line{QStringLiteral("Late Fee"), amountColumn(lateFee)};
    const QString due = cfg.StatementDueDate.isEmpty()
                            ? QStringLiteral("Current Amount Due ")
                            : QStringLiteral("Current Amount Due by ") +
                                  FormatTypedDate(st, cfg.StatementDueDate);
    // The fee raises the amount due but not out.statementBalance, so 50.00 is billed where 55.00
    // is asked for. When AddAmount yields no sum, the balance is shown without the fee.
    const Currency dueAmount = balance.raw() > 0 ? AddAmount(balance, lateFee).value_or(balance)
                                                 : balance;
    out.amountDue = {due, amountColumn(dueAmount)};
    out.messageLine1 = options.StatementMessageLine1;
    out.messageLine2 = options.StatementMessageLine2;
    out.pleaseReturn = cfg.PleaseReturnOn == 1;
    return out;
}

bool PrintStatementBody(AppContext& ctx, PrintSupport& print, const StatementContent& s) {
    platform::PrintCanvas* canvas = print.canvas();
    if (!canvas)
        return false;
    platform::PrintCanvas& c = *canvas;
    const PrintState& p = ctx.state.print;
    // The vertical adjust moves the shifted fields by 90 twips a step, the horizontal one by a
    // column, or by 20 twips where a field is placed in twips. With 2 and -2 the heading stands at
    // 860 down and 5760 across, and the addressee in column 4.
    const int v = p.VerticalAdjust;
    const int h = p.HorizontalAdjust;

    print.UsePrintFont();
    // The form's fields stay on the page at whatever size was chosen.
    QStringList lines, amounts;
    for (const auto& line : s.categoryLines + QList<StatementContent::Line>{s.amountDue} +
                                (s.lateFeeLine ? QList<StatementContent::Line>{*s.lateFeeLine}
                                               : QList<StatementContent::Line>{})) {
        lines << line.text;
        amounts << line.amount;
    }
    // Each pair is a column and the texts printed at it below. The two must stay in step: a field
    // moved or added there and not here is no longer counted when the size is fitted.
    FitColumnsToPage(c, {{4, {s.locationName, s.returnLine1, s.returnLine2}},
                         {42, {s.phone}},
                         {h + 6, {s.addressee, s.address, s.cityLine}},
                         {h + 46, {s.accountColumn}},
                         {h + 48, {s.balanceLine}},
                         {h + 2, {s.dateColumn}},
                         {h + 14, {s.studentName}},
                         {h + 10, s.memberLines},
                         {h + 16, lines + QStringList{s.previousLine}},
                         {h + 53, amounts}});
    // Heading and class line are placed by twips and not by column, so each is fitted on its own
    // with the same start as its setCurrentX below.
    FitColumnsToPage(c, LastColumn(1, {s.heading}), 20.0 * h + 5800);
    FitColumnsToPage(c, LastColumn(1, {s.classLine}), 20.0 * h + 5600);
    FitTextToPage(c, {s.messageLine1, s.messageLine2, PleaseReturnLine});
    c.setBold(true);
    c.setItalic(false);
    c.setCurrentY(90.0 * v + 680);
    print.PrintAt(4, s.locationName, false);
    c.setCurrentX(20.0 * h + 5800);
    c.print(s.heading);
    print.PrintAt(4, s.returnLine1, true);
    if (s.returnAddressOn) {
        print.PrintAt(4, s.returnLine2, false);
        print.PrintAt(42, s.phone, true);
    } else {
        c.newLine();
    }

    c.setBold(false);
    if (s.student) {
        c.setCurrentX(20.0 * h + 5600);
        c.setCurrentY(90.0 * v + 2100);
        c.print(s.classLine);
    }
    // A fixed height, so the address block stands in the same place whether or not a class line
    // was printed above.
    c.setCurrentY(90.0 * v + 3300);
    c.setCurrentX(0);
    print.PrintAt(h + 6, s.addressee, false);
    print.PrintAt(h + 46, s.accountColumn, true);
    print.PrintAt(h + 6, s.address, true);
    print.PrintAt(h + 6, s.cityLine, false);
    print.PrintAt(h + 48, s.balanceLine, true);
    for (int i = 0; i < 6; ++i)
        c.newLine();
    if (s.student) {
        print.PrintAt(h + 2, s.dateColumn, false);
        print.PrintAt(h + 14, s.studentName, true);
    } else {
        for (const QString& line : s.memberLines)
            print.PrintAt(h + 10, line, true);
    }
    if (!s.previousLine.isEmpty())
        print.PrintAt(h + 16, s.previousLine, true);
    c.newLine();
    auto amountLine = [&](const StatementContent::Line& line) {
        print.PrintAt(h + 16, line.text, false);
        print.PrintAt(h + 53, line.amount, true);
    };
    for (const auto& line : s.categoryLines)
        amountLine(line);
    if (s.lateFeeLine)
        amountLine(*s.lateFeeLine);
    // Bold is switched off again straight after this line, because the foot sets only italic and
    // would print its messages in bold.
    c.setBold(true);
    amountLine(s.amountDue);
    c.setBold(false);
    return PrintStatementFoot(ctx, print, s);
}

bool PrintStatementFoot(AppContext&, PrintSupport& print, const StatementContent& s) {
    platform::PrintCanvas* canvas = print.canvas();
    if (!canvas)
        return false;
    platform::PrintCanvas& c = *canvas;
    for (int i = 0; i < 8; ++i)
        c.newLine();
    c.setItalic(false);
    printCentred(c, s.messageLine1);
    printCentred(c, s.messageLine2);
    for (int i = 0; i < 3; ++i)
        c.newLine();
    printCentred(c, s.pleaseReturn ? PleaseReturnLine : QStringLiteral(" "));
    return print.EndDocument();
}

namespace {

// PreviousStatementData of the record at the position, every other byte as the file holds it.
template <class R>
bool bill(AppContext& ctx, TypedRecordFile<R>* file, int position, double day, Currency amount,
          R& buffer) {
    const QString path = file ? file->path() : QString();
    // Read again from the file and not taken from the buffer, which may hold another account by
    // now: a family's members, for example, pass through StudentRec.
    std::optional<R> record = file ? file->get(position) : std::nullopt;
    if (!record) {
        ReportFileProblem(ctx, QStringLiteral("read record %1 of").arg(position), path,
                          file ? file->errorString() : QStringLiteral("the file is not open"));
        return false;
    }
    record->PrevStatementDate = day;
    record->PrevStatementAmount = amount;
    if (!file->put(position, *record)) {
        ReportFileProblem(ctx, QStringLiteral("write record %1 of").arg(position), path,
                          file->errorString());
        return false;
    }
    // The buffer follows only after the write succeeded, so memory does not show a billing that
    // the file lacks.
    buffer = *record;
    return true;
}

} // namespace

bool BillStatement(AppContext& ctx, const StatementAccount& account,
                   const StatementContent& content, Currency& totalBilled) {
    ProgramState& st = ctx.state;
    // The amount stored is the balance without the late fee, and the next statement quotes it as
    // the previous balance.
    const bool billed =
        account.kind == QLatin1Char('S')
            ? bill(ctx, st.files.StudentFile.get(), account.position, content.statementDay,
                   content.statementBalance, st.files.StudentRec)
            : bill(ctx, st.files.FamilyFile.get(), account.position, content.statementDay,
                   content.statementBalance, st.files.FamilyRec);
    if (!billed)
        return false;
    // The record windows' copy of a shown account follows the file.
    if (account.kind == QLatin1Char('S') && account.position == st.student.CurrentStudentRecord) {
        st.student.StudentPrevStatementDate = content.statementDay;
        st.student.StudentPrevStatementAmount = content.statementBalance;
    } else if (account.kind == QLatin1Char('F') &&
               account.position == st.family.CurrentFamilyRecord) {
        st.family.FamilyPrevStatementDate = content.statementDay;
        st.family.FamilyPrevStatementAmount = content.statementBalance;
    }
    totalBilled = AddAmount(totalBilled, content.statementBalance).value_or(totalBilled);
    return true;
}

StatementOutcome PrintOneStatement(AppContext& ctx, PrintSupport& print,
                                   const StatementOptions& options,
                                   const StatementAccount& account, Currency& totalBilled) {
    ProgramState& st = ctx.state;
    PrintState& p = st.print;
    print.ApplyCopiesAndOrientation();
    if (p.HorizontalAdjust < -4)
        p.HorizontalAdjust = -4;

    // Built before the document is opened, so a skipped account leaves no empty page. An account
    // record that cannot be read also counts as Skipped, after its file problem was reported.
    const std::optional<StatementContent> content = BuildStatement(ctx, options, account);
    if (!content)
        return StatementOutcome::Skipped;
    if (!print.StartPrintDocument(QStringLiteral("Statement")))
        return StatementOutcome::Stopped;
    // Billed only once the document has ended, and only when it was printed
    // or written.
    if (!PrintStatementBody(ctx, print, *content))
        return StatementOutcome::Stopped;
    // The page is out by now, so a record that cannot be written stops the run at this account
    // instead of letting it go on to more.
    if (!BillStatement(ctx, account, *content, totalBilled))
        return StatementOutcome::Stopped;
    return StatementOutcome::Printed;
}

} // namespace bv
