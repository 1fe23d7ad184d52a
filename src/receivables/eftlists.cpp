/*
 * Turns the stored EFT accounts into a list for the screen, the clipboard and the printer, and
 * prints two forms. BuildEftListing makes the three views in one pass and counts the accounts that
 * have no match in the current year and location; that count is meant for EftNotFoundText, and the
 * print lines are meant for PrintEftAccountList, which leaves the page work to PrintEftLines. The
 * forms take another path: EftFormCopies turns a typed answer into a number, and printCopies opens
 * a fresh document for each copy and lets a layout function write on it through FormPage.
 */
#include "receivables/eftlists.h"

#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "income/eft.h"
#include "receivables/eftrun.h"

#include <functional>

namespace bv {

namespace {

using legacy::blanks;

// Tells whether an account's student or family is on file here; a position above 0 means found. A
// number below 1 counts as missing without a search, and so does a kind other than S or F. The
// family search uses the number list held in the state, so that list has to be loaded beforehand.
bool inThisLocation(const ProgramState& st, const EftAccount& a) {
    const int number = a.referenceNumber();
    if (a.referenceKind() == QLatin1Char('S'))
        return number > 0 && StudentPosition(st, number) > 0;
    if (a.referenceKind() == QLatin1Char('F'))
        return number > 0 &&
               PositionOfNumber(st.files.FamilyNumbers, st.files.FamilyCount, number) > 0;
    return false;
}

// One copy of a form: a document of its own laid out by print columns.
class FormPage {
public:
    // The canvas is borrowed, not owned, and has to outlive the page. Writing starts at a fixed
    // height, whatever position the canvas had before.
    explicit FormPage(platform::PrintCanvas* c) : c_(c) { c_->setCurrentY(650); }
    // Sets the whole style at once, so that bold, italic or underline left on by earlier text
    // doesn't carry over. Call it before placing text, since at and centred measure with the
    // current font.
    void font(const QString& name, double size, bool bold = false, bool italic = false) {
        c_->setFontName(name);
        c_->setFontSize(size);
        c_->setBold(bold);
        c_->setItalic(italic);
        c_->setUnderline(false);
    }
    void size(double points) { c_->setFontSize(points); }
    // Columns count from 1 in average character widths: column 5 starts four widths from the left.
    // The same column number therefore moves when the font size changes.
    void at(int column) { c_->setCurrentX((column - 1) * c_->averageCharWidth()); }
    // Text that the line goes on after.
    void part(const QString& text, bool bold = false, bool italic = false, bool underline = false) {
        // Bold adds to the weight already set: a part asked for plain stays bold on a bold line,
        // and the old weight comes back afterwards. Italic and underline are not remembered but
        // switched off, so a line in an italic font has to be written with line, as the closing
        // request on the registration form is.
        const bool b = c_->bold();
        c_->setBold(bold || b);
        c_->setItalic(italic);
        c_->setUnderline(underline);
        c_->print(text, false);
        c_->setBold(b);
        c_->setItalic(false);
        c_->setUnderline(false);
    }
    void line(int column, const QString& text) {
        at(column);
        c_->print(text);
    }
    // Finishes a line built up from parts. Without it, the next text would be placed on the same
    // line.
    void end() { c_->print(QString()); }
    void centred(const QString& text) {
        // Half of the spare width goes to the left: a text 400 wide on a page 1000 wide starts at
        // 300.
        c_->setCurrentX((c_->pageWidth() - c_->textWidth(text)) / 2);
        c_->print(text);
    }
    void empty(int n = 1) {
        for (int i = 0; i < n; ++i)
            c_->newLine();
    }

private:
    platform::PrintCanvas* c_;
};

// The word that the agreement defines at its top and then uses in place of the school's name. It
// is printed in italics to show that it is the defined term.
const QString Company = QStringLiteral("company");

// Writes one registration form from top to bottom, with the school's name as the only varying
// text. The order of calls is the layout: each one moves the canvas on, and a font stays in force
// until the next one is set.
void registrationForm(FormPage& f, const QString& school) {
    f.font(QStringLiteral("Arial"), 14, true);
    f.centred(QStringLiteral("Electronic Payment (EFT) Registration Form"));
    f.empty();
    f.font(QStringLiteral("Arial"), 10);
    f.at(5);
    f.part(QStringLiteral("The designation \""));
    f.part(Company, false, true);
    f.part(QStringLiteral("\" in this agreement refers to: "));
    f.part(school, true);
    f.part(QStringLiteral("."));
    f.end();
    // Only the size changes; the plain Arial set above stays in force for the body of the
    // agreement.
    f.size(12);
    f.empty();
    f.at(5);
    f.part(QStringLiteral("I hereby authorize "));
    f.part(Company, false, true);
    f.part(QStringLiteral(" to debit my "));
    f.part(QStringLiteral("CHECKING / SAVINGS"), false, false, true);
    f.part(QStringLiteral(" Account at the"));
    f.end();
    f.line(5, QStringLiteral("financial institution listed below on the _____ day of each month or "
                             "as follows:"));
    f.line(5, QStringLiteral("_______________________________________________________________"
                             "_____________"));
    f.line(5, QStringLiteral("in the amount specified below for tuition payment."));
    f.empty();
    f.at(5);
    f.part(QStringLiteral("YES / NO"), false, false, true);
    f.part(QStringLiteral("  I also authorize additional withdrawals from time to time for other "
                          "dance-related"));
    f.end();
    f.line(5, QStringLiteral("expenses including, but not limited to, costumes, dancewear, recital "
                             "and other fees."));
    f.empty();
    // These are filled in by hand, so each is followed by an empty line.
    for (const QString& blank :
         {QStringLiteral("Bank __________________________________ Account No. "
                         "_____________________"),
          QStringLiteral("Routing Number: (9 digits on the bottom of your check or deposit slip):"),
          QStringLiteral("___ ___ ___ ___ ___ ___ ___ ___ ___"),
          QStringLiteral("PRINT Name of Account Holder: "
                         "__________________________________________________"),
          QStringLiteral("Date of First Payment: ______________       Payment Amount: "
                         "__________________")}) {
        f.line(5, blank);
        f.empty();
    }
    f.line(5, QStringLiteral("I understand that tuition may change when the student's class schedule "
                             "changes."));
    f.at(5);
    f.part(QStringLiteral("I understand that "));
    f.part(Company, false, true);
    f.part(QStringLiteral(" will withdraw funds directly from my bank account as indicated above."));
    f.end();
    f.at(5);
    f.part(QStringLiteral("I understand that these payments will continue until I notify "));
    f.part(Company, false, true);
    f.part(QStringLiteral(" to discontinue them."));
    f.end();
    f.line(5, QStringLiteral("I understand that if I need to change this agreement, I can do so by "
                             "phoning ________________."));
    f.empty(2);
    f.line(5, QStringLiteral("Signature: _____________________________"));
    f.empty();
    f.line(5, QStringLiteral("Date: __________________"));
    f.empty(2);
    // Bold and italic come from the font here and not from a part, so they last until the next
    // font call, which has to come before the divider.
    f.font(QStringLiteral("Arial"), 12, true, true);
    f.line(5, QStringLiteral("Please return this form with a Voided Check attached."));
    f.empty();
    f.font(QStringLiteral("Arial"), 10);
    f.centred(QStringLiteral("--------------- Please do not write below this line. "
                             "---------------"));
    f.empty(2);
    // The section below the divider has room for a student number and a family number, the two
    // kinds of reference that inThisLocation knows.
    f.line(6, QStringLiteral("for ") + school +
                  QStringLiteral(": ________________________________  Date: ______________"));
    f.empty(2);
    f.size(12);
    f.line(10, QStringLiteral("Student Number: ___________"));
    f.empty();
    f.line(10, QStringLiteral("Student Name: _______________________________"));
    f.empty(2);
    f.line(10, QStringLiteral("Family Number: ____________"));
    f.empty();
    f.line(10, QStringLiteral("Family Name: ________________________________"));
    f.empty(3);
}

// Four characters long, a middle dot and three spaces. Further lines of the same point start with
// four spaces in its place.
const QString Bullet = QChar(183) + QStringLiteral("   ");

void privacyPolicy(FormPage& f, const QString& school, const QDate& today) {
    f.font(QStringLiteral("Times New Roman"), 12, true);
    f.centred(school + QStringLiteral(" Privacy Policy"));
    f.empty();
    f.font(QStringLiteral("Times New Roman"), 10);
    f.line(7, QStringLiteral("This notice informs you of our practices regarding personally "
                             "identifiable information that we collect"));
    f.line(7, QStringLiteral("while providing services to you and your family."));
    // A heading is bold for its own line only: the plain font is set again at the end, so the text
    // after it needs no font call.
    auto heading = [&](const QString& text) {
        f.empty();
        f.font(QStringLiteral("Times New Roman"), 10, true);
        f.line(5, text);
        f.font(QStringLiteral("Times New Roman"), 10);
    };
    // Needs at least one line, since the first one is taken without a test. Long points are broken
    // by hand into several strings; nothing here wraps them.
    auto bullet = [&](const QStringList& lines) {
        f.line(5, Bullet + lines.first());
        for (int i = 1; i < lines.size(); ++i)
            f.line(5, QStringLiteral("    ") + lines[i]);
    };
    heading(QStringLiteral("The Source of Information We May Collect"));
    f.line(7, QStringLiteral("We may collect information from phone conversations, mail, e-mail, "
                             "web-site submissions and registration forms."));
    bullet({QStringLiteral("Information you give us in conversations, on forms and in e-mails.")});
    bullet({QStringLiteral("Information you give us to register for classes, to pay tuition and "
                           "fees, and to be placed"),
            QStringLiteral("in suitable classes.")});
    heading(QStringLiteral("The Nature of the Information We May Collect"));
    f.line(7, QStringLiteral("The information we may collect includes:"));
    bullet({QStringLiteral("Credit card and bank account data.")});
    bullet({QStringLiteral("Names, addresses, phone numbers, e-mail addresses, limited medical "
                           "information, emergency contacts,"),
            QStringLiteral("schools attended, background, measurements and age.")});
    heading(QStringLiteral("Why We Collect Such Information"));
    f.line(7, QStringLiteral("We collect this information in order to:"));
    bullet({QStringLiteral("Provide proper instruction.")});
    bullet({QStringLiteral("Provide instruction suited to each student's background and ability.")});
    bullet({QStringLiteral("Keep families informed.")});
    bullet({QStringLiteral("Collect tuition and fees on time.")});
    heading(QStringLiteral("How We Secure Your Information"));
    f.line(5, Bullet + QStringLiteral("Card identification (name, card number, expiry) and bank "
                                      "identification (name, bank, routing"));
    f.line(5, QStringLiteral("    and account number) are available to management only through "));
    // Put together from parts because the program's name is in italics; bullet and line write a
    // whole line in one style.
    f.at(5);
    f.part(QStringLiteral("    a special advanced Level 3 Password in our management program, "));
    f.part(QStringLiteral("Brelvano.  "), false, true);
    f.part(QStringLiteral("The password is not stored on the computer"));
    f.end();
    f.line(5, QStringLiteral("    and cannot be reached by employees."));
    f.at(5);
    f.part(Bullet + QStringLiteral("Card data and bank data are kept through our management "
                                   "program, "));
    f.part(QStringLiteral("Brelvano.  "), false, true);
    f.part(QStringLiteral("Card and account numbers are"));
    f.end();
    f.line(5, QStringLiteral("    stored in a disguised form, never as typed."));
    bullet({QStringLiteral("Payment files are uploaded to our processor, Smart Payment Solutions "
                           "(SPS), encrypted in transit."),
            QStringLiteral("The transaction file is deleted after the upload; only a copy is "
                           "kept, and it shows no more"),
            QStringLiteral("than the last four digits of an account number.  Printouts do not "
                           "include a complete Account Number.")});
    bullet({QStringLiteral("Other personal information can be reached by employees under "
                           "management supervision.")});
    heading(QStringLiteral("Information Sharing"));
    bullet({QStringLiteral("We never share or sell your personal information for offers of other "
                           "products or services.")});
    bullet({QStringLiteral("Names and phone numbers may be given as references to prospective "
                           "clients.")});
    bullet({QStringLiteral("You can opt out of this by filling out a form in our office.")});
    heading(QStringLiteral("Information Quality"));
    f.line(7, QStringLiteral("Please help us keep your information current: tell us when your "
                             "e-mail, mailing address,"));
    f.line(7, QStringLiteral("phone, bank or card information changes, so that we can serve you "
                             "without delay"));
    f.line(7, QStringLiteral("and reach you when it matters."));
    f.empty();
    f.font(QStringLiteral("Times New Roman"), 10);
    f.line(7, QStringLiteral("Printed: ") +
                  legacy::formatDate(today, QStringLiteral("dddd, mmmm d, yyyy")));
    f.empty();
}

// Prints up to copies documents and returns how many were finished. The first one that can't be
// started or ended stops the loop: 5 asked for with a failure on the third gives 2. A count of 0
// or less prints nothing.
int printCopies(AppContext& ctx, int copies, const QString& title,
                const std::function<void(FormPage&)>& body) {
    int printed = 0;
    for (int i = 0; i < copies; ++i) {
        // Made anew inside the loop, so that each copy is started and ended as a separate
        // document.
        PrintSupport print(ctx);
        platform::PrintCanvas* c = print.StartPrintDocument(title);
        if (!c)
            break;
        FormPage page(c);
        body(page);
        // A copy counts only once its document has ended well; one that was merely laid out is
        // left out of the result.
        if (!print.EndDocument())
            break;
        ++printed;
    }
    return printed;
}

} // namespace

// Reads the accounts once and builds the three views entry by entry, so they share one order and
// the same texts for reference and account number. An entry that isn't found is still listed, only
// marked and counted.
EftListing BuildEftListing(const ProgramState& state, bool eliminate) {
    EftListing out;
    const QList<EftAccount> accounts = ReadEftAccounts(state);
    for (int i = 0; i < accounts.size(); ++i) {
        const EftAccount& a = accounts[i];
        const bool found = inThisLocation(state, a);
        if (!found)
            ++out.notFound;
        // The mark becomes part of the reference text and so appears in all three views. Trimming
        // first puts it right next to the number.
        const QString reference = a.AccountReference.trimmed() + (found ? "" : "*");
        // When eliminated, the stored number isn't unscrambled at all. Otherwise the full number
        // is only passed on to the masking call, and the listing keeps the masked text.
        const QString account = eliminate ? QStringLiteral("xxxxx")
                                          : MaskedAccountNumber(
                                                unscrambleAccountNumber(a.AccountNumber));
        out.rows.append({QString::number(i + 1), a.StudFamName.trimmed(), a.HolderName.trimmed(),
                         reference, account, a.AccountType, a.RoutingNumber.trimmed()});
        out.clipboard += QStringList{a.StudFamName.trimmed(), a.HolderName.trimmed(), reference,
                                     account, a.AccountType, a.RoutingNumber.trimmed()}
                             .join(QStringLiteral(", ")) +
                         QStringLiteral("\n\r");
        // Padding and then cutting to 20 gives both names a fixed width. The holder starts at
        // character 22, the reference at 43, the routing number at 53, the type at 66 and the
        // account at 72. The heading in PrintEftAccountList is spaced for these places, so a width
        // changed here has to be changed there too.
        out.prints << legacy::padTo(a.StudFamName, 30).left(20) + QLatin1Char(' ') +
                          legacy::padTo(a.HolderName, 40).left(20) + QLatin1Char(' ') +
                          legacy::padTo(reference, 8) + QStringLiteral("  ") +
                          legacy::padTo(a.RoutingNumber, 9) + QStringLiteral("    ") +
                          legacy::padTo(a.AccountType, 1) + QStringLiteral("     ") +
                          legacy::padTo(account, 20);
    }
    return out;
}

// Words the message for any count, zero included, so whether to show it is up to the caller. The
// lines are broken by hand with the line end held in the state.
QString EftNotFoundText(const ProgramState& state, int notFound) {
    const QString CrLf = state.CrLf;
    return QStringLiteral("There appear to be ") + QString::number(notFound) +
           QStringLiteral(" Accounts on this list that can't be found in your Studio ") +
           QString::number(state.folders.CurrentLocation) + QStringLiteral(", ") + CrLf +
           state.folders.CurrentYear + QStringLiteral(" database.") + CrLf + CrLf +
           QStringLiteral("Brelvano has identified those for you by placing an asterisk (*) to "
                          "the right") +
           CrLf + QStringLiteral("of the unknown Student/Family Number.") + CrLf + CrLf +
           QStringLiteral("They may be students from a previous year who have not returned, or "
                          "they may") +
           CrLf +
           QStringLiteral("be in the current year but in a different studio.  Brelvano uses "
                          "Student/Family") +
           CrLf + QStringLiteral("Numbers (not names) to identify these accounts.") + CrLf + CrLf +
           QStringLiteral("Brelvano just points this out to you in case you need to edit your "
                          "EFT List.");
}

// The count is handed to PrintEftLines as a closing line, so that its width is considered when the
// page is fitted, but it is printed here. The result is false when the job can't be started or
// doesn't end well.
bool PrintEftAccountList(AppContext& ctx, PrintSupport& print, const QStringList& lines) {
    const QString count = QStringLiteral("There are ") + QString::number(lines.size()) +
                          QStringLiteral(" EFT Accounts on this list.");
    platform::PrintCanvas* c =
        PrintEftLines(ctx, print, QStringLiteral("Electronic Fund Transfer List"), 3,
                      QStringLiteral("Stud/Fam Name        Account Holder       No.       Routing No. Type   Account No."),
                      lines, 4, {{4, {count}}});
    if (!c)
        return false;
    // PrintEftLines leaves the job open after the last row; the count has to be added before
    // EndPrintJob.
    c->newLine();
    c->setCurrentX(print.columnX(4));
    c->print(count);
    return print.EndPrintJob();
}

// No answer and an answer out of range both give nullopt. Fractions are cut down: 2.7 gives 2 and
// 50.9 still gives 50, while 0.9 and 51 are refused.
std::optional<int> EftFormCopies(const std::optional<QString>& answer) {
    if (!answer)
        return std::nullopt;
    const double v = legacy::Val(*answer);
    // The negated range also refuses a NaN, for which both comparisons are false.
    if (!(v >= 1 && v < 51))
        return std::nullopt;
    return static_cast<int>(legacy::intFloor(v));
}

int PrintEftRegistrationForms(AppContext& ctx, int copies) {
    const QString school = ctx.state.config.SchoolName;
    return printCopies(ctx, copies, QStringLiteral("EFT Registration Form"),
                       [&](FormPage& f) { registrationForm(f, school); });
}

int PrintPrivacyPolicies(AppContext& ctx, int copies) {
    const QString school = ctx.state.config.SchoolName;
    // The clock is asked once, so that the copies of one request bear the same date even when
    // printing runs past midnight.
    const QDate today = ctx.clock().today();
    return printCopies(ctx, copies, QStringLiteral("Privacy Policy"),
                       [&](FormPage& f) { privacyPolicy(f, school, today); });
}

} // namespace bv
