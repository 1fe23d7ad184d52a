// The EFT accounts window and its entry windows.

#include "core/files/layouts/printfontrecord.h"
#include "core/files/paths.h"
#include "core/windows/navigator.h"
#include "receivables/eftschool.h"
#include "receivables/restorepoint.h"
#include "receivables/rundates.h"
#include "receivables/windows/frmEFT.h"
#include "records/windows/frmSRD.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

namespace bv::test {
namespace {

using platform::Answer;

struct EftWindow : EftSchool {
    QWidget opener;
    Navigator nav{st};
    EftWindow() {
        ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &opener; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmEFT::registerWith(nav, ctx);
        st.folders.CurrentYear = "2024-25";
        st.config.ConfigOptions[16] = "1";
        st.print.PrinterFonts = env.fakes.printing.fontNames();
        st.print.DefaultFontName = "Courier New";
        st.print.DefaultFontSize = 10;
        QList<PrintFontRecord> fonts;
        for (int job : {-74, -75}) {
            PrintFontRecord f;
            f.PrintJobId = static_cast<int16_t>(job);
            f.FontName = "Courier New";
            f.FontSize = 8;
            fonts << f;
        }
        env.school.appendRecords(env.school.inData("LastFont.Dat"), fonts);
    }
    ~EftWindow() {
        nav.unload("frmEFT");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmEFT* open() {
        return qobject_cast<frmEFT*>(nav.open(&opener, "frmEFT", "M"));
    }
    QString accounts() const { return env.school.inData("EFTRec.dat"); }
    FakeDialogs& boxes() { return env.fakes.dialogs; }
    void select(frmEFT* w, int row) {
        w->ListViewEFTAccounts->selectRow(row);
    }
    // The edit window of the first entry, or the new entry's window.
    frmEFTRecord* openRecordWindow(bool edit) {
        frmEFT* w = open();
        if (edit) {
            boxes().expectMessage("Important Information About Your EFT List");
            w->mnuDisplayAccountsList_Click();
            select(w, 0);
            w->ListViewEFTAccounts_RightClick();
        } else {
            w->mnuNewRecord_Click();
        }
        return w->recordWindow();
    }
    // The window shown and active, as a keyboard user meets it.
    static void activate(frmEFT* w) {
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The accounts listed in the window shown: the grid has the keys.
    QTableWidget* listedGrid(frmEFT* w) {
        activate(w);
        boxes().expectMessage("Important Information About Your EFT List");
        w->mnuDisplayAccountsList_Click();
        boxes().verifyAllUsed();
        EXPECT_TRUE(w->ListViewEFTAccounts->hasFocus());
        return w->ListViewEFTAccounts;
    }
};

// The keys' right button on a control: the Menu key or Shift+F10, as X sends them.
void RightButtonByKeys(QWidget* control, bool menuKey) {
    if (menuKey)
        MenuKeyAsX(control);
    else
        ChordAsX(control, Qt::Key_F10, Qt::ShiftModifier);
}

TEST(EftWindowTest, OpensWithItsCaptionBannerAndAnEmptyFile) {
    EftWindow e;
    QFile::remove(e.accounts());
    frmEFT* w = e.open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Electronic Funds Transfer (EFT) Operations - 0 Records");
    EXPECT_EQ(w->lblEFTProcessor->text(),
              "* *  Your EFT Processor is Smart Payment Solutions  * *");
    EXPECT_FALSE(e.opener.isEnabled());
    w->mnuDisplayAccountsList_Click();
    EXPECT_EQ(w->ListViewEFTAccounts->rowCount(), 0);
    EXPECT_TRUE(w->ListViewEFTAccounts->isVisible());
    // Esc hides the grid first, then leaves.
    w->cmdEsc_Click();
    EXPECT_FALSE(w->ListViewEFTAccounts->isVisible());
    w->cmdEsc_Click();
    EXPECT_TRUE(e.opener.isEnabled());
}

// Accounts whose names and numbers fill their fields: every column reads whole
// without the sideways scroll bar, the window widening about its centre on the
// screen; the hint and Esc keep their places from its right edge.
TEST(EftWindowTest, TheGridShowsEveryColumnWholeBeforeItScrollsSideways) {
    EftWindow e;
    e.env.school.appendRecords(
        e.accounts(), QList<EftAccount>{eftEntry("Maximilian Bartholomew Fitzgerald-Smythe",
                                                 "12345678901234567890", "S",
                                                 "Fitzgerald-Smythe, Maximiliana", "S57")});
    frmEFT* w = e.open();
    ASSERT_TRUE(w->isVisible());
    const int before = w->width();
    const int centre = w->frameGeometry().center().x();
    const int escFromRight = before - w->cmdEsc->geometry().right();
    const int hintFromRight = before - w->lblListAllAccounts->geometry().right();
    e.boxes().expectMessage("Important Information About Your EFT List");
    w->mnuDisplayAccountsList_Click();
    e.boxes().verifyAllUsed();
    ExpectWholeColumns(w->ListViewEFTAccounts, w);
    EXPECT_GT(w->width(), before);
    EXPECT_NEAR(w->frameGeometry().center().x(), centre, 1);
    EXPECT_EQ(w->width() - w->cmdEsc->geometry().right(), escFromRight);
    EXPECT_EQ(w->width() - w->lblListAllAccounts->geometry().right(), hintFromRight);

    // Listed again, the window keeps its width.
    const int wide = w->width();
    e.boxes().expectMessage("Important Information About Your EFT List");
    w->mnuDisplayAccountsList_Click();
    EXPECT_EQ(w->width(), wide);
    EXPECT_EQ(w->width() - w->cmdEsc->geometry().right(), escFromRight);
}

TEST(EftWindowTest, GridAndClipboardMaskTheNumberAndSayStarOnce) {
    EftWindow e;
    e.env.school.appendRecords(e.accounts(),
                               QList<EftAccount>{eftEntry("Old Family", "99990000", "C", "Old, Family", "F7")});
    frmEFT* w = e.open();
    EXPECT_EQ(w->windowTitle(), "Electronic Funds Transfer (EFT) Operations - 5 Records");
    e.boxes()
        .expectMessage("ClipBoard Confirmation", Answer::OK,
                       "This grid has been sent to Windows ClipBoard.")
        .expectMessage("Important Information About Your EFT List", Answer::OK,
                       "There appear to be 2 Accounts on this list that can't be found in your "
                       "Studio 1, \r\n2024-25 database.");
    w->mnuDisplayListAndClipBoard_Click();
    e.boxes().verifyAllUsed();
    ASSERT_EQ(w->ListViewEFTAccounts->rowCount(), 5);
    EXPECT_EQ(w->ListViewEFTAccounts->item(0, 4)->text(), "xxxx2222");
    EXPECT_EQ(w->ListViewEFTAccounts->item(3, 3)->text(), "S999*");
    EXPECT_EQ(w->ListViewEFTAccounts->item(4, 3)->text(), "F7*");
    const QString clip = e.env.fakes.clipboard.text();
    EXPECT_TRUE(clip.startsWith("Smith, Jo, Jo Smith, S57, xxxx2222, C, 123456789\n\r"));
    for (const char* clear : {"11112222", "33334444", "99990000"})
        EXPECT_FALSE(clip.contains(clear)) << clear;

    // Printing asks about the numbers; Yes shows "xxxxx" and prints them so.
    e.boxes()
        .expectMessage("Eliminate Account Numbers", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.")
        .expectMessage("Important Information About Your EFT List");
    w->mnuPrintAccountsList_Click();
    e.boxes().verifyAllUsed();
    EXPECT_EQ(w->ListViewEFTAccounts->item(0, 4)->text(), "xxxxx");
    ASSERT_EQ(e.env.fakes.printing.documents().size(), 1u);
    const QStringList printed = e.env.fakes.printing.lastDocument().texts();
    EXPECT_TRUE(printed.join('|').contains("There are 5 EFT Accounts on this list."));
    EXPECT_FALSE(printed.join('|').contains("2222"));
    EXPECT_EQ(w->windowTitle(), "Electronic Funds Transfer Operations - 5 Records");
    // The print request served that listing only.
    e.boxes().expectMessage("Important Information About Your EFT List");
    w->mnuDisplayAccountsList_Click();
    EXPECT_EQ(e.env.fakes.printing.documents().size(), 1u);
}

TEST(EftWindowTest, NewEntryLooksUpTheNumberAndWritesTheRecord) {
    EftWindow e;
    frmEFT* w = e.open();
    w->mnuNewRecord_Click();
    frmEFTRecord* r = w->recordWindow();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->objectName(), "frmNewEFTRecord");
    EXPECT_EQ(r->windowTitle(), "New EFT Record #5");
    EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(r->lblStudFamName->isVisible());

    struct Lookup {
        const char* typed;
        const char* box; // title of the box shown, or "" for a beep only
        bool found;
    };
    for (const Lookup& c : {Lookup{"X57", "EFT Entry Problem", false}, Lookup{"S0", "", false},
                            Lookup{"S61", "Brelvano Data Entry Problem", false},
                            Lookup{"F46", "Brelvano Data Entry Problem", false},
                            Lookup{"F45", "", true}, Lookup{"S57", "", true}}) {
        SCOPED_TRACE(c.typed);
        if (*c.box)
            e.boxes().expectMessage(c.box);
        r->txtStFmNum->setText(c.typed);
        r->txtStFmNum_LostFocus();
        e.boxes().verifyAllUsed();
        EXPECT_EQ(r->txtStFmNum->text().isEmpty(), !c.found);
    }
    EXPECT_EQ(r->lblStudFamName->text(), "Smith, Jo");

    // The routing box: anything but a digit beeps and empties it.
    r->txtBankRoutingNumber->setFocus();
    QTest::keyClicks(r->txtBankRoutingNumber, "12a");
    EXPECT_EQ(r->txtBankRoutingNumber->text(), "");
    EXPECT_GE(e.env.fakes.dialogs.beeps(), 1);

    r->txtAccountHolderName->setText("Jo Smith");
    r->txtBankRoutingNumber->setText("021000021");
    r->txtBankAccountNumber->setText(" 12345678 ");
    e.boxes()
        .expectMessage("New EFT Account", Answer::Yes,
                       "Should Brelvano save this new EFT Account #5.")
        .expectMessage("Assume Checking Account?", Answer::No)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    r->OKButton_Click();
    e.boxes().verifyAllUsed();
    EXPECT_TRUE(w->isEnabled());
    const QByteArray file = e.bytes(e.accounts());
    ASSERT_EQ(file.size(), 5 * 120);
    EftAccount want;
    want.HolderName = "Jo Smith";
    want.RoutingNumber = "021000021";
    want.AccountNumber = scrambleAccountNumber("12345678");
    want.AccountType = "S";
    want.StudFamName = "Smith, Jo";
    want.AccountReference = "S57";
    EXPECT_EQ(file.mid(4 * 120), want.encode());
}

TEST(EftWindowTest, SaveChecksEmptyOnlyTheOffendingBox) {
    struct Case {
        const char* holder;
        const char* routing;
        const char* number;
        const char* problem;
        int emptied; // 0 holder, 1 routing, 2 number
    };
    const Case cases[] = {
        {"J", "021000021", "S57", "It does not appear to be correct.", 0},
        {"Smith, Jo", "021000021", "S57", "You cannot use commas.", 0},
        {"Jo Smith", "0210000", "S57", "Bank Routing Number", 1},
        {"Jo Smith", "02100002x", "S57", "Bank Routing Number", 1},
        {"Jo Smith", "021000021", "s57", "Student/Family Number", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        EftWindow e;
        frmEFT* w = e.open();
        w->mnuNewRecord_Click();
        frmEFTRecord* r = w->recordWindow();
        r->txtAccountHolderName->setText(c.holder);
        r->txtBankRoutingNumber->setText(c.routing);
        r->txtStFmNum->setText(c.number);
        e.boxes().expectMessage("EFT Entry Problem", Answer::OK, c.problem);
        const QByteArray before = e.bytes(e.accounts());
        r->OKButton_Click();
        e.boxes().verifyAllUsed();
        QLineEdit* boxes[] = {r->txtAccountHolderName, r->txtBankRoutingNumber, r->txtStFmNum};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(boxes[i]->text().isEmpty(), i == c.emptied) << i;
        EXPECT_EQ(e.bytes(e.accounts()), before);
        e.boxes().expectMessage("EFT Account Not Saved", Answer::No);
        r->CancelButton_Click();
        e.boxes().verifyAllUsed();
        EXPECT_TRUE(w->isEnabled());
    }
}

// Esc, its button and the close box leave an entry window at once when
// nothing was typed; an entry typed and not saved is asked about first: No
// drops it, Cancel stays with it as typed, Yes saves it.
TEST(EftWindowTest, LeavingAnEntryTypedAndNotSavedAsksFirst) {
    enum class Way { EscKey, EscButton, CloseBox };
    struct Case {
        bool edit;
        const char* holder; // typed over the holder; nullptr: nothing typed
        Way way;
        std::optional<Answer> asked; // the answer to the question, none when not asked
    };
    const Case cases[] = {
        {false, nullptr, Way::EscKey, std::nullopt},
        {true, nullptr, Way::CloseBox, std::nullopt},
        {false, "Jo Smith", Way::EscKey, Answer::No},
        {false, "Jo Smith", Way::CloseBox, Answer::Cancel},
        {true, "Baker Lee", Way::EscButton, Answer::Cancel},
        {true, "Baker Lee", Way::EscKey, Answer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit ? "edit " : "new ") + (c.holder ? c.holder : "untouched") +
                     " way " + std::to_string(static_cast<int>(c.way)));
        EftWindow e;
        frmEFTRecord* r = e.openRecordWindow(c.edit);
        ASSERT_NE(r, nullptr);
        frmEFT* w = qobject_cast<frmEFT*>(e.nav.window("frmEFT"));
        ASSERT_NE(w, nullptr);
        const QByteArray before = e.bytes(e.accounts());
        if (c.holder) {
            r->txtAccountHolderName->setFocus();
            r->txtAccountHolderName->selectAll();
            TypeInto(r->txtAccountHolderName, c.holder);
        }
        if (c.asked)
            e.boxes().expectMessage("EFT Account Not Saved", *c.asked,
                                    "This EFT Account has not been saved.");
        if (c.asked == Answer::Yes)
            e.boxes()
                .expectMessage("Save EFT Account", Answer::Yes)
                .expectMessage("Assume Checking Account?", Answer::Yes)
                .expectMessage("Brelvano Ok . . .");
        switch (c.way) {
        case Way::EscKey:
            KeyAsX(r->txtAccountHolderName, Qt::Key_Escape);
            break;
        case Way::EscButton:
            r->CancelButton->click();
            break;
        case Way::CloseBox:
            r->close();
            break;
        }
        e.boxes().verifyAllUsed();
        const bool stays = c.asked == Answer::Cancel;
        EXPECT_EQ(r->isVisible(), stays);
        EXPECT_EQ(w->isEnabled(), !stays);
        if (stays) {
            EXPECT_EQ(r->txtAccountHolderName->text(), c.holder);
        }
        const QByteArray after = e.bytes(e.accounts());
        if (c.asked == Answer::Yes) {
            EXPECT_EQ(EftAccount::decode(after.left(120)).HolderName.trimmed(), c.holder);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

TEST(EftWindowTest, EditOffersTheMaskedNumberAndKeepsItWhenLeft) {
    EftWindow e;
    frmEFT* w = e.open();
    // A right click with nothing selected beeps.
    const int beeps = e.env.fakes.dialogs.beeps();
    w->ListViewEFTAccounts_RightClick();
    EXPECT_EQ(e.env.fakes.dialogs.beeps(), beeps + 1);

    e.boxes().expectMessage("Important Information About Your EFT List");
    w->mnuDisplayAccountsList_Click();
    e.select(w, 1);
    w->ListViewEFTAccounts_RightClick();
    frmEFTRecord* r = w->recordWindow();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->objectName(), "frmEditEFTRecord");
    EXPECT_EQ(r->windowTitle(), "Edit EFT Record #2");
    EXPECT_EQ(r->txtBankAccountNumber->text(), "xxxx4444");
    EXPECT_EQ(r->txtAccountHolderName->toolTip(), " Enter LastName then FirstName ");
    EXPECT_EQ(r->txtStFmNum->text(), "F45");
    const QByteArray before = e.bytes(e.accounts());
    r->txtAccountHolderName->setText("Baker Lee");
    e.boxes()
        .expectMessage("Save EFT Account", Answer::Yes, "Should Brelvano save EFT Account Record #2.")
        .expectMessage("Assume Checking Account?", Answer::No)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    r->OKButton_Click();
    e.boxes().verifyAllUsed();
    const QByteArray after = e.bytes(e.accounts());
    EXPECT_EQ(after.left(120), before.left(120));
    EXPECT_EQ(after.mid(240), before.mid(240));
    EftAccount changed = EftAccount::decode(before.mid(120, 120));
    changed.HolderName = "Baker Lee";
    EXPECT_EQ(after.mid(120, 120), changed.encode()) << "only the holder changed";
}

TEST(EftWindowTest, DeleteKeepsTheCopyAndListsAgain) {
    EftWindow e;
    frmEFT* w = e.open();
    e.boxes().expectMessage("Important Information About Your EFT List");
    w->mnuDisplayAccountsList_Click();
    e.select(w, 0);
    const QByteArray before = e.bytes(e.accounts());
    e.boxes().expectMessage("Delete ETF Record No. 1?", Answer::No, "You want to remove Smith, Jo from the EFT List?");
    w->ListViewEFTAccounts_DblClick();
    EXPECT_EQ(e.bytes(e.accounts()), before);
    e.select(w, 0);
    e.boxes()
        .expectMessage("Delete ETF Record No. 1?", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.")
        .expectMessage("Important Information About Your EFT List");
    w->ListViewEFTAccounts_DblClick();
    e.boxes().verifyAllUsed();
    EXPECT_EQ(e.bytes(e.accounts()), before.mid(120));
    EXPECT_EQ(e.bytes(e.env.school.inData("CopyOfEFTRec.dat")), before);
    EXPECT_EQ(w->windowTitle(), "Electronic Funds Transfer (EFT) Operations - 3 Records");
    EXPECT_EQ(w->ListViewEFTAccounts->rowCount(), 3);
}

// The run through the window: every question before anything changes, the
// confirmation holding confirmText.
void startRun(EftWindow& e, frmEFT* w,
              const QString& confirmText = "Because the Apportion Prompt is ON") {
    e.boxes()
        .expectMessage("IMPORTANT WARNING!", Answer::OK)
        .expectMessage("Post A Payment to EFT Accounts", Answer::OK);
    w->mnuPostEFTPayments_Click();
    ASSERT_TRUE(w->lstBalWindow->isVisible());
    EXPECT_EQ(w->lstBalWindow->item(0)->text(), " 1 TUITION  ");
    w->lstBalWindow->item(0)->setSelected(true);
    w->lstBalWindow->item(2)->setSelected(true);
    e.boxes()
        .expectMessage("Electronic Funds Transfer - Posting Operation", Answer::Yes)
        .expectMessage("Important - Brelvano Is Ready To Post - Please Read and Confirm!",
                       Answer::Yes, confirmText);
}

// The started run confirmed on a day without files: Jo and the Bakers paid.
void postBothAccounts(EftWindow& e, frmEFT* w) {
    e.boxes()
        .expectMessage("Restore Point", Answer::OK)
        .expectMessage("Done", Answer::OK, "Brelvano has just posted 2 EFT Transactions.")
        .expectMessage("SECURITY NOTICE");
    w->lstBalWindow_RightClick();
    e.boxes().verifyAllUsed();
}

TEST(EftWindowTest, RunTwiceOnADayThenGoBack) {
    EftWindow e;
    const auto before = e.state();
    frmEFT* w = e.open();
    startRun(e, w);
    e.boxes()
        .expectMessage("Restore Point", Answer::OK, "The date and time of the Restore Point is Tuesday, September 3, 2024, 10:00.")
        .expectMessage("Done", Answer::OK, "Brelvano has just posted 2 EFT Transactions.")
        .expectMessage("SECURITY NOTICE");
    w->lstBalWindow_RightClick();
    e.boxes().verifyAllUsed();
    EXPECT_EQ(e.env.school.readRecords<TransactionRecord>(e.trans()).size(), 3);
    EXPECT_TRUE(e.env.fakes.printing.lastDocument().findText("to 2 Accounts"));
    const QByteArray upload = e.bytes(e.eft("PdSPSEFT09-03-24St1.txt"));

    // Second run, No: nothing due any more; the day's file stays.
    startRun(e, w);
    e.boxes()
        .expectMessage("EFT Serious Decision", Answer::No)
        .expectMessage("EFT Operation", Answer::OK, "will add the new EFT Transactions")
        .expectMessage("Restore Point", Answer::OK)
        .expectMessage("Done", Answer::OK, "posted 0 EFT Transactions.")
        .expectMessage("SECURITY NOTICE");
    w->lstBalWindow_RightClick();
    e.boxes().verifyAllUsed();
    EXPECT_EQ(e.bytes(e.eft("PdSPSEFT09-03-24St1.txt")), upload);

    // Third run, Yes: the day's files go after the restore point, transactions stay.
    startRun(e, w);
    e.boxes()
        .expectMessage("EFT Serious Decision", Answer::Yes)
        .expectMessage("EFT Operation", Answer::OK, "about to delete")
        .expectMessage("Restore Point", Answer::OK)
        .expectMessage("Done!", Answer::OK, "EFT Transaction File dated 09/03/2024 deleted.")
        .expectMessage("Done")
        .expectMessage("SECURITY NOTICE");
    w->lstBalWindow_RightClick();
    e.boxes().verifyAllUsed();
    EXPECT_FALSE(QFile::exists(e.eft("PdSPSEFT09-03-24St1.txt")));
    EXPECT_EQ(e.env.school.readRecords<TransactionRecord>(e.trans()).size(), 3);
    // The restore point holds the files as the third run found them.
    ASSERT_TRUE(ReadRestorePoint(e.st, RestoreKind::Eft));

    // A cancel at the decision aborts with nothing changed.
    {
        Posting p(e.ctx, "a debit");
        EftTransfer t;
        t.amount = money("1");
        ASSERT_TRUE(WriteEftTransfer(e.ctx, p, ReadEftAccounts(e.st).at(0), t, e.day));
        ASSERT_TRUE(p.commit());
    }
    const auto beforeAbort = e.state();
    startRun(e, w);
    e.boxes()
        .expectMessage("EFT Serious Decision", Answer::Cancel)
        .expectMessage("EFT Operation Aborted");
    w->lstBalWindow_RightClick();
    e.boxes().verifyAllUsed();
    EXPECT_EQ(e.state(), beforeAbort);

    // Going back to the point of the third run.
    e.boxes()
        .expectMessage("Return to A Restore Point", Answer::Yes)
        .expectMessage("Restore Point Found", Answer::Yes, "dated 09-03-24 at 10:00.")
        .expectMessage("Restore Point", Answer::OK, "restored to:\r\n09-03-24 at 10:00.")
        .expectMessage("Restore Point DONE", Answer::OK,
                       "Brelvano found no EFT Transaction files dated 09-03-24.");
    w->mnuGoBack2RestorePoint_Click();
    e.boxes().verifyAllUsed();
    EXPECT_EQ(e.env.school.readRecords<TransactionRecord>(e.trans()).size(), 3);
    // The point was made before the day's files were deleted: they come back.
    EXPECT_EQ(e.bytes(e.eft("PdSPSEFT09-03-24St1.txt")), upload);
    Q_UNUSED(before);
}

// A disk full at the restore point stops the run before its first account:
// one box names the file, says that nothing was posted and that the point the
// run was to replace is gone; no data file has changed. With room again the
// same run posts.
TEST(EftWindowTest, AFullDiskAtTheRestorePointPostsNothingAndSaysSo) {
    EftWindow e;
    ASSERT_TRUE(MakeRestorePoint(e.ctx, RestoreKind::Card, QDateTime(e.day, QTime(9, 6))));
    const auto before = e.state();
    frmEFT* w = e.open();
    startRun(e, w);
    e.boxes()
        .expectMessage("Restore Point", Answer::OK)
        .expectMessage("Data File Problem", Answer::OK, "nothing was posted");
    {
        DiskFullAfter full(0);
        w->lstBalWindow_RightClick();
    }
    e.boxes().verifyAllUsed();
    const QString text = e.boxes().shown().back().text;
    EXPECT_TRUE(text.startsWith(
        "Brelvano could not copy the file\r\n\r\n" +
        QDir::toNativeSeparators(RestorePointFolder(e.st) + "/Students.dat") + "\r\n\r\n("))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(
        ")\r\n\r\nNo restore point was made, and nothing was posted: the EFT posting did not "
        "start.\r\n\r\nThe restore point of 09-03-24 at 09:06 can no longer be gone back to: it "
        "was being replaced."))
        << text.toStdString();
    EXPECT_EQ(e.state(), before);
    EXPECT_EQ(e.env.fakes.printing.documents().size(), 0u);
    EXPECT_FALSE(ReadRestorePoint(e.st, RestoreKind::Eft));
    EXPECT_FALSE(ReadRestorePoint(e.st, RestoreKind::Card));

    startRun(e, w);
    postBothAccounts(e, w);
}

// The confirmation names the date the transactions carry, the income date:
// as ever when it is today, and as not today when an earlier day was chosen.
// TRANS.DAT holds that day; the upload file, named by today, dates its lines
// today.
TEST(EftWindowTest, TheConfirmationNamesTheDateTheTransactionsCarry) {
    for (const RunDateCase& c :
         RunDateCases("EFT", "upload file", "\r\n\r\nDO YOU WANT TO POST THE EFT PAYMENTS NOW?")) {
        SCOPED_TRACE(c.incomeDate.toString(Qt::ISODate).toStdString());
        EftWindow e;
        e.st.setIncomeDate(c.incomeDate);
        frmEFT* w = e.open();
        startRun(e, w, c.dateLines);
        postBothAccounts(e, w);

        const auto stored = e.env.school.readRecords<TransactionRecord>(e.trans());
        ASSERT_EQ(stored.size(), 3);
        for (const TransactionRecord& t : stored)
            EXPECT_EQ(t.TransDate, c.stored);
        const QList<QByteArray> upload = e.bytes(e.eft("PdSPSEFT09-03-24St1.txt")).split('\n');
        ASSERT_EQ(upload.size(), 3); // two lines, then nothing after the last line break
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(upload[i].endsWith(",\"Debit\",\"09/03/2024\"\r")) << upload[i].data();
        EXPECT_TRUE(upload[2].isEmpty());
    }
}

TEST(EftWindowTest, PracticeYearAndMissingRestorePointAreRefused) {
    EftWindow e;
    frmEFT* w = e.open();
    e.boxes()
        .expectMessage("Return to A Restore Point", Answer::Yes)
        .expectMessage("Restore Point Problem", Answer::OK,
                       "Sorry, Brelvano can find no Restore Point for 2024-25, Location 1.");
    w->mnuGoBack2RestorePoint_Click();
    e.boxes().verifyAllUsed();
    e.st.folders.CurrentYear = "0000-00";
    e.boxes().expectMessage("Practice Year Problem", Answer::OK,
                            "The practice year does not have the EFT Payment operation.");
    w->mnuPostEFTPayments_Click();
    e.boxes().verifyAllUsed();
}

TEST(EftWindowTest, DailyReportAndFormsAskFirst) {
    EftWindow e;
    frmEFT* w = e.open();
    e.boxes()
        .expectInput("EFT Transactions Date", QString("09/03/2024"), "The default is today.")
        .expectMessage("EFT Report", Answer::OK,
                       "Brelvano can find no EFT Transactions for 09/03/2024 to print.");
    w->mnuPrintDailyReport_Click();
    e.boxes().verifyAllUsed();
    EXPECT_FALSE(QFile::exists(e.eft("PdEFT09-03-24Studio1.tmp")));

    for (const char* refused : {"0", "51", "x"}) {
        e.boxes().expectInput("Print EFT Registration Form", QString(refused));
        w->mnuPrintEFTRegistrationForm_Click();
    }
    EXPECT_TRUE(e.env.fakes.printing.documents().empty());
    e.boxes()
        .expectInput("Print EFT Registration Form", QString("2"))
        .expectMessage("EFT Operations", Answer::OK, "Finished printing 2 EFT Registration Forms")
        .expectInput("Print Privacy Policy", QString("1"))
        .expectMessage("Privacy Policy", Answer::OK, "Finished printing 1 Privacy Policy document.");
    w->mnuPrintEFTRegistrationForm_Click();
    w->mnuPrivacyPolicy_Click();
    e.boxes().verifyAllUsed();
    EXPECT_EQ(e.env.fakes.printing.documents().size(), 3u);
}

// "EFT Status - Edit" of the student window: refused without the right,
// else the EFT window for "S1", and back to the student.
TEST(EftWindowTest, EftStatusFromTheStudentWindow) {
    EftWindow e;
    frmSRD::registerWith(e.nav, e.ctx, {});
    e.nav.setCallerWindow("S", "frmSRD");
    auto* srd = qobject_cast<frmSRD*>(e.nav.window("frmSRD"));
    ASSERT_TRUE(srd);
    srd->show();
    ASSERT_TRUE(srd->ShowStudentByNumber(57));
    QAction* item = srd->action("mnuEftStatus");
    ASSERT_TRUE(item && item->isEnabled());
    e.st.access.CardEftAccess = false;
    e.boxes().expectMessage("Credit Card / EFT Access");
    item->trigger();
    e.boxes().verifyAllUsed();
    e.st.access.CardEftAccess = true;
    item->trigger();
    auto* w = qobject_cast<frmEFT*>(e.nav.window("frmEFT"));
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(e.st.handOver.CallerCode, "S1");
    EXPECT_FALSE(srd->isEnabled());
    w->cmdEsc_Click();
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_TRUE(srd->isVisible());
    e.nav.unload("frmSRD");
}


// Saves a new entry for Jo through the new-entry window.
void saveNewEntry(EftWindow& e, frmEFT* w) {
    w->mnuNewRecord_Click();
    frmEFTRecord* r = w->recordWindow();
    ASSERT_NE(r, nullptr);
    r->txtStFmNum->setText("S57");
    r->txtStFmNum_LostFocus();
    r->txtAccountHolderName->setText("Jo Smith");
    r->txtBankRoutingNumber->setText("021000021");
    r->txtBankAccountNumber->setText("12345678");
    e.boxes()
        .expectMessage("New EFT Account", Answer::Yes)
        .expectMessage("Assume Checking Account?", Answer::Yes)
        .expectMessage("Brelvano Ok . . .");
    r->OKButton_Click();
    e.boxes().verifyAllUsed();
}

// The caption counts a new entry as soon as it is saved, in the words the
// caption had (a printed list changes them); a window left unsaved counts
// nothing.
TEST(EftWindowTest, TheCaptionCountsANewEntryAtOnce) {
    EftWindow e;
    frmEFT* w = e.open();
    EXPECT_EQ(w->windowTitle(), "Electronic Funds Transfer (EFT) Operations - 4 Records");
    saveNewEntry(e, w);
    EXPECT_EQ(e.bytes(e.accounts()).size(), 5 * 120);
    EXPECT_EQ(w->windowTitle(), "Electronic Funds Transfer (EFT) Operations - 5 Records");

    e.boxes()
        .expectMessage("Eliminate Account Numbers", Answer::No)
        .expectMessage("Brelvano Ok . . .")
        .expectMessage("Important Information About Your EFT List");
    w->mnuPrintAccountsList_Click();
    e.boxes().verifyAllUsed();
    EXPECT_EQ(w->windowTitle(), "Electronic Funds Transfer Operations - 5 Records");
    saveNewEntry(e, w);
    EXPECT_EQ(w->windowTitle(), "Electronic Funds Transfer Operations - 6 Records");

    w->mnuNewRecord_Click();
    w->recordWindow()->CancelButton_Click();
    EXPECT_EQ(w->windowTitle(), "Electronic Funds Transfer Operations - 6 Records");
    EXPECT_EQ(e.bytes(e.accounts()).size(), 6 * 120);
}

// An entry window's four boxes each show a sample of their field's length whole.
void ExpectWholeEntryBoxes(frmEFTRecord* r, const std::array<QString, 4>& samples) {
    ExpectWholeFields(r,
                      std::array<QLineEdit*, 4>{r->txtAccountHolderName, r->txtBankRoutingNumber,
                                                r->txtBankAccountNumber, r->txtStFmNum},
                      samples, std::array<int, 4>{40, 9, 20, 6});
}

// Both entry windows show each box's whole field and each label whole, side
// by side without overlapping, on a 1024 x 768 screen. A field typed in
// capitals reads whole too: each box holds its field's length of any capital
// of the window's font, a holder typed by keys stands whole with the caret
// after its last letter, and the name found shows its 30 capitals.
TEST(EftWindowTest, TheEntryWindowsShowEveryFieldAndLabelWhole) {
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit" : "new");
        EftWindow e;
        frmEFTRecord* r = e.openRecordWindow(edit);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->isVisible());
        ExpectWholeEntryBoxes(r, {"Maximiliana Wolverhampton-Featherstone W", "021000021",
                                  "12345678901234567890", "S12345"});
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            SCOPED_TRACE(std::string(1, letter));
            const QLatin1Char c(letter);
            ExpectWholeEntryBoxes(r,
                                  {QString(40, c), QString(9, c), QString(20, c), QString(6, c)});
            r->lblStudFamName->setText(QString(30, c));
            EXPECT_GE(r->lblStudFamName->width(), r->lblStudFamName->sizeHint().width());
            EXPECT_LE(r->lblStudFamName->geometry().right(), r->width());
        }
        QLineEdit* holder = r->txtAccountHolderName;
        holder->clear();
        holder->setFocus();
        const QString typed = "MAXIMILIANA WOLVERHAMPTON-FEATHERSTONE W";
        TypeInto(holder, typed);
        EXPECT_EQ(holder->text(), typed);
        holder->grab(); // the box scrolls its text as it paints
        EXPECT_EQ(holder->cursorPosition(), typed.size());
        EXPECT_EQ(holder->cursorPositionAt(QPoint(0, holder->height() / 2)), 0);

        for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
            const auto* label = r->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_GE(label->width(), label->sizeHint().width()) << name;
        }
        const QWidget* row[] = {r->txtAccountHolderName, r->txtBankRoutingNumber,
                                r->txtBankAccountNumber, r->OKButton};
        for (int i = 1; i < 4; ++i)
            EXPECT_LT(row[i - 1]->geometry().right(), row[i]->geometry().left()) << i;
        EXPECT_LT(r->txtStFmNum->geometry().right(), r->lblStudFamName->geometry().left());
        EXPECT_LE(r->OKButton->geometry().right(), r->width());
        const QRect screen = r->screen()->availableGeometry();
        EXPECT_EQ(screen.size(), QSize(1024, 768));
        EXPECT_TRUE(screen.contains(r->frameGeometry()))
            << r->frameGeometry().x() << "+" << r->frameGeometry().width();
    }
}

// A keyboard user starts the monthly run: the category list takes the keys,
// Space marks the categories the arrows move to, and Enter, the Menu key or
// Shift+F10 posts them (on whatever line the caret stands) as the right
// button does; every way writes the same bytes.
TEST(EftWindowTest, TheKeysPickTheCategoriesAndPostAsTheRightButtonDoes) {
    enum class Way { RightButton, Enter, MenuKey, ShiftF10 };
    std::optional<QMap<QString, QByteArray>> byButton;
    for (const Way way : {Way::RightButton, Way::Enter, Way::MenuKey, Way::ShiftF10}) {
        const bool keys = way != Way::RightButton;
        SCOPED_TRACE(int(way));
        EftWindow e;
        frmEFT* w = e.open();
        EftWindow::activate(w);
        e.boxes()
            .expectMessage("IMPORTANT WARNING!", Answer::OK)
            .expectMessage("Post A Payment to EFT Accounts", Answer::OK,
                           "click any highlighted category with the RIGHT Mouse Button.");
        w->mnuPostEFTPayments_Click();
        e.boxes().verifyAllUsed();
        QListWidget* list = w->lstBalWindow;
        ASSERT_TRUE(list->hasFocus());
        if (keys) {
            TypeInto(list, " "); // Space, with the blank X gives it
            KeyAsX(list, Qt::Key_Down);
            KeyAsX(list, Qt::Key_Down);
            TypeInto(list, " ");
            KeyAsX(list, Qt::Key_Down);
            TypeInto(list, " "); // marked, then unmarked again
            TypeInto(list, " ");
        } else {
            for (int row : {0, 2})
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(row)).center());
        }
        EXPECT_EQ(list->selectedItems().size(), 2);
        EXPECT_TRUE(list->item(0)->isSelected());
        EXPECT_TRUE(list->item(2)->isSelected());
        e.boxes()
            .expectMessage("Electronic Funds Transfer - Posting Operation", Answer::Yes)
            .expectMessage("Important - Brelvano Is Ready To Post - Please Read and Confirm!",
                           Answer::Yes)
            .expectMessage("Restore Point", Answer::OK)
            .expectMessage("Done", Answer::OK, "Brelvano has just posted 2 EFT Transactions.")
            .expectMessage("SECURITY NOTICE");
        switch (way) {
        case Way::RightButton:
            QTest::mousePress(list->viewport(), Qt::RightButton, {},
                              list->visualItemRect(list->item(2)).center());
            break;
        case Way::Enter:
            KeyAsX(list, Qt::Key_Return);
            break;
        case Way::MenuKey:
        case Way::ShiftF10:
            RightButtonByKeys(list, way == Way::MenuKey);
            break;
        }
        e.boxes().verifyAllUsed();
        EXPECT_FALSE(list->isVisible());
        const auto stored = e.env.school.readRecords<TransactionRecord>(e.trans());
        ASSERT_EQ(stored.size(), 3);
        const std::tuple<int, int, Currency> paid[] = {
            {57, 1, money("100")}, {57, 3, money("20")}, {-45, 1, money("50")}};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::make_tuple(int(stored[i].AccountRef), int(stored[i].Category),
                                      stored[i].Amount),
                      paid[i])
                << i;
        EXPECT_EQ(e.stored(MoneySchool::Jo, 1), std::make_pair(Currency(), QString("P")));
        if (!byButton)
            byButton = e.state();
        else
            EXPECT_EQ(e.state(), *byButton);
    }
}

// The Menu key and Shift+F10 change the entry the arrows stand on, as the
// right button changes the highlighted one: the edit window of that record.
TEST(EftWindowTest, TheMenuKeyAndShiftF10ChangeTheEntryTheArrowsStandOn) {
    for (const bool menuKey : {true, false}) {
        SCOPED_TRACE(menuKey ? "Menu key" : "Shift+F10");
        EftWindow e;
        frmEFT* w = e.open();
        QTableWidget* grid = e.listedGrid(w);
        // On the first line the grid takes the focus with, nothing highlighted yet.
        RightButtonByKeys(grid, menuKey);
        ASSERT_NE(w->recordWindow(), nullptr);
        EXPECT_EQ(w->recordWindow()->windowTitle(), "Edit EFT Record #1");
        w->recordWindow()->CancelButton_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        e.listedGrid(w);
        KeyAsX(grid, Qt::Key_Down);
        KeyAsX(grid, Qt::Key_Down);
        RightButtonByKeys(grid, menuKey);
        frmEFTRecord* r = w->recordWindow();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->windowTitle(), "Edit EFT Record #3");
        EXPECT_EQ(r->txtStFmNum->text(), "S60");
        EXPECT_FALSE(w->isEnabled());
        e.boxes().verifyAllUsed();
        r->CancelButton_Click();
    }
}

// The hint under the listed accounts names the keys beside the mouse: every
// line of it whole, between the grid and the banner and Esc, all inside the
// window.
TEST(EftWindowTest, TheHintNamesTheKeysBesideTheMouse) {
    EftWindow e;
    frmEFT* w = e.open();
    e.listedGrid(w);
    const QLabel* hint = w->lblListAllAccounts;
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(),
              "To Delete A Record: double-click the Record Number\nTo Edit A Record: click a "
              "Record Number then right-click the highlighted number\nWith the keys: Enter "
              "deletes the highlighted Record, the Menu key or Shift+F10 edits it");
    EXPECT_GE(hint->width(), hint->sizeHint().width());
    EXPECT_GE(hint->height(), hint->sizeHint().height());
    EXPECT_LT(w->ListViewEFTAccounts->geometry().bottom(), hint->geometry().top());
    for (const QWidget* below :
         {static_cast<QWidget*>(w->lblEFTProcessor), static_cast<QWidget*>(w->cmdEsc)}) {
        SCOPED_TRACE(below->objectName().toStdString());
        EXPECT_LT(hint->geometry().bottom(), below->geometry().top());
        EXPECT_TRUE(w->centralWidget()->rect().contains(below->geometry()));
    }
}

// The listed grid takes the keys: the arrows move along it and the line
// they stand on is the one Enter offers to delete.
TEST(EftWindowTest, TheListedGridTakesTheKeys) {
    EftWindow e;
    frmEFT* w = e.open();
    QTableWidget* grid = e.listedGrid(w);
    KeyAsX(grid, Qt::Key_Down);
    const QByteArray before = e.bytes(e.accounts());
    e.boxes().expectMessage("Delete ETF Record No. 2?", Answer::No,
                            "You want to remove Baker, Lee from the EFT List?");
    KeyAsX(grid, Qt::Key_Return);
    e.boxes().verifyAllUsed();
    EXPECT_EQ(e.bytes(e.accounts()), before);
}

} // namespace
} // namespace bv::test
