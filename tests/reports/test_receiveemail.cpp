/*
 * Drives the window that reads, answers and deletes mail, mostly with the curl mail code talking
 * to local POP3 and SMTP test servers, and once with a fake mail service that can fail at a chosen
 * message. Mailbox sets up a school, settings and a navigator and opens the window as the main
 * menu would. Tests that use a server start it first, because its port goes into the settings.
 * They then call the click handlers and read back the rows, caption and status line, and where it
 * matters also what the servers received or still hold.
 */
#include "core/appcontext.h"
#include "core/windows/clicklabel.h"
#include "core/windows/navigator.h"
#include "platform/qt/curlmail.h"
#include "reports/windows/frmReceiveEMail.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/mailservers.h"
#include "support/whenshown.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>

using namespace bv;
using bv::test::FakeServices;
using bv::test::SchoolFixture;
using platform::Answer;
using test::ClickButton;
using test::WhenShown;

namespace {

QByteArray Note(int n, const QString& date = QStringLiteral("Tue, 05 Mar 2024 10:00:00 +0000")) {
    return QStringLiteral("From: \"Sender %1\" <s%1@example.com>\nTo: office@school.example\nSubject: Note %1\n"
                          "Date: %2\n\nBody %1\n")
        .arg(n)
        .arg(date)
        .toUtf8();
}

// Counting starts at 1, so the number in a note equals its message number on the server. The
// paging and delete tests rely on this.
QList<QByteArray> Notes(int count) {
    QList<QByteArray> out;
    for (int n = 1; n <= count; ++n)
        out << Note(n);
    return out;
}

// The order of the members matters: ctx is built from state, fakes and nav, so these must be
// declared before it. The navigator creates and unloads the window, and w merely points to it.
struct Mailbox {
    SchoolFixture school{QStringLiteral("2024-25")};
    FakeServices fakes;
    ProgramState state;
    Navigator nav{state};
    AppContext ctx{state, fakes.services(), &nav};
    platform::CurlMailFactory curl{platform::MailOptions{test::TestCaFile()}};
    QWidget mainWindow;
    frmReceiveEMail* w = nullptr;

    explicit Mailbox(int popPort, bool realMail = true) {
        school.applyTo(state);
        state.config.SchoolName = QStringLiteral("Studio of Motion");
        // The curl mail replaces the fake before the window is opened. With realMail false, the
        // fake service stays in place and can be told to fail.
        if (realMail)
            ctx.services.mail = &curl;
        // The login has to work with the blanks around the address, so they must be trimmed before
        // connecting.
        state.mail.PopServer = QStringLiteral(" 127.0.0.1 ");
        state.mail.PopPort = popPort;
        state.mail.SmtpAccount = QStringLiteral("office");
        state.mail.SmtpPassword = QStringLiteral("s3cr,et");
        state.mail.UseApop = QStringLiteral("0");
        state.mail.MailServer = QStringLiteral("127.0.0.1");
        state.mail.FromAddress = QStringLiteral("office@school.example");
        mainWindow.setObjectName("frmMainMenu");
        // The main menu and the mail window must both be registered before open is called, and "M"
        // is the key that links the window to its caller. The cast below holds because this name
        // was registered for frmReceiveEMail.
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmReceiveEMail::registerWith(nav, ctx);
        w = static_cast<frmReceiveEMail*>(nav.open(&mainWindow, "frmReceiveEMail", "M"));
    }
    ~Mailbox() {
        nav.unload("frmReceiveEMail");
        // Qt carries out deleteLater when its event is delivered. Delivering it here lets a window
        // waiting for deletion go while the state, fakes and navigator it uses still exist, since
        // members are destroyed after this body.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns one column of the page on view, not of all messages on the server.
    QStringList rows(int column) const {
        QStringList out;
        for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i)
            out << w->ListView1->topLevelItem(i)->text(column);
        return out;
    }
    QString status() const { return w->StatusBar1->currentMessage(); }
    void doubleClick(int row) { w->ListView1_DblClick(row); }
};

} // namespace

TEST(ReceiveEMail, CaptionsPagesAndStatusTexts) {
    // page2 stays null when there is no second page, and the steps with Next and Previous are then
    // skipped.
    struct Case {
        int messages;
        const char* caption;
        int rows;
        const char* status;
        bool next;
        const char* page2 = nullptr; // after Next
        int page2Rows = 0;
    };
    // A page holds 10 messages. Ten fill one page that is also the end, so Next stays off; eleven
    // give a second page with just message 11. "End of Messages" appears on the last page alone,
    // and an empty mailbox leaves the status line blank.
    const Case cases[] = {
        {0, "Brelvano Has Found 0 Messages on the Server", 0, "", false},
        {1, "Brelvano Has Found 1 Message on the Server", 1, "Page 1 - Messages 1 to 1 - End of Messages", false},
        {10, "Brelvano Has Found 10 Messages on the Server", 10, "Page 1 - Messages 1 to 10 - End of Messages", false},
        {11, "Brelvano Has Found 11 Messages on the Server", 10, "Page 1 - Messages 1 to 10", true,
         "Page 2 - Messages 11 to 11 - End of Messages", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messages);
        // Declared before the mailbox, so it also outlives it and is still running when the window
        // is unloaded.
        test::TestPop3Server server("office", "s3cr,et", Notes(c.messages));
        Mailbox box(server.port());
        EXPECT_EQ(box.w->windowTitle(), "Brelvano Receive E-Mail");
        // The main window is disabled while this one is open, and Esc must enable it again.
        EXPECT_FALSE(box.mainWindow.isEnabled());
        EXPECT_FALSE(box.w->cmdPrev->isEnabled());
        EXPECT_FALSE(box.w->cmdNext->isEnabled());
        box.w->cmdLogIn_Click();
        EXPECT_EQ(box.w->windowTitle(), c.caption);
        EXPECT_EQ(box.rows(0).size(), c.rows);
        EXPECT_EQ(box.status(), c.status);
        EXPECT_FALSE(box.w->cmdPrev->isEnabled());
        EXPECT_EQ(box.w->cmdNext->isEnabled(), c.next);
        EXPECT_FALSE(box.w->cmdLogIn->isEnabled());
        EXPECT_TRUE(box.w->cmdEsc->isEnabled());
        if (c.rows > 0) {
            EXPECT_EQ(box.rows(0).first(), "Tue 05 Mar");
            EXPECT_EQ(box.rows(1).first(), "Sender 1");
            EXPECT_EQ(box.rows(2).first(), "Note 1");
        }
        if (c.page2) {
            box.w->cmdNext_Click();
            EXPECT_EQ(box.status(), c.page2);
            EXPECT_EQ(box.rows(2), QStringList{"Note 11"});
            EXPECT_TRUE(box.w->cmdPrev->isEnabled());
            EXPECT_FALSE(box.w->cmdNext->isEnabled());
            box.w->cmdPrev_Click();
            EXPECT_EQ(box.rows(2).size(), 10);
            EXPECT_EQ(box.status(), "Page 1 - Messages 1 to 10");
        }
        box.w->cmdEsc_Click();
        EXPECT_TRUE(box.mainWindow.isEnabled());
        EXPECT_FALSE(box.w->isVisible());
        // The pauses of the closing effect: 0.2 then 0.4 seconds, once a page was shown.
        EXPECT_EQ(box.fakes.clock.waits(), QList<int>({200, 400}));
    }
}

TEST(ReceiveEMail, ADateWithoutWeekdayAndOneTheParserRefuses) {
    test::TestPop3Server server("office", "s3cr,et",
                                {Note(1, "5 Mar 2024 10:00:00 +0000"), Note(2, "Tuesday the fifth")});
    Mailbox box(server.port());
    box.w->cmdLogIn_Click();
    // A date without a weekday gets the right one worked out, since 5 March 2024 was a Tuesday.
    // The refused text shows the cut used instead: three characters, skip one, then seven more.
    // "Tue, 05 Mar" would give "Tue 05 Mar" that way, and "Tuesday the fifth" gives "Tueday the".
    EXPECT_EQ(box.rows(0), QStringList({"Tue 05 Mar", "Tueday the"}));
}

TEST(ReceiveEMail, AReplyGoesToTheSenderOnlyAndIsKept) {
    test::TestSmtpServer smtp;
    test::TestPop3Server server("office", "s3cr,et",
                                {"From: \"Ann Adams\" <ann@example.com>\nTo: office@school.example\n"
                                 "Subject:  Lessons \nDate: Tue, 05 Mar 2024 10:00:00 +0000\n\nCan Ann start?\n"});
    Mailbox box(server.port());
    box.state.mail.MailPort = smtp.port();
    // What an earlier single or bulk e-mail left behind.
    box.state.handOver.MailTo2 = QStringLiteral("dad@example.com");
    box.state.handOver.MailCopyAddress = QStringLiteral("dad@example.com");
    box.state.handOver.MailAttachment = QStringLiteral("old.pdf");
    box.w->cmdLogIn_Click();
    QString shownBody;
    // The handlers must be in place before the double click, which doesn't return until the viewer
    // is closed. The one for the compose dialog is set inside the first for the same reason: the
    // click on Reply opens it.
    WhenShown("DoViewDlg", [&](QDialog* viewer) {
        shownBody = viewer->findChild<QPlainTextEdit*>("txtBody")->toPlainText();
        WhenShown("DoSendDlg", [](QDialog* compose) {
            EXPECT_EQ(compose->findChild<QLineEdit*>("txtTo")->text(), "Ann Adams <ann@example.com>");
            // The blanks around " Lessons " are trimmed before "Re: " is put in front.
            EXPECT_EQ(compose->findChild<QLineEdit*>("txtSubject")->text(), "Re: Lessons");
            // A null result means the dialog has no Cc field at all, so the copy address left in
            // the hand-over state can't appear in it.
            EXPECT_EQ(compose->findChild<QLineEdit*>("txtCc"), nullptr);
            compose->findChild<QPlainTextEdit*>("txtBody")->setPlainText("Yes, Monday at 4.");
            ClickButton(compose, "cmdSend");
        });
        ClickButton(viewer, "cmdReply");
    });
    box.fakes.dialogs.expectMessage("Brelvano E-Mail Sent - Ok", Answer::OK, "Your message to Ann Adams at");
    box.doubleClick(0);
    box.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(shownBody, "Can Ann start?\n");
    EXPECT_FALSE(box.w->messageOpen());
    EXPECT_TRUE(box.state.handOver.MailSubject.isEmpty());
    const auto got = smtp.received();
    ASSERT_EQ(got.size(), 1);
    // One recipient shows that the left-over second address and copy address were not used.
    EXPECT_EQ(got[0].rcptTo, QStringList{"ann@example.com"});
    EXPECT_TRUE(got[0].data.contains("Subject: Re: Lessons")) << got[0].data.constData();
    EXPECT_FALSE(got[0].data.contains("old.pdf"));
    // The part of the file name after the sender varies, so the kept copy is found by a wildcard.
    const QStringList kept =
        QDir(box.school.inYearStudio("E-Mails Sent")).entryList({"ReplyTo_Ann Adams-*.txt"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(box.school.readFile(box.school.inYearStudio("E-Mails Sent/" + kept[0])).contains("SUBJECT: Re: Lessons"));
    EXPECT_EQ(box.status(), "Page 1 - Messages 1 to 1 - End of Messages");
}

TEST(ReceiveEMail, DeletingRowThreeOfPageTwoRemovesMessageThirteen) {
    test::TestPop3Server server("office", "s3cr,et", Notes(13));
    Mailbox box(server.port());
    box.w->cmdLogIn_Click();
    box.w->cmdNext_Click();
    ASSERT_EQ(box.rows(2), QStringList({"Note 11", "Note 12", "Note 13"}));
    // Esc while the viewer is still open is refused.
    WhenShown("DoViewDlg", [&](QDialog* viewer) {
        box.w->cmdEsc_Click();
        EXPECT_TRUE(box.w->isVisible());
        ClickButton(viewer, "cmdDelete");
    });
    box.fakes.dialogs.expectMessage("Displayed Message Open?", Answer::OK,
                                    "Brelvano believes that you have a displayed Message open and minimized.\r\n"
                                    "Please find it on the Windows Task bar and close it.");
    // September: an odd month.
    box.fakes.dialogs.expectMessage("Delete Message #13", Answer::OK,
                                    "Brelvano has removed Sender 13 's\r\nmessage from your server.");
    // Rows count from 0 on the page shown: 10 messages on page one, plus row 2, plus 1 gives
    // message 13.
    box.doubleClick(2);
    box.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(box.w->windowTitle(), "Brelvano Has Found 12 Messages on the Server");
    // Pages count from 0 internally, so this is "Page 1" on the status line. Deleting a message
    // leads back to the first page.
    EXPECT_EQ(box.w->currentPage(), 0);
    EXPECT_EQ(box.status(), "Page 1 - Messages 1 to 10");
    box.w->cmdNext_Click();
    EXPECT_EQ(box.rows(2), QStringList({"Note 11", "Note 12"}));

    // October: an even month.
    box.fakes.clock.setToday(QDate(2024, 10, 1));
    box.w->cmdPrev_Click();
    WhenShown("DoViewDlg", [](QDialog* viewer) { ClickButton(viewer, "cmdDelete"); });
    box.fakes.dialogs.expectMessage("Brelvano Delete Message", Answer::OK,
                                    "Brelvano has taken Message Number 1, from\r\nSender 1, off your server.");
    box.doubleClick(0);
    EXPECT_EQ(box.rows(2).first(), "Note 2");
    box.w->cmdEsc_Click();
    // Two of 13 messages were deleted. POP3 carries out deletions when a session ends with QUIT,
    // so the server is asked after the window has closed.
    EXPECT_EQ(server.messagesLeft(), 11);
}

TEST(ReceiveEMail, AFailedHeaderDownloadLeavesEscToClose) {
    Mailbox box(110, false);
    box.fakes.mail.popMessages = 4;
    // The third of four headers fails. The list must then stay empty instead of showing the two
    // that came before it, and Esc is the one button left.
    box.fakes.mail.popHeaderFailAt = 3;
    box.fakes.dialogs.expectMessage("Brelvano", Answer::OK, "Download failure.  Code: -5.");
    box.w->cmdLogIn_Click();
    box.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(box.w->ListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(box.w->cmdPrev->isEnabled());
    EXPECT_FALSE(box.w->cmdNext->isEnabled());
    EXPECT_FALSE(box.w->cmdLogIn->isEnabled());
    EXPECT_TRUE(box.w->cmdEsc->isEnabled());
    EXPECT_TRUE(box.w->Image1->isVisibleTo(box.w));
    box.w->cmdEsc_Click();
    EXPECT_FALSE(box.w->isVisible());
    EXPECT_TRUE(box.mainWindow.isEnabled());
}

TEST(ReceiveEMail, AFailedConnectionClosesTheWindow) {
    // Nothing listens on this port. Unlike a failed header download, a failed connection closes
    // the window by itself once the message is answered, and the main window is enabled again
    // without Esc.
    Mailbox box(test::ClosedPort());
    box.fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::OK, "Connection failure.  Code: 9.");
    box.w->cmdLogIn_Click();
    box.fakes.dialogs.verifyAllUsed();
    EXPECT_FALSE(box.w->isVisible());
    EXPECT_TRUE(box.mainWindow.isEnabled());
}
