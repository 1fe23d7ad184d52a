/*
 * Mails prepared statement files through one SMTP object and reports the outcome in boxes and, if
 * wanted, on paper. go() checks the request, reads the ready list, asks its questions and hands
 * the lines to sendAll(), which works until the list ends or something stops it. A stop passes
 * through wrapUpStopped(), which closes what is open and marks the result Stopped; go() tests that
 * mark before showing the closing boxes. Both printed lists use the same print_ member, so the
 * first must be ended and dropped before the second starts.
 */
#include "receivables/statementsend.h"

#include "core/bulkmail.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/sendmail.h"
#include "core/values/legacy.h"
#include "platform/mail.h"
#include "receivables/statementmail.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace bv {

namespace {

const QString ListFont = QStringLiteral("Courier New  or  Courier");
constexpr double ListFontSize = 10;

// A ready line names a file of its own folder; anything that reaches
// elsewhere is never attached.
bool IsFolderFileName(const QString& name) {
    // The name is later joined to the folder with a slash, so separators are refused: "a.pdf"
    // passes, "../a.pdf" does not.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

// State of a single run, built for one call and dropped after it. A null print_, smtp_ or busy_
// means that part is not open, and the closing code tests for that.
class SendRun {
public:
    SendRun(AppContext& ctx, const StatementSendSpec& spec)
        : ctx_(ctx), st_(ctx.state), spec_(spec), crLf_(ctx.state.CrLf),
          date_(legacy::formatDate(ctx.clock().today(), ctx.state.config.DateFormat)) {}

    StatementSendResult go();

private:
    // fit: what the list will print, so that its font holds it on the page.
    bool startList(const QString& title, const QList<ColumnLines>& fit);
    void sendAll(const QList<ReadyLine>& lines);
    void stop(const QString& title, const QString& firstLine, Icon icon = Icon::None);
    // What every stop does after its box: the connection, the list and the busy window end.
    void wrapUpStopped();
    // Ends the run at a refused login with its one box. True when result is such a refusal.
    bool stopAtRefusedLogin(int result, int total);
    void endConnection();
    QString sentSoFar() const {
        return QStringLiteral("Brelvano has E-Mailed ") + QString::number(result_.sent) +
               QStringLiteral(" statements.");
    }
    QString classSuffix() const {
        return QStringLiteral(" to Class ") + QString::number(spec_.classNumber);
    }

    AppContext& ctx_;
    ProgramState& st_;
    // Held by reference: the caller's spec must live until go() returns.
    const StatementSendSpec& spec_;
    const QString crLf_;
    // Taken once at the start, so both lists carry the same date even when the sending runs past
    // midnight.
    const QString date_;
    QString subject_;
    QString message_;
    std::unique_ptr<PrintSupport> print_;
    bool listLost_ = false; // a printed list that could not be written (said)
    std::unique_ptr<platform::SmtpObject> smtp_;
    std::unique_ptr<BusyIndicator> busy_;
    // Its end is still NotStarted when go() returns before reaching sendAll().
    StatementSendResult result_;
};

// The list font on job 72, then the document with its title: false when the
// font choice was cancelled or nothing can be printed.
bool SendRun::startList(const QString& title, const QList<ColumnLines>& fit) {
    print_ = std::make_unique<PrintSupport>(ctx_);
    st_.print.PrintJobId = printjob::EMailedStatements;
    if (!print_->PrepareFont(ListFont, ListFontSize) || !print_->StartPrintJob(title)) {
        // Dropped on failure, so that a later test of print_ tells whether a document was really
        // started.
        print_.reset();
        return false;
    }
    print_->UsePrintFont(fit);
    print_->canvas()->setAutoNewPage(true);
    print_->canvas()->newLine();
    return true;
}

// May be called with no mail object, as happens when MakeSchoolSmtp gave none and stop() still
// comes through here.
void SendRun::endConnection() {
    if (!smtp_)
        return;
    smtp_->Disconnect(0);
    smtp_->Clear(3);
    smtp_.reset();
}

// The run ends before its last line: what was sent stays sent, and the box
// says how many that was.
void SendRun::stop(const QString& title, const QString& firstLine, Icon icon) {
    ctx_.dialogs().message(title, firstLine + crLf_ + crLf_ + sentSoFar(), icon);
    wrapUpStopped();
}

void SendRun::wrapUpStopped() {
    ctx_.dialogs().beep();
    endConnection();
    // The list is ended like a finished one, so it covers the statements sent before the stop.
    if (print_) {
        print_->canvas()->newLine();
        print_->EndPrintJob();
        print_.reset();
    }
    st_.handOver.CallerCode.clear();
    if (busy_)
        busy_->closeBusy();
    busy_.reset();
    result_.end = StatementSendResult::End::Stopped;
}

bool SendRun::stopAtRefusedLogin(int result, int total) {
    if (!platform::mailresult::IsLoginRefused(result))
        return false;
    // Failed statements count as unsent too: with 10 lines, 4 sent and 1 failed, this gives 6.
    result_.unsent = total - result_.sent;
    // LastFailure has to be read before wrapUpStopped(), which destroys smtp_.
    MailLoginRefusedBox(ctx_, smtp_->LastFailure, result_.sent, result_.unsent);
    wrapUpStopped();
    return true;
}

void SendRun::sendAll(const QList<ReadyLine>& lines) {
    smtp_ = MakeSchoolSmtp(ctx_, StatementSmtpSpec(spec_.folder));
    if (!smtp_) {
        stop(QStringLiteral("Brelvano E-Mail Failure"), QStringLiteral("Brelvano has no mail component."));
        return;
    }
    smtp_->Subject = subject_;
    smtp_->BodyText = message_;

    const int total = int(lines.size());
    int standing = smtp_->Connect(0);
    // A refusal is tested right after each Connect and Send, ahead of the general error boxes, so
    // that the user sees one box for it and not two.
    if (stopAtRefusedLogin(standing, total))
        return;
    if (standing >= 1 && MailConnectionErrorBox(ctx_, standing, smtp_->LastFailure) == Answer::Cancel) {
        stop(QStringLiteral("Brelvano E-Mail Failure"),
             QStringLiteral("Brelvano is cancelling your E-Mail operation."));
        return;
    }
    const int max = st_.mail.MaxContinuousMails;
    int onConnection = 0;
    for (const ReadyLine& line : lines) {
        const QString path = spec_.folder + QLatin1Char('/') + line.fileName;
        // The file is tried first: a statement that cannot be attached ends the run.
        const int attached = IsFolderFileName(line.fileName) ? smtp_->AddAttachment(path, 0)
                                                            : platform::mailresult::FileOpen;
        if (attached != 0) {
            stop(QStringLiteral("Brelvano E-Mail"), QStringLiteral("Attachment Error ") + QString::number(attached),
                 Icon::Critical);
            return;
        }
        if (++onConnection == max) {
            smtp_->Disconnect(0);
            // Seconds become whole milliseconds; the added 0.5 makes the cast round instead of
            // cut, so 2.5 seconds give 2500.
            ctx_.clock().wait(int(st_.mail.MailPauseSeconds * 1000 + 0.5));
            standing = smtp_->Connect(0);
            onConnection = 0;
            if (stopAtRefusedLogin(standing, total))
                return;
        }
        // The file was added above only as a trial. After the Clear, recipient and file are set
        // for this message, so this order must hold up to Send.
        smtp_->Clear(3);
        smtp_->AddRecipient(line.name, line.address, 1);
        smtp_->AddAttachment(path, 0);
        const int sent = smtp_->Send();
        if (stopAtRefusedLogin(sent, total))
            return;
        // Both the latest Connect and this Send must have returned 0. After a connection error
        // that the user chose to pass over, standing stays above 0 and nothing is counted until a
        // reconnect returns 0.
        if (standing == 0 && sent == 0) {
            ++result_.sent;
            if (busy_)
                busy_->setProgress(result_.sent);
            if (print_) {
                // At most 25 characters starting at 23, which leaves a gap before the file name at
                // 51.
                print_->PrintAt(23, line.name.left(25), false);
                print_->PrintAt(51, line.fileName, true);
            }
        }
        if (sent >= 1) {
            if (MailSendErrorBox(ctx_, sent, smtp_->LastFailure) == Answer::Cancel) {
                stop(QStringLiteral("Brelvano E-Mail"), QStringLiteral("Brelvano is cancelling your E-Mail operation."));
                return;
            }
            // Any answer but Cancel notes the name for the second list and goes on. The statement
            // is not tried again; the next line starts on a new connection.
            result_.failedNames << line.name.left(25).trimmed();
            smtp_->Disconnect(0);
            standing = smtp_->Connect(0);
            if (stopAtRefusedLogin(standing, total))
                return;
        }
    }
    endConnection();
    // Finished means the whole list was worked through; failedNames may still hold entries.
    result_.end = StatementSendResult::End::Finished;
}

StatementSendResult SendRun::go() {
    auto& d = ctx_.dialogs();
    if (spec_.readyCount <= 0 || spec_.folder.isEmpty()) {
        DataEntryProblem(ctx_, QStringLiteral("You have not prepared any statements for E-Mailing!"));
        return result_;
    }
    const auto lines = ReadReadyList(spec_.folder);
    if (!lines) {
        d.message(QStringLiteral("Brelvano E-Mail"),
                  QStringLiteral("Brelvano could not read ") + ReadyListPath(spec_.folder) + QLatin1Char('.'),
                  Icon::Critical);
        return result_;
    }
    // A window opened afresh holds no subject or message: the last ones saved go out.
    subject_ = spec_.subject.isEmpty() ? ReadMailTextFile(BatchSubjectFilePath(st_)) : spec_.subject;
    message_ = spec_.message.isEmpty() ? ReadMailTextFile(BatchMessageFilePath(st_)) : spec_.message;

    // The boxes and the busy window go by the caller's count, while the sending and the unsent
    // figure go by the lines read from the file.
    const QString count = QString::number(spec_.readyCount);
    QStringList names, files;
    for (const ReadyLine& line : *lines) {
        // Cut to 25 just as sendAll() prints them, so the font is measured on the text that will
        // really appear.
        names << line.name.left(25);
        files << line.fileName;
    }
    // Answering No goes on without a list. Answering Yes and then failing to start the list ends
    // the run before anything is sent.
    if (d.message(QStringLiteral("Brelvano E-Mail"),
                  QStringLiteral("Would you like a printed list of the ") + count +
                      QStringLiteral(" statements as they are E-Mailed?"),
                  Icon::None, Buttons::YesNo) == Answer::Yes &&
        !startList(QStringLiteral("List of Statements E-Mailed ") + date_,
                   {{23, names}, {51, files}}))
        return result_;
    if (d.message(QStringLiteral("Brelvano E-Mail Statements"),
                  QStringLiteral("Brelvano is ready to E-Mail ") + count + QStringLiteral(" statements.") + crLf_ +
                      crLf_ + QStringLiteral("Make sure that you are connected to the Internet."),
                  Icon::Information, Buttons::OKCancel) == Answer::Cancel)
        return result_;

    // Removed only after the user has agreed, so a run cancelled at the boxes above leaves the
    // earlier log in place.
    QFile::remove(ImapLogPath(spec_.folder));
    // Stands while the run is active. Each way out from here on has to clear it: wrapUpStopped()
    // does so for a stop, the returns below for the rest.
    st_.handOver.CallerCode = QStringLiteral("EM");
    // Both the factory and the window may be absent, so each use of busy_ is guarded. For 40
    // statements the last argument is 45, while the progress rises by one per statement sent.
    busy_ = ctx_.busy ? ctx_.busy() : nullptr;
    if (busy_)
        busy_->showFor(QStringLiteral("EM"), 0, spec_.readyCount + 5);
    sendAll(*lines);
    // wrapUpStopped() has already closed the list and the busy window, and the user has seen the
    // reason.
    if (result_.end == StatementSendResult::End::Stopped)
        return result_;
    if (busy_)
        busy_->closeBusy();
    busy_.reset();
    if (print_) {
        print_->canvas()->newLine();
        // A class run prints just the last part of the path: "/data/mail/Class5" appears as
        // "Class5".
        print_->PrintWrappedAt(5, QStringLiteral("These statement files are saved in: ") +
                               (spec_.classNumber > 0 ? QFileInfo(spec_.folder).fileName() : spec_.folder));
        listLost_ = !print_->EndPrintJob();
        print_.reset();
    }

    const QString sent = QString::number(result_.sent);
    if (spec_.classNumber > 0)
        d.message(QStringLiteral("Brelvano E-Mail - Done"), QStringLiteral("Brelvano has finished E-Mailing ") +
                                                                sent + QStringLiteral(" statements") + classSuffix() +
                                                                QLatin1Char('.'));
    else
        d.message(QStringLiteral("Brelvano E-Mail"),
                  QStringLiteral("Brelvano has finished E-Mailing ") + sent + QStringLiteral(" statements."));

    const QStringList& failed = result_.failedNames;
    if (!failed.isEmpty()) {
        const Answer a = d.message(QStringLiteral("Brelvano E-Mail"),
                                   QStringLiteral("Brelvano had a problem sending ") + QString::number(failed.size()) +
                                       QStringLiteral(" E-Mails.  Would you like a printed list?"),
                                   Icon::Question, Buttons::YesNo);
        // Declining the list also skips the completion message, though the result stays Finished.
        if (a == Answer::No) {
            st_.handOver.CallerCode.clear();
            return result_;
        }
        const QString title = spec_.classNumber > 0
                                  ? QStringLiteral("Statements Not Sent") + classSuffix() + QStringLiteral("- ") + date_
                                  : QStringLiteral("Statements Not Sent - ") + date_;
        // Either column may take any name: each is measured in the second.
        if (!startList(title, {{54, failed}})) {
            st_.handOver.CallerCode.clear();
            return result_;
        }
        PrintListNames(*print_, failed, 15, 54);
        print_->canvas()->newLine();
        // EndPrintJob() stands first on purpose: with listLost_ in front, a lost first list would
        // short-circuit the call and leave this document open.
        listLost_ = !print_->EndPrintJob() || listLost_;
        print_.reset();
    }
    st_.handOver.CallerCode.clear();
    if (!listLost_) // a list not written is no completed operation
        OperationCompleteMessage(ctx_);
    return result_;
}

} // namespace

// A new SendRun for each call, so counts and failed names start empty; go() is meant to run once
// per object.
StatementSendResult SendReadyStatements(AppContext& ctx, const StatementSendSpec& spec) {
    return SendRun(ctx, spec).go();
}

} // namespace bv
