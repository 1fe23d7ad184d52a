/*
 * Checks the E-Mail items of the account ledger window: the rows are written to a text file in the
 * Account Ledgers folder, a box names that file, and the send window then mails it as an
 * attachment. A typical test puts an address record on disk, opens the ledger, queues the expected
 * boxes and the send window's answers, and only then runs the menu item. The queueing must come
 * first, because one click runs the whole path. The fixture holds the school, the faked dialogs
 * and the faked mail that these steps share.
 */
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/windows/navigator.h"
#include "income/windows/frmAcctLedger.h"
#include "moneyschool.h"
#include "support/fakemail.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

using legacy::blanks;

// A charge row as the ledger writes it: no paid, total paid or reference.
QString chargeRow(const char* date, const char* category, const char* amount, const char* memo) {
    // The widths add up to the heading's columns: 5 for the date, 2 blanks, 12 for the category, 3
    // blanks and 8 for the amount end the charge at column 30. The 43 blanks then stand for the
    // empty payment columns, so the memo starts at column 74.
    return QString::fromLatin1(date) + "  " + QString::fromLatin1(category) + "   " +
           QString::fromLatin1(amount).rightJustified(8) + blanks(43) +
           QString::fromLatin1(memo).leftJustified(16);
}

// "Charge" ends at column 30 and "Memo" starts at column 74, the same places where chargeRow ends
// the amount and starts the memo.
const QString Heading =
    "Date    Category        Charge        Paid  TotalPd    Reference         Memo";
// The category text brings its own padding to 12 characters, since chargeRow pads just the amount
// and the memo; a shorter text would shift the rest of the row.
const QString Tuition = chargeRow("09/03", " 1 TUITION  ", "90.00", "Sept");
const QString Recital = chargeRow("09/05", " 2 RECITAL  ", "40.00", "RECITAL");
const QString Costume = chargeRow("09/02", " 3 COSTUMES ", "15.00", "COSTUME");

// The member order matters: the two references and the navigator are built from s, so s has to be
// declared before them and outlives them.
struct LedgerMailTest : ::testing::Test {
    MoneySchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    FakeMail& mail = s.env.fakes.mail;
    Navigator nav{s.st};

    void SetUp() override {
        s.ctx.navigator = &nav;
        // The school's sender: without one a message is refused before it is written.
        s.st.mail.FromAddress = QStringLiteral("office@school.example");
        frmAcctLedger::registerWith(nav, s.ctx);
        // Charges only, in an order that neither the date nor the category sort keeps.
        s.posted(MoneySchool::Jo,
                 {entry(Sep3, 1, "90", "Sept"), entry(Sep3 - 1, 3, "15", "COSTUME"),
                  entry(Sep3 + 2, 2, "40", "RECITAL")});
        s.posted(MoneySchool::Bakers, {entry(Sep3, 1, "120", "Family")});
    }
    // The window goes while the context still points to the navigator. Deferred deletes are sent
    // by hand because no event loop runs here to deliver them.
    void TearDown() override {
        nav.unload("frmAcctLedger");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s.ctx.navigator = nullptr;
    }
    // Writes one record under the number the ledger looks up: 45 in the family file for the
    // Bakers, 57 in the student file for Jo. Without a call to this there is no address for the
    // account.
    void addresses(bool family, const char* first, const char* second = "") {
        s.env.school.writeFile(s.env.school.inData(family ? "FmRD2.dat" : "StRD2.dat"),
                               EMailAddressRecord{int16_t(family ? 45 : 57), first, second}.encode());
    }
    // The account is shown first because the navigator is asked for the window by name alone and
    // gets no account with it.
    frmAcctLedger* open(MoneySchool::Account a = MoneySchool::Jo) {
        s.show(a);
        auto* w = qobject_cast<frmAcctLedger*>(nav.window("frmAcctLedger"));
        w->show();
        QApplication::processEvents(); // the rebuild once shown
        return w;
    }
    // Finds a row by the key in column 0, which follows the order of posting and not the sort: in
    // Jo's ledger 1 is TUITION, 2 is COSTUMES and 3 is RECITAL. The result is null for an unknown
    // key, and callers use it unchecked, so pass posted keys only.
    QTreeWidgetItem* row(frmAcctLedger* w, const QString& key) {
        for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i)
            if (w->ListView1->topLevelItem(i)->text(0) == key)
                return w->ListView1->topLevelItem(i);
        return nullptr;
    }
    QString folder() const { return s.env.school.inYearStudio("Account Ledgers"); }
    // A folder that does not exist gives an empty list as well, so "no files" also holds before
    // the folder is made.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files); }
    // Latin-1 turns each byte into one character, so the comparisons see the file's line ends and
    // blanks exactly as written.
    QString file(const QString& name) const {
        return QString::fromLatin1(s.env.school.readFile(folder() + "/" + name));
    }
    // The box is compared as a whole text, with the school year taken from the state; what tells
    // the entire ledger from the selected items.
    QString savedBox(const QString& what, const QString& name, const QString& file) const {
        return what + " for " + name + " has been saved as a file\r\n" +
               "in the Account Ledgers folder in the Studio 1, " + s.st.folders.CurrentYear +
               " folder.\r\n\r\nThe Filename is: " + file +
               "\r\n\r\nBrelvano will now display the Send an E-Mail Window with the Selected "
               "Ledger\r\nas an attachment.  You should enter a Subject, and an optional "
               "Message.\r\nMake certain that the E-Mail Name and the E-Mail Address are correct.";
    }
};

} // namespace

// Every row in the grid's order, the totals from column HorizontalAdjust + 5
// (column 1 at least), the saved box, then the send window with the file attached.
TEST_F(LedgerMailTest, EntireLedgerOfChargesInTheGridsOrder) {
    // The second address is on file to show that it gets no copy.
    addresses(false, "jo@x.com", "mom@x.com");
    s.st.handOver.MailCopyAddress = "old@x.com"; // left by an earlier send
    auto* w = open();
    EXPECT_TRUE(w->action("mnuEMailEntireLedger")->isEnabled());
    EXPECT_TRUE(w->action("mnuEMailSelected")->isEnabled());
    // Sorting by category gives TUITION, RECITAL, COSTUMES, which differs from both the posting
    // order and the date order, so the file can match only if it follows the grid.
    w->ListView1_ColumnClick(2); // by category
    const QString name = "AcctLedgerST57-09-03-2024.txt";
    const QString path = folder() + "/" + name;
    // The totals start at HorizontalAdjust + 5 but not before column 1: -5 gives 0 and is raised
    // to 1, -4 gives 1, -3 gives 2 and 2 gives 7.
    const struct {
        int adjust;
        int totalsColumn;
    } cases[] = {{-5, 1}, {-4, 1}, {-3, 2}, {2, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adjust);
        s.st.print.HorizontalAdjust = c.adjust;
        mail.composes << FakeMail::Compose{true, "Your ledger", "Attached."};
        bool savedFirst = false;
        // The hook runs while the saved box is being shown, so it can tell that the file is
        // already there and that no mail object has been made yet.
        boxes.setMessageHook([&](const platform::MessageSpec& m) {
            if (m.title.startsWith("E-Mail Account Ledger"))
                savedFirst = QFileInfo::exists(path) && mail.smtpMade == 0;
        });
        boxes.expectMessage("E-Mail Account Ledger to jo@x.com", Answer::OK,
                            savedBox("The Ledger", "Jo Smith", name))
            .expectMessage("Brelvano E-Mail Sent - Ok", Answer::OK,
                           " Your message to Jo Smith at\r\n jo@x.com was successfull. ");
        // The counter and the list grow over the passes; reset, they show this pass's mail alone,
        // and the check for one message holds each time.
        mail.smtpMade = 0;
        mail.sends.clear();
        w->mnuEMailEntireLedger_Click();
        boxes.verifyAllUsed();
        EXPECT_TRUE(savedFirst);
        EXPECT_FALSE(boxes.shown().back().text.contains("CC TO"));
        // The rows keep their columns whatever the adjustment; just the totals line moves, by one
        // blank less than its column. The sum is 90 + 40 + 15 = 145, and with no payments the
        // balance is the same.
        EXPECT_EQ(file(name), "57 Smith, Jo - Account Ledger - 09-03-2024\r\n\r\n" + Heading +
                                  "\r\n" + Tuition + "\r\n" + Recital + "\r\n" + Costume +
                                  "\r\n\r\n" + blanks(c.totalsColumn - 1) +
                                  "Total Charges = $145.00     Total Payments = $0.00     "
                                  "Current Balance = $145.00\r\n");
        EXPECT_EQ(files(), QStringList{name}); // the same day's file replaced
        ASSERT_EQ(mail.sends.size(), 1);
        const auto& sent = mail.sends[0];
        ASSERT_EQ(sent.recipients.size(), 1); // no copy to the second address
        EXPECT_EQ(sent.recipients[0].name, "Jo Smith");
        EXPECT_EQ(sent.recipients[0].address, "jo@x.com");
        EXPECT_EQ(sent.attachments, QStringList{path});
        EXPECT_EQ(sent.subject, "Your ledger");
        EXPECT_EQ(mail.captions.last(), "Send an E-Mail to Jo Smith");
        // The hand-over fields are emptied after the send, so a later message does not pick up
        // this recipient or file.
        EXPECT_EQ(s.st.handOver.MailTo2, "");
        EXPECT_EQ(s.st.handOver.MailAttachment, "");
        EXPECT_TRUE(w->isVisible());
    }
}

// A family's ledger: its own file name, number, name and address file.
TEST_F(LedgerMailTest, FamilyLedgerFromTheFamilyWindow) {
    addresses(true, "lee@x.com");
    auto* w = open(MoneySchool::Bakers);
    const QString name = "AcctLedgerFM45-09-03-2024.txt";
    mail.composes << FakeMail::Compose{true, "Ledger", ""};
    boxes.expectMessage("E-Mail Account Ledger to lee@x.com", Answer::OK,
                        savedBox("The Ledger", "Lee Baker", name))
        .expectMessage("Brelvano E-Mail Sent - Ok");
    w->action("mnuEMailEntireLedger")->trigger();
    boxes.verifyAllUsed();
    // Just the start of the file is compared: the title with the family's number, the heading, the
    // one row and the blank line before the totals.
    EXPECT_TRUE(file(name).startsWith("45 Baker, Lee - Account Ledger - 09-03-2024\r\n\r\n" +
                                       Heading + "\r\n" +
                                       chargeRow("09/03", " 1 TUITION  ", "120.00", "Family") +
                                       "\r\n\r\n"));
    ASSERT_EQ(mail.sends.size(), 1);
    EXPECT_EQ(mail.sends[0].recipients[0].name, "Lee Baker");
    EXPECT_EQ(mail.sends[0].recipients[0].address, "lee@x.com");
    EXPECT_EQ(mail.sends[0].attachments, QStringList{folder() + "/" + name});
}

// The ticked rows' own lines in the grid's order and no totals; nothing ticked
// or Cancel writes nothing; the ledger stays open.
TEST_F(LedgerMailTest, SelectedItems) {
    addresses(false, "jo@x.com");
    auto* w = open();
    w->ListView1_ColumnClick(2); // by category: TUITION, RECITAL, COSTUMES
    boxes.expectMessage("Problem", Answer::OK,
                        "Can't continue because you have not selected any items.\r\n\r\nYou must "
                        "select the Ledger items that you want to E-Mail.");
    w->mnuEMailSelected_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);

    // COSTUMES is ticked before RECITAL, the reverse of the grid, so the file's order below cannot
    // come from the order of ticking.
    row(w, "2")->setCheckState(0, Qt::Checked); // COSTUMES
    row(w, "3")->setCheckState(0, Qt::Checked); // RECITAL
    boxes.expectMessage("E-Mail A Selected Ledger", Answer::Cancel,
                        "IMPORTANT: You must change the sort for this print option by clicking "
                        "the Charge Header, then the Category Header, then the Date Header.");
    w->mnuEMailSelected_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(boxes.shown().back().buttons, platform::Buttons::OKCancel);
    // Cancel at the sort question comes before any writing. The ticks stay, so the next run needs
    // no new ones.
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(mail.smtpMade, 0);

    const QString name = "AcctLedgerSelectedST57-09-03-2024.txt";
    mail.composes << FakeMail::Compose{false, "", ""}; // the send window cancelled
    boxes.expectMessage("E-Mail A Selected Ledger", Answer::OK)
        .expectMessage("E-Mail Account Ledger to jo@x.com", Answer::OK,
                       savedBox("The selected items in the Ledger", "Jo Smith", name));
    w->action("mnuEMailSelected")->trigger();
    boxes.verifyAllUsed();
    // The file is written before the send window opens, so it remains although that window is
    // cancelled. It ends after the last row, without a totals line.
    EXPECT_EQ(file(name), "57 Smith, Jo - Account Ledger - 09-03-2024\r\n\r\n" + Heading + "\r\n" +
                              Recital + "\r\n" + Costume + "\r\n");
    EXPECT_EQ(mail.captions, QStringList{"Send an E-Mail to Jo Smith"});
    EXPECT_TRUE(mail.sends.isEmpty());
    // A cancelled send clears the attachment too, not just a completed one.
    EXPECT_EQ(s.st.handOver.MailAttachment, "");
    EXPECT_TRUE(w->isVisible());
}

// No address, or one without "@": the box names the account, and no file is
// written and no mail made, for either item.
TEST_F(LedgerMailTest, NoAddressOnFile) {
    // The empty text stands for no address record at all, as the first pass writes none; the
    // second writes one that lacks the "@".
    for (const char* address : {"", "jo.x.com"}) {
        SCOPED_TRACE(address);
        if (*address)
            addresses(false, address);
        auto* w = open();
        // A ticked row keeps the Selected item from stopping at its own "not selected any items"
        // box.
        row(w, "1")->setCheckState(0, Qt::Checked);
        for (const char* item : {"mnuEMailEntireLedger", "mnuEMailSelected"}) {
            boxes.expectMessage("Brelvano E-Mail", Answer::OK,
                                "Sorry, there is no E-Mail address on file for Jo Smith.");
            w->action(item)->trigger();
            boxes.verifyAllUsed();
        }
        // Triggering an action does not open its menu, so the folder that opening the menu makes
        // is missing here too.
        EXPECT_FALSE(QFileInfo::exists(folder()));
        EXPECT_EQ(mail.smtpMade, 0);
        // Unloading makes the second pass open a new ledger after its address has been written.
        nav.unload("frmAcctLedger");
    }
}

// Opening the menu makes the folder; a folder that cannot be made stops the
// mail with the reason.
TEST_F(LedgerMailTest, TheAccountLedgersFolder) {
    addresses(false, "jo@x.com");
    auto* w = open();
    // A plain file where the folder belongs.
    s.env.school.writeFile(folder(), "x");
    boxes.expectMessage("Brelvano E-Mail", Answer::OK, "Account Ledgers could not be made.");
    w->mnuEMailEntireLedger_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
    EXPECT_EQ(mail.smtpMade, 0);
    // The failure leaves no attachment behind for a later message.
    EXPECT_EQ(s.st.handOver.MailAttachment, "");

    QFile::remove(folder());
    // The signal is sent by hand, which runs the menu's opening step without showing a menu. The
    // blocking file had to be removed first, since a folder cannot be made under a name in use.
    emit w->menuWidget()->findChild<QMenu*>("mnuPrintEMailAll")->aboutToShow();
    EXPECT_TRUE(QFileInfo(folder()).isDir());
}
