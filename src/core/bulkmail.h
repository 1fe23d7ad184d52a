#pragma once

#include "core/appcontext.h"
#include "core/messagebox.h"
#include "platform/mail.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <functional>
#include <vector>

namespace bv {

// What the windows lend a bulk run: the message entry (frmInput with
// CallerCode "E": the text saved, "" or "." when left unsaved) and the
// attachment picker (frmBrowse2 with HandOverValue 1 for an HTML document, 2
// for an attachment: the full path, "" when nothing was chosen).
struct BulkRunHooks {
    std::function<QString()> enterMessage;
    std::function<QString(int mode)> pickFile;
};

// How one sender's run differs from the all-students sender's.
struct BulkRunSpec {
    // The names file's run: its own "Bulk E-Mail Sent" folder (the log
    // imap.log in it), recipient lines without a second address, and no
    // reply-to header. Empty: the year and location's folder.
    QString folder;
    bool secondAddress = true;
    // Files in "Bulk E-Mail Sent"; an empty subject or message file is written
    // only by the parts (see parts).
    QString subjectFile;
    QString messageFile;
    QString recipientFile;
    // The files are found by their exact names, not regardless of letter case
    // (names that differ only in case belong to different runs).
    bool exactFileNames = false;
    // A subject file of an earlier spelling of the same run's name, offered
    // when subjectFile does not exist yet.
    QString earlierSubjectFile;
    // Makes the recipient file once the message is composed; false ends the run
    // (it has said why, or nothing is to be said).
    std::function<bool()> build;
    // A run of several parts (one per class): each part writes its subject and
    // message files, builds its recipient file, is confirmed, sent and reported
    // in turn, with its own files, build, confirmation, done text and failure
    // title; the batch rhythm and the failure list run over the whole run.
    std::vector<BulkRunSpec> parts;
    // The subject question.
    QString subjectPrompt;
    QString subjectTitle = QStringLiteral("Brelvano E-Mail - Subject");
    bool subjectDefaultFromFile = true;
    // The body-kind question: not asked means a text message.
    bool askBodyKind = true;
    QString bodyKindFirstParagraph;
    bool bodyKindNoDefault = false;   // the No button is the default
    bool attachmentNoDefault = false;
    bool htmlImportTwice = true;      // the document imported with 6, then with 4
    // The range question of the all-students sender.
    bool offerRange = false;
    // The confirmation before sending, given the number of recipients.
    std::function<QString(int count)> confirmText;
    std::function<QString(int count)> confirmTitle;
    bool rewriteMessageAfterConfirm = false; // else after the printed-list question
    // The printed list: the question, and its title; empty question = not offered.
    std::function<QString(int count)> printQuestion;
    QString printQuestionTitle = QStringLiteral("Brelvano E-Mail - Printed List?");
    bool printQuestionCancel = true; // Yes/No/Cancel; else Yes/No
    std::function<QString(const QString& date)> printTitle;
    bool printEachAsSent = false; // names printed as they go out, not at the end
    int printColumn1 = 15;
    int printColumn2 = 54;
    int progressExtra = 4; // the busy bar runs to count + this
    // The end.
    std::function<QString(int sent)> doneText;
    std::function<QString(const QString& date)> failureTitle;
    QString failureSubjectPrefix; // before "E-Mail Subject: " on the last line
    bool failureBlankLine = false; // an empty line before the subject line
    bool completionAfterNoToFailureList = true;
    bool completionMessage = true;
};

// The all-students sender's run, as the main window's "&All Students" starts it
// once EMailAddressAllStudents.txt is written.
BulkRunSpec AllStudentsRunSpec(const ProgramState& state);

// One line of a recipient file (or of EMailAddressAllStudents.txt).
struct BulkRecipient {
    QString number, to, to2, name;
    bool operator==(const BulkRecipient&) const = default;
};
// The lines of a recipient file, read with the comma-separated field reader,
// one recipient a line. Without a second address a line holds the number, the
// address and the name.
QList<BulkRecipient> ReadBulkRecipients(const QString& path, bool secondAddress = true);

// Where a run ended; the tests and the callers read it.
struct BulkRunResult {
    enum class End { Finished, Abandoned, Stopped } end = End::Abandoned;
    int sent = 0;
    QStringList failedNames;
    int lastSentLine = 0; // the recipient-file line of the last message sent
    int unsent = 0;       // messages of the list not sent when a refused login stopped it
};

// The boxes of a failed Connect or Send in a run of messages, titled
// "Brelvano E-Mail" + "Error " + number, with why it failed in words: OK goes
// on, Cancel stops.
Answer MailConnectionErrorBox(AppContext& ctx, int code, const platform::MailFailure& why);
Answer MailSendErrorBox(AppContext& ctx, int code, const platform::MailFailure& why);

// The one box of a run of messages that the server's refusal of the login
// stops (see platform::mailresult::IsLoginRefused): what the server said, how
// many messages went and how many did not, and where the login is set.
void MailLoginRefusedBox(AppContext& ctx, const platform::MailFailure& why, int sent, int unsent);

class PrintSupport;
// Name n (from 1) of a list printed two to a line: odd ones at column1, even
// ones at column2, where the line ends.
void PrintListName(PrintSupport& print, int n, const QString& name, int column1, int column2);
// A whole list two to a line; the last line ended.
void PrintListNames(PrintSupport& print, const QStringList& names, int column1, int column2);

// The sending run: subject, message, attachment, the questions, then every line
// of the recipient file in batches with pauses, the printed lists and the
// closing messages.
BulkRunResult SendBulkRun(AppContext& ctx, const BulkRunSpec& spec, const BulkRunHooks& hooks);

} // namespace bv
