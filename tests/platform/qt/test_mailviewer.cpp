/*
 * The tests fetch mail from a local POP3 test server and check how it is taken apart, then drive
 * the window that shows a message and the one that composes it. Each window test registers a
 * WhenShown callback before making the call that opens the window; the callback works the controls
 * by object name and presses a button that closes the window, which lets the call return. What the
 * callback saw, or what the window left in the message object, is checked after that.
 */
#include "platform/qt/curlmail.h"
#include "platform/qt/mailwindows.h"

#include "support/accessletters.h"
#include "support/mailservers.h"
#include "support/typing.h"
#include "support/whenshown.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace bv::platform;
using bv::test::ClickButton;
using bv::test::WhenShown;

TEST(MailViewer, PlainTextIsPreferredAndAttachmentsAreOnlyNamed) {
    // Two multiparts are nested: the outer one holds the body and the PDF, the inner one offers
    // the same body as plain text and as HTML. The plain part must win, leaving HtmlBody empty,
    // and the PDF must add its file name to Attachments without touching the body.
    const QByteArray mixed =
        "From: Ann <ann@example.com>\nSubject: Report\nDate: Tue, 05 Mar 2024 10:00:00 +0000\n"
        "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"m\"\n\n"
        "--m\nContent-Type: multipart/alternative; boundary=\"a\"\n\n"
        "--a\nContent-Type: text/plain; charset=utf-8\n\nPlain words\n"
        "--a\nContent-Type: text/html; charset=utf-8\n\n<p>Rich words</p>\n--a--\n"
        "--m\nContent-Type: application/pdf\nContent-Disposition: attachment; filename=\"report.pdf\"\n"
        "Content-Transfer-Encoding: base64\n\nJVBERi0xLjQK\n--m--\n";
    // With no plain part to prefer, the HTML goes into HtmlBody and BodyText stays empty; nothing
    // is converted to text.
    const QByteArray htmlOnly =
        "From: Bo <bo@example.com>\nSubject: Flyer\nMIME-Version: 1.0\n"
        "Content-Type: text/html; charset=utf-8\n\n<p>Only <b>HTML</b></p>\n";
    bv::test::TestPop3Server server(QStringLiteral("office"), QStringLiteral("s3cr,et"), {mixed, htmlOnly});
    CurlMailFactory factory(MailOptions{bv::test::TestCaFile()});
    auto p = factory.makePop3();
    server.logInWith(*p);
    ASSERT_EQ(p->Connect(0), 0);
    // Messages are asked for by numbers from 1 but kept from index 0, so message 2 is read below
    // as Messages[1]. The assertions stop the test before an entry that was not downloaded is
    // indexed.
    ASSERT_EQ(p->DownloadSingleMessage(1), 1);
    ASSERT_EQ(p->DownloadSingleMessage(2), 2);
    p->Disconnect();
    // The line break before a boundary belongs to the boundary in MIME, so the text has none at
    // its end.
    EXPECT_EQ(p->Messages[0].BodyText, "Plain words");
    EXPECT_TRUE(p->Messages[0].HtmlBody.isEmpty());
    EXPECT_EQ(p->Messages[0].Attachments, QStringList{"report.pdf"});
    EXPECT_TRUE(p->Messages[1].BodyText.isEmpty());
    EXPECT_TRUE(p->Messages[1].HtmlBody.contains("<b>HTML</b>"));
}

TEST(MailViewer, HtmlIsShownWithoutFetchingOrFollowingAnything) {
    // The listener stands in for the remote site. A connection made while the window is open waits
    // in its queue, so it can be looked for after the window has closed.
    QTcpServer remote;
    ASSERT_TRUE(remote.listen(QHostAddress::LocalHost));
    const QString site = QStringLiteral("http://127.0.0.1:%1/").arg(remote.serverPort());
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("local.png"));
    // The picture is written to disk so that its absence from the window means it was not loaded,
    // not that there was no such file.
    QImage(8, 8, QImage::Format_RGB32).save(local);

    MailMessage m;
    // The sender and subject carry tags on purpose: the line boxes must show them as typed
    // characters, not as formatting.
    m.From = QStringLiteral("<b>Ann</b>");
    m.FromAddr = QStringLiteral("ann@example.com");
    m.Subject = QStringLiteral("<i>Hi</i>");
    // The page asks for a style sheet and a picture from the listener, a script, a link and a
    // local picture. The two-argument arg() fills all places in one pass, so a percent sign in the
    // file's URL is not taken for another place marker.
    m.HtmlBody = QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1s.css\">"
                                "<script>document.write('scripted')</script></head>"
                                "<body><p>Hello <a href=\"%1x\">there</a></p><img src=\"%1pixel.png\">"
                                "<img src=\"%2\"></body></html>")
                     .arg(site, QUrl::fromLocalFile(local).toString());
    m.Attachments = {QStringLiteral("report.pdf")};
    QString text, from, subject, attachments;
    // Starts as true so that the check below fails unless the callback has really asked the
    // document.
    bool localImageLoaded = true;
    WhenShown(QStringLiteral("DoViewDlg"), [&](QDialog* viewer) {
        auto* body = viewer->findChild<QTextBrowser*>(QStringLiteral("txtBody"));
        ASSERT_NE(body, nullptr);
        text = body->toPlainText();
        // Asking the document for a picture it does not hold goes through the browser's own
        // loading, so an invalid answer for an existing file shows that the browser declined to
        // load it.
        localImageLoaded = body->document()
                               ->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(local))
                               .isValid();
        // With both off, a click on a link neither replaces the shown text nor opens another
        // program.
        EXPECT_FALSE(body->openLinks());
        EXPECT_FALSE(body->openExternalLinks());
        from = viewer->findChild<QLineEdit*>(QStringLiteral("txtFrom"))->text();
        subject = viewer->findChild<QLineEdit*>(QStringLiteral("txtSubject"))->text();
        attachments = viewer->findChild<QLineEdit*>(QStringLiteral("txtAttachments"))->text();
        ClickButton(viewer, "cmdClose");
    });
    EXPECT_EQ(ShowMessageWindow(m, QStringLiteral("Message"), 3), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Hello there"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("scripted")));
    EXPECT_FALSE(localImageLoaded);
    EXPECT_EQ(from, "<b>Ann</b> <ann@example.com>");
    EXPECT_EQ(subject, "<i>Hi</i>");
    EXPECT_EQ(attachments, "report.pdf");
    // A wait of 0 ms counts only a connection that has already arrived, so it costs the test no
    // time.
    EXPECT_FALSE(remote.waitForNewConnection(0));
}

namespace {

// A message object that only composes.
class ComposeOnly : public SmtpObject {
public:
    // Connecting and sending do nothing here, so all that a test can observe is the window's
    // result and the fields left in this object.
    int Connect(int) override { return 0; }
    void Disconnect(int) override {}
    int Send() override { return 0; }
    int DoSendDlg(const QString& caption, int flags) override {
        // The window works on this very object, which is why Subject and BodyText can be read from
        // it once the call returns.
        return ShowComposeWindow(*this, caption, flags);
    }
};

} // namespace

// The subject is one line of the message and of the copy kept of it: a
// pasted line break or tab becomes a blank and an escape is dropped, as in
// every other line box.
TEST(MailViewer, TheComposedSubjectIsOneLine) {
    ComposeOnly smtp;
    smtp.AddRecipient(QStringLiteral("Jo Baker"), QStringLiteral("jo@example.com"), 1);
    WhenShown(QStringLiteral("DoSendDlg"), [](QDialog* compose) {
        auto* subject = compose->findChild<QLineEdit*>(QStringLiteral("txtSubject"));
        ASSERT_NE(subject, nullptr);
        // The carriage return and line feed together become one blank, the tab becomes another,
        // and the escape vanishes, giving "Recital times " with its last blank kept.
        QApplication::clipboard()->setText(QStringLiteral("Recital\r\ntimes\t\x1b"));
        subject->setFocus();
        QTest::keyClick(subject, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(subject->text(), "Recital times ");
        ClickButton(compose, "cmdSend");
    });
    EXPECT_EQ(smtp.DoSendDlg(QStringLiteral("Send an E-Mail to Jo Baker"), 32), 0);
    EXPECT_EQ(smtp.Subject, "Recital times ");
}

// Alt+S sends: no other control of the window has S, and each letter the
// window shows reaches one control (Alt+B the subject).
TEST(MailViewer, TheComposeWindowSendsByAltS) {
    ComposeOnly smtp;
    smtp.AddRecipient(QStringLiteral("Jo Baker"), QStringLiteral("jo@example.com"), 1);
    smtp.BodyText = QStringLiteral("See you at eight.");
    WhenShown(QStringLiteral("DoSendDlg"), [](QDialog* compose) {
        // Alt shortcuts are delivered only in the active window, so the keys below must wait for
        // it.
        compose->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(compose));
        // The letters are joined so that a failure prints which ones are shared.
        EXPECT_EQ(bv::test::SharedAccessLetters(compose).join("; ").toStdString(), "");
        auto* subject = compose->findChild<QLineEdit*>(QStringLiteral("txtSubject"));
        ASSERT_NE(subject, nullptr);
        auto* body = compose->findChild<QWidget*>(QStringLiteral("txtBody"));
        // The focus is first moved to the text; otherwise the subject could hold it already and
        // the check after Alt+B would prove nothing.
        body->setFocus();
        bv::test::ChordAsX(body, Qt::Key_B, Qt::AltModifier);
        EXPECT_TRUE(subject->hasFocus());
        QTest::keyClicks(subject, QStringLiteral("Recital"));
        bv::test::ChordAsX(subject, Qt::Key_S, Qt::AltModifier);
        // The window closes a moment after the key. If it never does, it is rejected here so that
        // DoSendDlg returns and the test fails instead of hanging.
        if (!QTest::qWaitFor([compose] { return !compose->isVisible(); })) {
            ADD_FAILURE() << "Alt+S did not send";
            compose->reject();
        }
    });
    EXPECT_EQ(smtp.DoSendDlg(QStringLiteral("Send an E-Mail to Jo Baker"), 32), 0);
    EXPECT_EQ(smtp.Subject, "Recital");
    EXPECT_EQ(smtp.BodyText, "See you at eight.");
}

// A mail cannot be called back: it leaves only by Send (its button, Alt+S,
// Ctrl+Enter, Enter on the focused button). Enter in the subject moves on to
// the text, Enter in the text starts a line, and Tab there moves on to the
// next control without typing a tab. Cancel on the message typed asks first.
TEST(MailViewer, TheComposedMessageLeavesOnlyBySend) {
    using bv::test::ChordAsX;
    using bv::test::KeyAsX;
    using bv::test::TypeInto;
    const struct {
        const char* way;
        // Runs after a subject and two lines of text have been typed, with the focus back in the
        // text.
        std::function<void(QDialog*, QWidget* body)> act;
        bool leaves; // the way closes the window (else Cancel closes it after)
        // What DoSendDlg returns: 0 for a message sent, 1 for one cancelled. A way that leaves the
        // window open also ends in 1, because Cancel then closes it.
        int result;
    } cases[] = {
        {"the Send button", [](QDialog* d, QWidget*) { ClickButton(d, "cmdSend"); }, true, 0},
        {"Alt+S", [](QDialog*, QWidget* body) { ChordAsX(body, Qt::Key_S, Qt::AltModifier); }, true,
         0},
        {"Ctrl+Enter in the text",
         [](QDialog*, QWidget* body) { ChordAsX(body, Qt::Key_Return, Qt::ControlModifier); }, true,
         0},
        {"Ctrl+Enter of the keypad",
         [](QDialog*, QWidget* body) {
             // The keypad's Enter is a key code of its own, Key_Enter instead of Key_Return, so it
             // needs its own case.
             ChordAsX(body, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
         },
         true, 0},
        {"Ctrl+Enter in the subject",
         [](QDialog* d, QWidget*) {
             auto* subject = d->findChild<QLineEdit*>(QStringLiteral("txtSubject"));
             subject->setFocus();
             ChordAsX(subject, Qt::Key_Return, Qt::ControlModifier);
         },
         true, 0},
        {"Enter on the focused Send",
         [](QDialog* d, QWidget* body) {
             // Send must be the control right after the text in the tab order for this to reach
             // it.
             KeyAsX(body, Qt::Key_Tab);
             auto* send = d->findChild<QPushButton*>(QStringLiteral("cmdSend"));
             EXPECT_TRUE(send->hasFocus());
             KeyAsX(send, Qt::Key_Return);
         },
         true, 0},
        {"Enter in the subject again",
         [](QDialog* d, QWidget* body) {
             auto* subject = d->findChild<QLineEdit*>(QStringLiteral("txtSubject"));
             subject->setFocus();
             KeyAsX(subject, Qt::Key_Return);
             EXPECT_TRUE(body->hasFocus());
             // Neither the main Enter nor the keypad's may send from the subject, so the window is
             // expected to be still open after this.
             KeyAsX(subject, Qt::Key_Enter, Qt::KeypadModifier);
         },
         false, 1},
        {"Cancel", [](QDialog* d, QWidget*) { ClickButton(d, "cmdCancel"); }, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // A new object for each case, so that no subject or text is carried over from the one
        // before.
        ComposeOnly smtp;
        smtp.AddRecipient(QStringLiteral("Jo Baker"), QStringLiteral("jo@example.com"), 1);
        bv::test::FakeDialogs boxes;
        smtp.composeThrough(&boxes);
        // Both cases that end in 1 go through Cancel with text already typed, so the question
        // comes up and is answered Yes. The sending cases expect no question.
        if (c.result == 1)
            boxes.expectMessage(QStringLiteral("E-Mail Not Sent"), Answer::Yes);
        bool stillOpen = false;
        WhenShown(QStringLiteral("DoSendDlg"), [&](QDialog* compose) {
            compose->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(compose));
            auto* subject = compose->findChild<QLineEdit*>(QStringLiteral("txtSubject"));
            auto* body = compose->findChild<QPlainTextEdit*>(QStringLiteral("txtBody"));
            ASSERT_TRUE(subject && body);
            // The window opens with the focus in the subject; the typing below starts from there.
            EXPECT_TRUE(subject->hasFocus());
            TypeInto(subject, QStringLiteral("Recital"));
            KeyAsX(subject, Qt::Key_Return);
            EXPECT_TRUE(compose->isVisible());
            EXPECT_TRUE(body->hasFocus());
            EXPECT_EQ(subject->text(), "Recital");
            TypeInto(body, QStringLiteral("Doors at six."));
            KeyAsX(body, Qt::Key_Return);
            TypeInto(body, QStringLiteral("Bring shoes."));
            EXPECT_TRUE(compose->isVisible());
            // Tab moves on and types nothing; Shift+Tab comes back.
            KeyAsX(body, Qt::Key_Tab);
            EXPECT_FALSE(body->hasFocus());
            EXPECT_EQ(body->toPlainText(), "Doors at six.\nBring shoes.");
            // The key goes to whichever control Tab reached, so this step does not depend on which
            // one that is.
            KeyAsX(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(body->hasFocus());
            c.act(compose, body);
            // An access key presses its button as a click does, a moment later.
            stillOpen = !QTest::qWaitFor([compose] { return !compose->isVisible(); }, 500);
            // Without this the window would stay open and DoSendDlg would not return.
            if (stillOpen)
                ClickButton(compose, "cmdCancel");
        });
        EXPECT_EQ(smtp.DoSendDlg(QStringLiteral("Send an E-Mail to Jo Baker"), 32), c.result);
        boxes.verifyAllUsed();
        EXPECT_EQ(stillOpen, !c.leaves);
        if (c.result == 0) {
            EXPECT_EQ(smtp.Subject, "Recital");
            // The text box separates lines with a bare line feed, while the message keeps them
            // with carriage return and line feed.
            EXPECT_EQ(smtp.BodyText, "Doors at six.\r\nBring shoes.");
        }
    }
}
