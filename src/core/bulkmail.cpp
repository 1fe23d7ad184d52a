/*
 * Sends one mailing to a list of recipients read from a text file, from the subject prompt to the
 * final report. SendBulkRun wraps a short-lived Run, whose go() asks for subject, body and
 * attachment, lets the spec build its recipient file, then passes the spec itself or its parts in
 * turn to sendPart. That reads the list, settles the range, confirms, opens the printed list and
 * calls send, which talks to the mail server. The steps share state through Run's members, and a
 * false return from a step ends the run. The caller supplies texts and file names in a BulkRunSpec
 * and the windows as hooks.
 */
#include "core/bulkmail.h"

#include "core/files/datafileopener.h"
#include "core/messagebox.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/sendmail.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bv {


// Fills the spec for a mailing to all students. The main window's date goes into the subject and
// message file names, so a second run on the same date reuses them, while the recipient file has
// one undated name. The text lambdas capture nothing and work from their arguments, so they do not
// depend on state after this returns.
BulkRunSpec AllStudentsRunSpec(const ProgramState& state) {
    const QString date = state.mainWindow.MainWindowDate;
    const QString crLf = state.CrLf;
    BulkRunSpec s;
    s.subjectFile = QStringLiteral("EMailAllStudentsSubject-") + date + QStringLiteral(".txt");
    s.messageFile = QStringLiteral("EMailAllStudentsMessage-") + date + QStringLiteral(".txt");
    s.recipientFile = QStringLiteral("EMailAddressAllStudents.txt");
    s.subjectPrompt = QStringLiteral(
        "To send an E-Mail to those students on the list, first, enter the E-Mail Subject below.");
    s.bodyKindFirstParagraph = QStringLiteral(
        "You can send your message to all students as a simple, TEXT message, or you can send "
        "the message as an HTML formatted message.");
    s.offerRange = true;
    s.confirmText = [](int n) {
        return QStringLiteral(" Brelvano is about to send ") + QString::number(n) + QStringLiteral(" E-Mails.");
    };
    s.printQuestion = [](int) {
        return QStringLiteral(
            "Would you like a printed list of the student names for your records as they are E-Mailed?");
    };
    s.doneText = [](int sent) {
        return QStringLiteral("Done!  Brelvano has just sent ") + QString::number(sent) +
               QStringLiteral(" E-Mails to your students.");
    };
    s.failureTitle = [](const QString& d) { return QStringLiteral("List of E-Mails Not Sent - ") + d; };
    Q_UNUSED(crLf);
    return s;
}

namespace {

Answer ErrorBox(AppContext& ctx, const QString& text, int code) {
    return ctx.dialogs().message(QStringLiteral("Brelvano E-Mail") + QStringLiteral("Error ") + QString::number(code),
                                 text, Icon::Critical, Buttons::OKCancel);
}

// The cause on the line after the box's first, when there are words for it.
QString CauseLines(AppContext& ctx, const platform::MailFailure& why) {
    const QString text = MailFailureText(why, ctx.state.CrLf);
    // The line break is part of the result, so a failure without words adds no blank line to the
    // box.
    return text.isEmpty() ? QString() : ctx.state.CrLf + text;
}

} // namespace

// The answer decides how the run goes on: in Run::send, Cancel disconnects and stops, while OK
// goes on to the messages although the connection reported an error.
Answer MailConnectionErrorBox(AppContext& ctx, int code, const platform::MailFailure& why) {
    return ErrorBox(ctx,
                    QStringLiteral("A Connection error ") + QString::number(code) + QStringLiteral(" has occurred.") +
                        CauseLines(ctx, why) + ctx.state.CrLf +
                        QStringLiteral("Please see your documentation or FAQ on the web site."),
                    code);
}

// Cancel stops the run in Run::send; OK reconnects and goes on with the next recipient, without
// trying the failed message again.
Answer MailSendErrorBox(AppContext& ctx, int code, const platform::MailFailure& why) {
    const QString crLf = ctx.state.CrLf;
    return ErrorBox(ctx,
                    QStringLiteral("A Send error ") + QString::number(code) + QStringLiteral(" has occurred.") +
                        CauseLines(ctx, why) + crLf +
                        QStringLiteral("Brelvano will log this incident and report it to you later.  You should "
                                       "try to continue.") +
                        crLf + QStringLiteral("Please see your documentation or FAQ on the web site."),
                    code);
}

// Returns no answer because there is nothing to choose: the run has ended by the time this is
// called. In Run::loginRefused, sent is the total over all parts so far and unsent counts the
// range of the current part.
void MailLoginRefusedBox(AppContext& ctx, const platform::MailFailure& why, int sent, int unsent) {
    const QString crLf = ctx.state.CrLf;
    ctx.dialogs().message(
        QStringLiteral("Brelvano E-Mail Failure"),
        QStringLiteral("The mail server refused Brelvano's login, so Brelvano has stopped sending: "
                       "the same Account Name and Password would be refused again, and too many "
                       "refusals can lock the account.") +
            CauseLines(ctx, why) + crLf + crLf + QStringLiteral("Brelvano has sent ") +
            QString::number(sent) + QStringLiteral(" E-Mails; ") + QString::number(unsent) +
            QStringLiteral(" E-Mails were not sent.") + crLf + crLf +
            QStringLiteral("To check the Account Name and Password, go to Configuration, then click "
                           "the E-Mail tab."),
        Icon::Critical);
}

// n counts names from 1. Odd names go to column1 and leave the line open, even names go to column2
// and end it, so names must come in unbroken order: 1 and 2 share a row, 3 starts the next.
void PrintListName(PrintSupport& print, int n, const QString& name, int column1, int column2) {
    platform::PrintCanvas* c = print.canvas();
    const bool second = n % 2 == 0;
    c->setCurrentX(print.columnX(second ? column2 : column1));
    c->print(name, second);
}

void PrintListNames(PrintSupport& print, const QStringList& names, int column1, int column2) {
    for (int i = 0; i < names.size(); ++i)
        PrintListName(print, i + 1, names.at(i), column1, column2);
    // An odd count leaves the last row half filled and still open; the empty print ends it, so
    // that what follows starts on a new line. Five names take three rows.
    if (names.size() % 2 == 1)
        print.canvas()->print(QString(), true);
}

// Reads number, address, optional second address and name from each line. With secondAddress the
// name is the fourth value, otherwise the third, so the flag must match how the file was written.
// A file that cannot be read gives the same empty list as an empty one.
QList<BulkRecipient> ReadBulkRecipients(const QString& path, bool secondAddress) {
    QList<BulkRecipient> out;
    auto reader = LegacyTextReader::fromFile(path);
    if (!reader)
        return out;
    while (!reader->atEnd()) {
        // Each recipient from its own line: a line short of a value, or with one
        // too many, leaves the next line's recipient as it is.
        const QStringList f = reader->record();
        // QStringList::value gives an empty string past the end, so a short line yields empty
        // fields instead of an out-of-range access.
        BulkRecipient r{f.value(0), f.value(1), secondAddress ? f.value(2) : QString(),
                        f.value(secondAddress ? 3 : 2)};
        // Skipped lines take no place in the list, so the numbers of the range and of the last
        // sent line count the recipients kept here, not the raw lines of the file.
        if (r.number.isEmpty() && r.to.isEmpty() && r.name.isEmpty())
            continue;
        out << r;
    }
    return out;
}

namespace {

// The first field of the subject file: what the user typed at the last run, cut at a comma.
QString ReadSubjectDefault(const QString& path) {
    // A missing file is created empty before it is read, and the default is then empty. Run::go
    // notes the run's files before compose calls this, so putBack also removes a file made here.
    if (!QFile::exists(path)) {
        QFile f(path);
        OpenDataFile(f, QIODevice::WriteOnly);
    }
    auto reader = LegacyTextReader::fromFile(path);
    return reader ? reader->field() : QString();
}

// A run's own files in "Bulk E-Mail Sent" as they were before it wrote them,
// put back when it finds nobody to send to: the folder then shows no mailing
// that never went out, and an earlier mailing's files of the same name stay.
class KeptFiles {
public:
    void keep(const QString& path) {
        // The content is held in memory, and keep must run before the first write to the path; a
        // later call would record the run's own text as the old one.
        QFile f(path);
        const bool existed = OpenDataFile(f, QIODevice::ReadOnly);
        files_.push_back({path, existed, existed ? f.readAll() : QByteArray()});
    }
    void putBack() {
        for (const Kept& k : files_) {
            if (k.existed)
                replaceFileAtomically(k.path, k.bytes);
            else
                QFile::remove(k.path);
        }
        // Forgetting the entries makes a second putBack do nothing, so it cannot undo files
        // written after the first.
        files_.clear();
    }
    void clear() { files_.clear(); }

private:
    struct Kept {
        QString path;
        bool existed;
        QByteArray bytes;
    };
    std::vector<Kept> files_;
};

// The state of one run, used for a single go(). spec_ and hooks_ are references, so the caller's
// objects must outlive it. The date is taken once at construction, so a mailing that passes
// midnight keeps one date in its titles.
class Run {
public:
    Run(AppContext& ctx, const BulkRunSpec& spec, const BulkRunHooks& hooks)
        : ctx_(ctx), st_(ctx.state), spec_(spec), hooks_(hooks), crLf_(ctx.state.CrLf),
          folder_(spec.folder.isEmpty() ? BulkMailFolder(ctx.state) : spec.folder),
          date_(legacy::formatDate(ctx.clock().today(), ctx.state.config.DateFormat)) {}

    BulkRunResult go();

private:
    // The common exit of a run that ends early. It returns false so that a step can write "return
    // end(true)" and have its caller stop too. It sets no End value in result_.
    bool end(bool beep) {
        if (beep)
            ctx_.dialogs().beep();
        st_.handOver.CallerCode.clear();
        return false;
    }
    QString inFolder(const QString& name) const {
        return spec_.exactFileNames ? QDir(folder_).filePath(name) : resolveCase(folder_, name);
    }
    bool writeFile(const QString& name, const QString& text);
    // Forgets what was kept for the previous part without restoring it, then notes this part's
    // files. An empty name means the spec has no such file and is passed over.
    void keepFilesOf(const BulkRunSpec& part) {
        kept_.clear();
        for (const QString* name : {&part.subjectFile, &part.messageFile, &part.recipientFile})
            if (!name->isEmpty())
                kept_.keep(inFolder(*name));
    }
    bool compose();
    bool chooseRange(int count);
    // names: those the list may print, so that its font holds them on the page.
    bool startPrintedList(int count, const QStringList& names);
    void printName(PrintSupport& print, int n, const QString& name) {
        PrintListName(print, n, name, spec_.printColumn1, spec_.printColumn2);
    }
    void printNames(PrintSupport& print, const QStringList& names) {
        PrintListNames(print, names, spec_.printColumn1, spec_.printColumn2);
    }
    bool sendPart();
    void send(const QList<BulkRecipient>& recipients);
    void stopBox(const QString& title);
    // Ends the run at a refused login: every message of the range not sent
    // yet is counted unsent. True when result is such a refusal.
    bool loginRefused(int result, const platform::SmtpObject& smtp);

    AppContext& ctx_;
    ProgramState& st_;
    const BulkRunSpec& spec_;
    const BulkRunHooks& hooks_;
    const QString crLf_;
    const QString folder_;
    const QString date_;

    QString subject_;
    // Stays empty for an HTML message; htmlPath_ then holds the document to import.
    QString body_;
    bool html_ = false;
    QString htmlPath_;
    QString attachment_;
    // The range to send, counted from 1 with both ends included. The initial 1 to 0 is an empty
    // range, which is also what an empty list gives.
    int first_ = 1;
    int last_ = 0;
    const BulkRunSpec* part_ = nullptr; // the part being sent: its files and texts
    int batch_ = 0;                     // messages since the last pause, over all parts
    int partSent_ = 0;
    int partRecipients_ = 0;
    KeptFiles kept_; // the files of the part under way, as they were
    std::unique_ptr<PrintSupport> print_;
    bool listLost_ = false; // a printed list that could not be written (said)
    QStringList printedNames_;
    BulkRunResult result_;
};

// Writes the text as a line and tells the user itself when that fails, so callers end the run
// without a further message or beep.
bool Run::writeFile(const QString& name, const QString& text) {
    LegacyTextWriter w;
    w.writeLine(text);
    QString error;
    if (w.save(inFolder(name), false, &error))
        return true;
    ctx_.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                           QStringLiteral("Brelvano could not write ") + name + QLatin1Char('.') + crLf_ +
                               crLf_ + error,
                           Icon::Critical);
    return false;
}

// Steps 2 to 6: subject, body, attachment.
bool Run::compose() {
    auto& d = ctx_.dialogs();
    QString subjectPath = inFolder(spec_.subjectFile);
    // The earlier file only supplies the default text, and only while the run's own subject file
    // does not exist yet. The new subject is still written to subjectFile.
    if (!QFileInfo::exists(subjectPath) && !spec_.earlierSubjectFile.isEmpty() &&
        QFileInfo::exists(inFolder(spec_.earlierSubjectFile)))
        subjectPath = inFolder(spec_.earlierSubjectFile);
    const QString def = spec_.subjectDefaultFromFile ? ReadSubjectDefault(subjectPath) : QString();
    const auto subject = d.input(InputSpec{spec_.subjectTitle, spec_.subjectPrompt, def});
    // Cancel gives no value and OK on an empty box gives an empty one; either ends the run before
    // a file is written with a new subject.
    if (!subject || subject->isEmpty())
        return end(true);
    subject_ = *subject;
    if (!spec_.subjectFile.isEmpty() && !writeFile(spec_.subjectFile, subject_))
        return end(false);

    // Where the spec does not ask for the kind, No stands and the message is entered as plain
    // text.
    Answer kind = Answer::No;
    if (spec_.askBodyKind) {
        kind = d.message(MessageSpec{
            QStringLiteral("Brelvano E-Mail - Send an HTML Message?"),
            spec_.bodyKindFirstParagraph + crLf_ + crLf_ +
                QStringLiteral("If you are going to send a regular TEXT message, then you will need to "
                               "type the message or paste it in from Windows ClipBoard.  If you will send "
                               "an HTML message, then you will need to tell Brelvano where to find that "
                               "HTML document.") +
                crLf_ + crLf_ + QStringLiteral("Do you want your message to be an HTML formatted message?"),
            spec_.bodyKindNoDefault ? Icon::Question : Icon::None, Buttons::YesNoCancel,
            spec_.bodyKindNoDefault ? 2 : 1, false});
        if (kind == Answer::Cancel)
            return end(true);
    }
    if (kind == Answer::No) {
        const QString text = hooks_.enterMessage ? hooks_.enterMessage() : QString();
        // A message of a single "." counts as no message, just like an empty one.
        if (text.isEmpty() || text == QLatin1String("."))
            return end(true);
        body_ = text;
    }
    // For an HTML message body_ is still empty here. The document's path goes into the same file
    // later, from sendPart when rewriteMessageAfterConfirm is set, otherwise from startPrintedList
    // when the spec has a print question.
    if (!spec_.messageFile.isEmpty() && !writeFile(spec_.messageFile, body_))
        return end(false);
    if (kind == Answer::Yes) {
        // HandOverValue and the argument of pickFile tell the two choices apart: 1 for the HTML
        // document here, 2 for the attachment below.
        st_.handOver.HandOverValue = 1;
        htmlPath_ = hooks_.pickFile ? hooks_.pickFile(1) : QString();
        if (htmlPath_.isEmpty())
            return end(true);
        html_ = true;
    }
    const Answer att = d.message(MessageSpec{QStringLiteral("Brelvano E-Mail - Attachment?"),
                                             QStringLiteral("Would you like to include an attachment?"),
                                             Icon::Question, Buttons::YesNoCancel,
                                             spec_.attachmentNoDefault ? 2 : 1, false});
    if (att == Answer::Cancel)
        return end(true);
    if (att == Answer::Yes) {
        st_.handOver.HandOverValue = 2;
        attachment_ = hooks_.pickFile ? hooks_.pickFile(2) : QString();
        if (attachment_.isEmpty())
            return end(true);
    }
    return true;
}

// Step 7: a part of the list, by line numbers.
bool Run::chooseRange(int count) {
    auto& d = ctx_.dialogs();
    // The whole list is the range unless the user picks a valid smaller one; first_ and last_ are
    // changed again only after both figures have passed their checks.
    first_ = 1;
    last_ = count;
    if (!spec_.offerRange)
        return true;
    const Answer a = d.message(
        QStringLiteral("E-Mail All Students"),
        QStringLiteral("You have ") + QString::number(count) + QStringLiteral(" E-Mails to send.") + crLf_ +
            crLf_ +
            QStringLiteral("Some Internet Service Providers have a limit on the number of E-Mails that you "
                           "can send in a day.  If you have that problem, you can break up the sending "
                           "process by sending a portion of those E-Mails, then waiting awhile, sending some "
                           "more, waiting awhile, sending, waiting, etc., etc.  For example, if you had 270 "
                           "E-Mails to send, you could send 1-90, then later send 91-180, then finally send "
                           "181-270.") +
            crLf_ + crLf_ + QStringLiteral("(Note: Brelvano does NOT send E-Mails in alphabetical order.)") +
            crLf_ + crLf_ + QStringLiteral("Would you like to break up the process?"),
        Icon::None, Buttons::YesNo);
    if (a != Answer::Yes)
        return true;
    // A cancelled box becomes 0, which the range checks refuse like any other bad figure.
    // Fractions are rounded half to even, so 2.5 gives 2 and 3.5 gives 4.
    auto number = [](const std::optional<QString>& text) {
        return text ? legacy::roundHalfEven(legacy::Val(*text)) : 0;
    };
    auto invalid = [&] {
        d.message(QStringLiteral("Brelvano"), QStringLiteral("That is not a valid number."));
        return end(false);
    };
    const auto first = number(d.input(platform::FigureInput(
        QStringLiteral("First E-Mail to Send"),
        QStringLiteral("Enter the starting number.") + crLf_ +
            QStringLiteral("Any number between 1 and ") + QString::number(count))));
    if (first < 1 || first > count)
        return invalid();
    const auto last = number(d.input(platform::FigureInput(
        QStringLiteral("Last E-Mail to Send"),
        QStringLiteral("Enter the ending number.") + crLf_ + QStringLiteral("Any number between ") +
            QString::number(first) + QStringLiteral(" and ") + QString::number(count))));
    // The end is checked against the accepted start: with 270 mails and a start of 91, the end may
    // be 91 to 270, and 90 ends the run.
    if (last < 1 || last < first || last > count)
        return invalid();
    first_ = int(first);
    last_ = int(last);
    return true;
}

// Step 9: the printed list of names, when asked for.
bool Run::startPrintedList(int count, const QStringList& names) {
    if (!spec_.printQuestion)
        return true;
    const Answer a = ctx_.dialogs().message(
        MessageSpec{spec_.printQuestionTitle, spec_.printQuestion(count), Icon::None,
                    spec_.printQuestionCancel ? Buttons::YesNoCancel : Buttons::YesNo, 1, false});
    if (a == Answer::Cancel)
        return end(false);
    // Done before the answer is looked at, so the message file is written for Yes and No alike,
    // but not after Cancel.
    if (!spec_.rewriteMessageAfterConfirm &&
        !writeFile(part_->messageFile, html_ ? htmlPath_ : body_))
        return end(false);
    if (a != Answer::Yes)
        return true;
    print_ = std::make_unique<PrintSupport>(ctx_);
    // The order matters: the job is prepared, then started, and only then is the font fitted and
    // the first line printed. A failure of either call ends the run before a mail is sent, and
    // print_ is emptied because sendPart takes a set print_ as a list in progress.
    if (!print_->PrepareJob(printjob::EMailedStatements, QStringLiteral("Courier New  or  Courier"), 10) ||
        !print_->StartPrintJob(part_->printTitle ? part_->printTitle(date_)
                                                : subject_ + QStringLiteral(" E-Mails Sent ") + date_)) {
        print_.reset();
        return end(false);
    }
    // A name goes to whichever column is next: each is measured in the second.
    print_->UsePrintFont({{spec_.printColumn2, names}});
    print_->canvas()->newLine();
    return true;
}

// Reports the totals so far and marks the run Stopped, which makes sendPart return false and keeps
// go() from starting another part. Callers disconnect before they call it.
void Run::stopBox(const QString& title) {
    QString text = QStringLiteral("Brelvano is cancelling your E-Mail operation.") + crLf_ + crLf_ +
                   QStringLiteral("Brelvano has sent ") + QString::number(result_.sent) +
                   QStringLiteral(" E-Mails");
    if (result_.sent > 0)
        text += QStringLiteral(", the last of them to line ") + QString::number(result_.lastSentLine) +
                QStringLiteral(" of the list");
    text += QLatin1Char('.');
    ctx_.dialogs().message(title, text);
    result_.end = BulkRunResult::End::Stopped;
}

bool Run::loginRefused(int result, const platform::SmtpObject& smtp) {
    if (!platform::mailresult::IsLoginRefused(result))
        return false;
    result_.unsent = last_ - first_ + 1 - partSent_;
    MailLoginRefusedBox(ctx_, smtp.LastFailure, result_.sent, result_.unsent);
    result_.end = BulkRunResult::End::Stopped;
    return true;
}

// Steps 10 to 15: the sending itself.
void Run::send(const QList<BulkRecipient>& recipients) {
    auto& d = ctx_.dialogs();
    std::unique_ptr<BusyIndicator> indicator = ctx_.busy ? ctx_.busy() : nullptr;
    if (indicator)
        indicator->showFor(QStringLiteral("EM"), 0, last_ - first_ + 1 + spec_.progressExtra);

    const QString log = spec_.folder.isEmpty() ? InYearStudio(st_, QStringLiteral("imap.log"))
                                               : inFolder(QStringLiteral("imap.log"));
    // Removed before connecting, so the log of an earlier run or part is not carried into this
    // one.
    QFile::remove(log);

    SchoolSmtpSpec smtpSpec;
    if (!spec_.folder.isEmpty())
        smtpSpec = {false, true, log};
    auto smtp = MakeSchoolSmtp(ctx_, smtpSpec);
    if (!smtp) {
        result_.end = BulkRunResult::End::Stopped;
        return;
    }
    // Subject and body are set once, ahead of the loop, and serve all messages; recipients and
    // attachment are added again for each one after Clear(3).
    smtp->Subject = subject_;
    if (html_) {
        smtp->ImportBodyTextEx(htmlPath_, 6);
        if (spec_.htmlImportTwice)
            smtp->ImportBodyTextEx(htmlPath_, 4);
    } else {
        smtp->BodyText = body_;
    }
    const bool optionFlags = smtp->OptionFlags > 0;
    // Tested after each Connect and Send, ahead of the general error handling: a refused login
    // must end the run, not lead to the box that offers to continue and log in again.
    auto stopAtRefusedLogin = [&](int result) {
        if (!loginRefused(result, *smtp))
            return false;
        smtp->Disconnect(0);
        if (indicator)
            indicator->closeBusy();
        return true;
    };
    // Keeps the result of the latest Connect. The loop needs it as well as Send's own result to
    // decide whether a message counts as sent.
    int standing = smtp->Connect(0);
    if (stopAtRefusedLogin(standing))
        return;
    if (standing >= 1) {
        const Answer a = MailConnectionErrorBox(ctx_, standing, smtp->LastFailure);
        if (a == Answer::Cancel) {
            smtp->Disconnect(0);
            stopBox(QStringLiteral("Brelvano E-Mail Failure"));
            if (indicator)
                indicator->closeBusy();
            return;
        }
    }
    const int max = st_.mail.MaxContinuousMails;
    for (int i = 1; i <= recipients.size(); ++i) {
        if (optionFlags)
            smtp->OptionFlags = 256;
        if (i < first_ || i > last_)
            continue;
        const BulkRecipient& r = recipients.at(i - 1);
        ++batch_;
        // The pause comes before the message that reaches the limit: with a limit of 3, before the
        // 3rd, 6th and 9th of the range. batch_ is not reset between parts, so a new part does not
        // start a fresh allowance. With a limit of 0 the test never holds and there is no pause.
        if (batch_ == max) {
            smtp->Disconnect(0);
            // Seconds to milliseconds; the 0.5 makes the cast round to the nearest instead of
            // cutting off, so 12.6 ms becomes 13.
            ctx_.clock().wait(int(st_.mail.MailPauseSeconds * 1000 + 0.5));
            standing = smtp->Connect(0);
            batch_ = 0;
            if (stopAtRefusedLogin(standing))
                return;
        }
        smtp->Clear(3);
        smtp->AddRecipient(r.name, r.to.trimmed(), 1);
        if (!r.to2.trimmed().isEmpty())
            smtp->AddRecipient(r.name, r.to2.trimmed(), 2);
        if (!attachment_.isEmpty()) {
            const int a = smtp->AddAttachment(attachment_, 0);
            // An attachment that cannot be added stops the run at once, as the same file goes with
            // every message.
            if (a != 0) {
                d.message(QStringLiteral("Brelvano E-Mail"), QStringLiteral("Attachment Error ") + QString::number(a),
                          Icon::Critical);
                smtp->Disconnect(0);
                result_.end = BulkRunResult::End::Stopped;
                if (indicator)
                    indicator->closeBusy();
                return;
            }
        }
        const int s = smtp->Send();
        if (stopAtRefusedLogin(s))
            return;
        if (standing == 0 && s == 0) {
            ++result_.sent;
            ++partSent_;
            // The place in the list, not the number sent: in a range that starts at 91, the first
            // message sent gives 91 here while partSent_ is 1.
            result_.lastSentLine = i;
            if (indicator)
                indicator->setProgress(partSent_);
            if (print_) {
                // Only names of messages counted as sent are listed. The size after the append is
                // the running number that picks the column, so a failed message leaves no gap in
                // the rows.
                printedNames_ << r.name;
                if (spec_.printEachAsSent)
                    printName(*print_, int(printedNames_.size()), r.name);
            }
        }
        if (s >= 1) {
            const Answer a = MailSendErrorBox(ctx_, s, smtp->LastFailure);
            // Cut to 30 characters for the printed failure list. The name is noted before the
            // answer is acted on, so it is in the result even when the user cancels.
            result_.failedNames << r.name.left(30).trimmed();
            smtp->Disconnect(0);
            if (a == Answer::Cancel) {
                stopBox(QStringLiteral("Brelvano E-Mail"));
                if (indicator)
                    indicator->closeBusy();
                return;
            }
            standing = smtp->Connect(0);
            if (stopAtRefusedLogin(standing))
                return;
        }
    }
    smtp->Disconnect(0);
    smtp->Clear(3);
    if (indicator)
        indicator->closeBusy();
    result_.end = BulkRunResult::End::Finished;
}

// One part: its recipients, the confirmation, the printed list, the sending
// and its done message. False when the run ends here.
bool Run::sendPart() {
    auto& d = ctx_.dialogs();
    const QList<BulkRecipient> recipients =
        ReadBulkRecipients(inFolder(part_->recipientFile), spec_.secondAddress);
    const int count = int(recipients.size());
    // Set before any return, because go() reads it to see whether the part had nobody to send to
    // and its files must be put back.
    partRecipients_ = count;
    if (!chooseRange(count))
        return false;
    const int n = last_ - first_ + 1;
    const Answer ok = d.message(spec_.confirmTitle ? spec_.confirmTitle(n)
                                                   : QStringLiteral("Brelvano E-Mail - ") + subject_,
                                part_->confirmText(n), Icon::None, Buttons::OKCancel);
    if (ok == Answer::Cancel)
        return end(true);
    if (spec_.rewriteMessageAfterConfirm && !writeFile(part_->messageFile, html_ ? htmlPath_ : body_))
        return end(false);
    // Collects the names of the range only, so the font is fitted to what can be printed. The
    // bounds keep i inside the list, and an empty list gives no names.
    QStringList names;
    for (int i = first_; i <= last_ && i <= count; ++i)
        if (i >= 1)
            names << recipients.at(i - 1).name;
    if (!startPrintedList(n, names))
        return false;

    partSent_ = 0;
    send(recipients);
    st_.handOver.CallerCode.clear();
    // Runs for a stopped sending too, before the result is tested, so the names already mailed
    // still reach the paper.
    if (print_) {
        if (!spec_.printEachAsSent)
            printNames(*print_, printedNames_);
        else if (printedNames_.size() % 2 == 1)
            print_->canvas()->print(QString(), true);
        // EndPrintJob stands on the left so that it runs even when an earlier list was lost; the
        // other way round, the short circuit would skip it and leave the job open.
        listLost_ = !print_->EndPrintJob() || listLost_;
        print_.reset();
    }
    if (result_.end == BulkRunResult::End::Stopped)
        return false;
    d.message(QStringLiteral("Brelvano E-Mail"), part_->doneText(partSent_));
    return true;
}

BulkRunResult Run::go() {
    auto& d = ctx_.dialogs();
    QDir().mkpath(folder_);
    st_.handOver.HandOverValue = 0;
    st_.handOver.ChosenAttachment.clear();
    st_.handOver.HandOverText.clear();
    emit st_.operationCompleted(); // the main window's picture again
    // Must come before compose, which already writes the subject and message files.
    keepFilesOf(spec_);
    if (!compose())
        return result_;
    // Runs after compose, so the user can still cancel before the recipient file is built. When it
    // returns false, the subject and message files written by compose are put back as well.
    if (spec_.build && !spec_.build()) {
        kept_.putBack();
        end(false);
        return result_;
    }
    std::vector<const BulkRunSpec*> parts;
    if (spec_.parts.empty())
        parts.push_back(&spec_);
    for (const BulkRunSpec& p : spec_.parts)
        parts.push_back(&p);
    for (const BulkRunSpec* p : parts) {
        part_ = p;
        // A part has files of its own but shares the one subject and body the user entered, so
        // they are written again under its names before its list is built. The spec itself went
        // through compose and build above.
        if (p != &spec_) {
            keepFilesOf(*p);
            if (!writeFile(p->subjectFile, subject_) || !writeFile(p->messageFile, body_) ||
                (p->build && !p->build())) {
                kept_.putBack();
                end(false);
                return result_;
            }
        }
        partRecipients_ = -1;
        const bool goOn = sendPart();
        // An empty list leaves no trace in the folder, whether the user confirmed or cancelled.
        // After a cancel with recipients present, the new files stay.
        if (partRecipients_ == 0)
            kept_.putBack();
        if (!goOn)
            return result_;
    }

    // Failures are gathered over all parts and reported once. part_ still points to the last part,
    // which supplies the title and the subject prefix of the list.
    const int failures = int(result_.failedNames.size());
    if (failures > 0) {
        const Answer a = d.message(QStringLiteral("Brelvano E-Mail"),
                                   QStringLiteral("Brelvano had a problem sending ") + QString::number(failures) +
                                       QStringLiteral(" E-Mails.  Would you like a printed list?"),
                                   Icon::Question, Buttons::YesNo);
        // Depending on the spec, No to the list ends the run here without the completion message.
        if (a == Answer::No && !spec_.completionAfterNoToFailureList)
            return result_;
        if (a == Answer::Yes) {
            PrintSupport print(ctx_);
            if (!print.PrepareJob(printjob::EMailedStatements, QStringLiteral("Courier New  or  Courier"), 10) ||
                !print.StartPrintJob(part_->failureTitle(date_)))
                return result_;
            const QString subject =
                part_->failureSubjectPrefix + QStringLiteral("E-Mail Subject: ") + subject_;
            // Both the names in the second column and the subject line at column 6 are given, so
            // that the chosen font holds either on the page.
            print.UsePrintFont({{spec_.printColumn2, result_.failedNames}, {6, {subject}}});
            platform::PrintCanvas* c = print.canvas();
            c->newLine();
            printNames(print, result_.failedNames);
            if (spec_.failureBlankLine)
                c->newLine();
            c->setCurrentX(print.columnX(6));
            c->print(subject, true);
            listLost_ = !print.EndPrintJob() || listLost_;
        }
    }
    st_.handOver.CallerCode.clear();
    if (spec_.completionMessage && !listLost_) // a list not written is no completed operation
        OperationCompleteMessage(ctx_);
    return result_;
}

} // namespace

// Blocks until the mailing is over. The Run lives only for this call, so its references to ctx,
// spec and hooks stay valid throughout.
BulkRunResult SendBulkRun(AppContext& ctx, const BulkRunSpec& spec, const BulkRunHooks& hooks) {
    return Run(ctx, spec, hooks).go();
}

} // namespace bv
