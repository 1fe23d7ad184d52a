#include "platform/qt/mailwindows.h"

#include "platform/qt/qtdialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <functional>

namespace bv::platform {

namespace {

QString RecipientText(const SmtpObject& smtp, int type) {
    QStringList parts;
    for (const MailRecipient& r : smtp.recipients()) {
        if (r.type == type)
            parts << (r.name.trimmed().isEmpty() ? r.address.trimmed()
                                                 : r.name.trimmed() + QStringLiteral(" <") +
                                                       r.address.trimmed() + QLatin1Char('>'));
    }
    return parts.join(QStringLiteral("; "));
}

QLineEdit* ReadOnlyLine(QWidget* parent, const QString& name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

// A document that loads nothing it refers to: no remote or local images or
// style sheets of a received message are read.
class NoResourcesDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Received HTML shown with nothing fetched or followed; the view runs no scripts.
class SafeHtmlView : public QTextBrowser {
public:
    explicit SafeHtmlView(QWidget* parent) : QTextBrowser(parent) {
        setDocument(new NoResourcesDocument(this));
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setReadOnly(true);
    }
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The compose window has no default button, so that no Enter sends it: the
// button box makes its first accepting button the default as it is shown.
// Leaving it unsent (Esc, the close box, Cancel) with a message typed asks
// first; No, the default, goes back to the message as typed.
class ComposeDialog : public QDialog {
public:
    ComposeDialog(QWidget* parent, Dialogs& boxes) : QDialog(parent), boxes_(boxes) {}
    std::function<bool()> typed;

    void reject() override {
        if (typed && typed() && !leaveUnsent())
            return;
        QDialog::reject();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        for (QPushButton* b : findChildren<QPushButton*>())
            b->setDefault(false);
    }

private:
    bool leaveUnsent() {
        const QPointer<QWidget> caret = focusWidget();
        const Answer answer = boxes_.message(
            MessageSpec{QStringLiteral("E-Mail Not Sent"),
                        QStringLiteral("This message has not been sent.\r\n\r\n"
                                       "Do you want to leave without sending it?"),
                        Icon::Question, Buttons::YesNo, 2});
        if (answer == Answer::Yes)
            return true;
        // Back to the message, the caret where it was.
        activateWindow();
        if (caret)
            caret->setFocus(Qt::OtherFocusReason);
        return false;
    }

    Dialogs& boxes_;
};

} // namespace

int ShowComposeWindow(SmtpObject& smtp, const QString& caption, int) {
    QtDialogs desktopBoxes;
    Dialogs& boxes = smtp.composeDialogs() ? *smtp.composeDialogs() : desktopBoxes;
    const SmtpObject::ComposeStart start = smtp.composeStart();
    ComposeDialog dialog(QApplication::activeWindow(), boxes);
    dialog.setObjectName(QStringLiteral("DoSendDlg"));
    dialog.setWindowTitle(caption);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("To:"), ReadOnlyLine(&dialog, QStringLiteral("txtTo"), RecipientText(smtp, 1)));
    const QString cc = RecipientText(smtp, 2);
    if (!cc.isEmpty())
        form->addRow(QStringLiteral("CC:"), ReadOnlyLine(&dialog, QStringLiteral("txtCc"), cc));
    if (!smtp.attachments().isEmpty())
        form->addRow(QStringLiteral("Attachment:"),
                     ReadOnlyLine(&dialog, QStringLiteral("txtAttachment"), smtp.attachments().join(QStringLiteral("; "))));
    auto* subject = new QLineEdit(smtp.Subject, &dialog);
    subject->setObjectName(QStringLiteral("txtSubject"));
    // The subject is one line of the message and of the copy kept of it.
    HoldToOneLine(subject);
    form->addRow(QStringLiteral("Su&bject:"), subject);
    auto* body = new QPlainTextEdit(&dialog);
    body->setObjectName(QStringLiteral("txtBody"));
    body->setPlainText(smtp.BodyText);
    // Tab moves on to the buttons, as in every other box; the text takes no tab.
    body->setTabChangesFocus(true);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* send = buttons->addButton(QStringLiteral("&Send"), QDialogButtonBox::AcceptRole);
    send->setObjectName(QStringLiteral("cmdSend"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // A mail cannot be called back: it leaves only by Send (the button, Alt+S,
    // Ctrl+Enter), never by an Enter meant for the line typed. Enter in the
    // subject goes on to the text.
    for (QPushButton* b : {send, cancel})
        b->setAutoDefault(false);
    QObject::connect(subject, &QLineEdit::returnPressed, body,
                     [body] { body->setFocus(Qt::TabFocusReason); });
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* sendKeys = new QShortcut(keys, &dialog);
        // A held Ctrl+Enter sends once.
        sendKeys->setAutoRepeat(false);
        QObject::connect(sendKeys, &QShortcut::activated, send, &QPushButton::click);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(body, 1);
    layout->addWidget(buttons);
    dialog.resize(620, 440);
    (smtp.Subject.isEmpty() ? static_cast<QWidget*>(subject) : body)->setFocus();
    // What the window shows, as the message first offered it; a window come
    // back with the user's typing holds a typed message from the start.
    const bool cameBack = smtp.Subject != start.subject || smtp.BodyText != start.text;
    const QString openedSubject = subject->text();
    const QString openedText = body->toPlainText();
    dialog.typed = [=] {
        return cameBack || subject->text() != openedSubject || body->toPlainText() != openedText;
    };
    // Its text boxes take what comes in by the program's one rule for every box.
    if (boxes.windowWatcher())
        boxes.windowWatcher()(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return 1;
    smtp.Subject = PastedText(subject->text(), false);
    smtp.BodyText = body->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return 0;
}

int ShowMessageWindow(const MailMessage& message, const QString& caption, int) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("DoViewDlg"));
    dialog.setWindowTitle(caption);
    auto* form = new QFormLayout;
    const QString from = message.From.isEmpty()
                             ? message.FromAddr
                             : message.From + QStringLiteral(" <") + message.FromAddr + QLatin1Char('>');
    form->addRow(QStringLiteral("From:"), ReadOnlyLine(&dialog, QStringLiteral("txtFrom"), from));
    form->addRow(QStringLiteral("Date:"), ReadOnlyLine(&dialog, QStringLiteral("txtDate"), message.Date));
    form->addRow(QStringLiteral("Subject:"), ReadOnlyLine(&dialog, QStringLiteral("txtSubject"), message.Subject));
    if (!message.Attachments.isEmpty())
        form->addRow(QStringLiteral("Attachments:"), ReadOnlyLine(&dialog, QStringLiteral("txtAttachments"),
                                                                  message.Attachments.join(QStringLiteral("; "))));
    QWidget* body = nullptr;
    if (message.BodyText.isEmpty() && !message.HtmlBody.isEmpty()) {
        auto* html = new SafeHtmlView(&dialog);
        html->setHtml(message.HtmlBody);
        body = html;
    } else {
        auto* text = new QPlainTextEdit(&dialog);
        text->setReadOnly(true);
        text->setPlainText(QString(message.BodyText).remove(QLatin1Char('\r')));
        body = text;
    }
    body->setObjectName(QStringLiteral("txtBody"));
    int result = 1;
    auto* buttons = new QDialogButtonBox(&dialog);
    auto add = [&](const QString& caption, const char* name, int value) {
        QPushButton* b = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        b->setObjectName(QLatin1String(name));
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &result, value] {
            result = value;
            dialog.accept();
        });
    };
    add(QStringLiteral("&Reply"), "cmdReply", 12);
    add(QStringLiteral("&Delete"), "cmdDelete", 11);
    add(QStringLiteral("&Close"), "cmdClose", 1);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(body, 1);
    layout->addWidget(buttons);
    dialog.resize(620, 440);
    dialog.exec();
    return result;
}

} // namespace bv::platform
