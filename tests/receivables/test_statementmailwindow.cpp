/*
 * Drives the receivables window through e-mailing statements and checks the files, counts and
 * mails that result. A base fixture builds the window on a scripted school with a fixed date, and
 * a derived one adds the steps for a single account. Message and input boxes are answered from a
 * queue that must be filled before the click or trigger that opens them, while the text-input
 * window is answered by a handler of its own. Batch tests follow the order message, prepare, edit,
 * send, with the ready list in the day's folder as the link between the steps. Mail goes to a fake
 * that records what was sent and can be told to fail.
 */
#include "core/windows/frmInput.h"
#include "receivables/runschool.h"
#include "receivables/statementmail.h"
#include "receivables/windows/frmAR.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The receivables window on the run school, for the e-mailed statements.
struct StatementMailWindowTest : ::testing::Test {
    // Declared before the window, so it is destroyed after it; the window is built from this
    // object's context and must not outlive it.
    RunSchool s;
    std::unique_ptr<frmAR> w;
    QString folder;
    QStringList messagesShown; // what the text-input window was given

    void SetUp() override {
        s.state.config.LocationNames = QStringList{"Main Studio"};
        s.state.mail.MailServer = "smtp.example.com";
        // The date decides the folder name: 11 December gives Statements1211. It is set before the
        // window is created and loaded.
        s.fakes.clock.setToday(QDate(2024, 12, 11));
        s.eMail(false, {{63, "lu@example.com"}, {57, "jo@example.com"}, {62, "kai@example.com"}});
        w = std::make_unique<frmAR>(s.ctx);
        w->Form_Load();
        w->mnuStatements_Opening();
        folder = s.school.inYearStudio("Statements1211");
    }
    // The text-input window answers with the text (nullptr: "Do NOT Save").
    void typeMessage(const char* text) {
        // The handler stays installed after this function returns and captures only the pointer,
        // so the text must live until the last window is answered. String literals, as the callers
        // pass, do.
        s.fakes.dialogs.setModalHandler([this, text](QWidget* m) {
            auto* in = qobject_cast<frmInput*>(m);
            EXPECT_NE(in, nullptr);
            // EXPECT_NE records a failure but does not stop, so this return is what prevents a
            // null dereference when some other window is opened.
            if (!in)
                return 0;
            // Recorded before the text is replaced, so a test can check what the window offered
            // and not just what was typed.
            messagesShown << in->txt1->storedText();
            if (text)
                in->txt1->setStoredText(QString::fromUtf8(text));
            // Button 0 saves the text and button 1 discards it.
            in->cmdCommand[text ? 0 : 1]->click();
            return 1;
        });
    }
    QByteArray file(const QString& path) const { return s.school.readFile(path); }
    QByteArray ready() const { return file(ReadyListPath(folder)); }
    // Step 2 with the categories; `then` scripts the boxes after Ok.
    void prepare(std::initializer_list<int> categories, const std::function<void()>& then) {
        // Queued before the trigger because the box opens while the menu action is still running.
        s.fakes.dialogs.expectMessage("Brelvano E-Mail Statements", Answer::OK,
                                      "then Select the Category or Categories on the left.");
        w->action("mnuEmailPrepareStatements")->trigger();
        // isVisibleTo asks whether the frame would show if the window did, so the check also works
        // when the window itself is not on screen. A failed ASSERT leaves only this helper, not
        // the calling test.
        ASSERT_TRUE(w->Frame2->isVisible() || w->Frame2->isVisibleTo(w.get()));
        // Boxes are numbered from 1 to 20. Clearing them first keeps ticks from an earlier call
        // out of this run's selection.
        for (std::size_t n = 1; n <= 20; ++n)
            w->chkCat[n]->setChecked(false);
        for (int n : categories)
            w->chkCat[std::size_t(n)]->setChecked(true);
        // The caller's boxes have to be in the queue before Ok is clicked, since the preparation
        // and its questions run inside that click.
        then();
        w->cmdOk->click();
    }
};

} // namespace

TEST_F(StatementMailWindowTest, TheMenuSaysWhenNoMailServerIsSet) {
    EXPECT_TRUE(w->action("mnuByEMail")->isEnabled());
    s.fakes.dialogs.expectMessage("Brelvano E-Mail Problem", Answer::OK,
                                  "You have not configured Brelvano to send E-Mail.\r\n\r\n"
                                  "To do so, go to Configuration, then click the E-Mail tab.");
    // A server name of blanks counts as not set, just like a missing one.
    s.state.mail.MailServer = "  ";
    // Emitting the signal runs what opening the menu would run, without a popup appearing.
    emit w->menu("mnuByEMail")->aboutToShow();
    s.fakes.dialogs.verifyAllUsed();
    s.state.mail.MailServer = "smtp.example.com";
    emit w->menu("mnuByEMail")->aboutToShow(); // no box
}

// Step 1 as a table of answers: the files written and the run's values.
TEST_F(StatementMailWindowTest, StepOneAnswers) {
    const QString subjectFile = s.school.inYearStudio("EmailStatementSubject.txt");
    const QString messageFile = s.school.inYearStudio("EmailStatementMessage.txt");
    // Rows share one window and one pair of files, so they run in a fixed order and later rows
    // start from what earlier ones left. Double quotes delimit the saved text, so those inside the
    // subject are written as single quotes: December "bill" is saved as December 'bill'.
    const struct {
        const char* what;
        std::optional<QString> subject; // nullopt: Cancel
        const char* message;
        std::optional<QString> fee;
        Answer previous;
        const char* subjectWritten;
        const char* messageWritten;
        // The fee in force after the step, with two decimals. The third row expects 0.00 although
        // the second left 5.00, which shows that a rejected entry clears the old fee instead of
        // keeping it.
        const char* feeAfter;
        // Yes is stored as -1 and No as 0. Rows that end at the fee also expect 0, because the
        // question is not reached.
        int previousLineOn;
        bool lateFeeBoxCleared;
    } cases[] = {
        {"all given", QString("December \"bill\""), "Please pay.\r\nThanks", QString("7.5"),
         Answer::Yes, "\"December 'bill'\"\r\n", "\"Please pay.\r\nThanks\"\r\n", "7.50", -1,
         false},
        {"empty subject, no previous line", QString(""), "Pay", QString("5"),
         Answer::No, "\"Your Statement\"\r\n", "\"Pay\"\r\n", "5.00", 0, false},
        {"a fee that is no figure ends the step", QString("S"), "Pay", QString("5 dollars"),
         Answer::Yes, "\"S\"\r\n", "\"Pay\"\r\n", "0.00", 0, true},
        {"the fee left empty ends the step", std::nullopt, "Pay", QString(""), Answer::Yes,
         "\"Your Statement\"\r\n", "\"Pay\"\r\n", "0.00", 0, true},
        {"a fee below 0 is refused", QString("S"), "Pay", QString("-2"), Answer::Yes,
         "\"S\"\r\n", "\"Pay\"\r\n", "0.00", 0, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Put back to 0 for each row, so that a -1 can only come from this row's own answer.
        s.state.config.PreviousStatementLineOn = 0;
        // Ticked beforehand so that the rows with a rejected fee can show the box being cleared.
        w->chkBox[5]->setChecked(true);
        typeMessage(k.message);
        s.fakes.dialogs.expectMessage("Brelvano E-Mail Statements", Answer::OK, "LATE FEE . . .")
            .expectInput("E-Mail Statement", k.subject,
                         "Enter a subject for the Subject line in the E-mail header.");
        // Cancel and an empty subject are treated alike: both bring the notice and save the
        // default subject.
        if (!k.subject || k.subject->isEmpty())
            s.fakes.dialogs.expectMessage("E-Mail Subject", Answer::OK,
                                          "Brelvano will use the default subject: \"Your "
                                          "Statement\"");
        s.fakes.dialogs.expectInput("Amount of Late Fee?", k.fee, "For no Late Fee, enter [0].");
        // Tells the rows of this table apart and is no general number check: the space catches "5
        // dollars", but a new row with a fee such as "abc" would need its own condition.
        const bool ends = !k.fee || k.fee->isEmpty() || k.fee->startsWith('-') ||
                          k.fee->contains(QLatin1Char(' '));
        // Only the negative fee is announced by a box; an empty or unreadable one ends the step
        // without a further message.
        if (k.fee && k.fee->startsWith('-'))
            s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "negative");
        // The last box has the saved subject as its title. Taking off the opening quote, then the
        // closing quote and the line end (three characters), turns "Your Statement" with its CRLF
        // back into the bare words.
        if (!ends)
            s.fakes.dialogs
                .expectMessage("Include Most Recent Previous Statement Data?", k.previous,
                               "on the most recent previous statement?")
                .expectMessage(QString::fromUtf8(k.subjectWritten).mid(1).chopped(3), Answer::OK,
                               "Step 2 - Preparing the Statements is next.");
        w->action("mnuCreateMessageAndSubject")->trigger();
        s.fakes.dialogs.verifyAllUsed();
        // Both files are expected even in rows that end at the fee, so the subject and message are
        // saved before the fee can stop the step.
        EXPECT_EQ(file(subjectFile), k.subjectWritten);
        EXPECT_EQ(file(messageFile), k.messageWritten);
        EXPECT_EQ(legacy::formatNumber(w->LateFeeAmount(), "0.00"), k.feeAfter);
        EXPECT_EQ(s.state.config.PreviousStatementLineOn, k.previousLineOn);
        EXPECT_EQ(w->chkBox[5]->isChecked(), !k.lateFeeBoxCleared);
    }
    // The second step was offered the message written by the first.
    EXPECT_EQ(messagesShown.value(1), "Please pay.\r\nThanks");
}

TEST_F(StatementMailWindowTest, StepOneCancelledWritesNothing) {
    // Only the first box is scripted: Cancel there must end the step before the subject is asked
    // for.
    s.fakes.dialogs.expectMessage("Brelvano E-Mail Statements", Answer::Cancel);
    w->action("mnuCreateMessageAndSubject")->trigger();
    EXPECT_FALSE(QFile::exists(s.school.inYearStudio("EmailStatementSubject.txt")));
}

// Step 2 with the message of step 1, twice on one day: No keeps the old lines
// after which the new ones follow, Yes starts the list afresh.
TEST_F(StatementMailWindowTest, StepTwoPreparesAndAsksAboutAnOldList) {
    // Writing the file directly replaces a run of step 1; preparation reads the message from it.
    s.school.writeFile(s.school.inYearStudio("EmailStatementMessage.txt"), "\"From the file\"\r\n");
    prepare({1}, [this] {
        s.fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::OK,
                                      "Brelvano has 4 statements ready to be E-Mailed.\r\n\r\n"
                                      "Step 3 - Viewing (and Editing) the List is the next step.");
    });
    // Students come first by last name (Evans, Fox, Smith), followed by the family account, though
    // Hill would sort between Fox and Smith. File names are S or F plus the account number. This
    // order is also the order of editing and sending.
    const QByteArray first = ready();
    EXPECT_EQ(first, "\"kai@example.com\",\"S62Statement.txt\",\"Kai Evans\"\r\n"
                     "\"lu@example.com\",\"S63Statement.txt\",\"Lu Fox\"\r\n"
                     "\"jo@example.com\",\"S57Statement.txt\",\"Jo Smith\"\r\n"
                     "\"hill@example.com\",\"F46Statement.txt\",\"Ada Hill\"\r\n");
    EXPECT_EQ(w->ReadyCount(), 4);
    EXPECT_EQ(w->StatementFolder(), folder);
    // The negative balance lowers the total but does not keep its statement off the list: four
    // amounts, four lines.
    EXPECT_EQ(w->TotalBilled(), cash("185")); // -15 + 40 + 100 + 60
    EXPECT_TRUE(file(QDir(folder).filePath("S57Statement.txt")).contains("From the file"));
    EXPECT_EQ(file(StatementHistoryFilePath(s.state)), "Statements1211\r\n");

    // The same day means the same folder, which is why the second run finds an old list and asks.
    prepare({1}, [this] {
        s.fakes.dialogs.expectMessage("Important Question", Answer::No,
                                      "in the directory Statements1211.")
            .expectMessage("Brelvano E-Mail", Answer::OK, "Brelvano has 4 statements ready");
    });
    // After No the file holds eight lines, each account twice, while the box still counts only the
    // four prepared in this run.
    EXPECT_EQ(ready(), first + first);
    prepare({1}, [this] {
        s.fakes.dialogs.expectMessage("Important Question", Answer::Yes)
            .expectMessage("Brelvano E-Mail", Answer::OK, "Brelvano has 4 statements ready");
    });
    EXPECT_EQ(ready(), first);
    // Three runs into one folder leave a single history line, so a folder already recorded is not
    // added again.
    EXPECT_EQ(file(StatementHistoryFilePath(s.state)), "Statements1211\r\n");
}

// Step 3: the names shown, then kept or dropped one by one; Cancel after three
// keeps leaves the list and the count as they were.
TEST_F(StatementMailWindowTest, StepThreeEditsTheList) {
    // With nothing prepared, the entry gives this box and no list.
    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "You have not prepared any statements for E-Mailing!");
    w->action("mnuEMailDisplayEditStatementList")->trigger();
    s.fakes.dialogs.verifyAllUsed();

    prepare({1}, [this] { s.fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::OK, "4 statements"); });
    const QByteArray all = ready();
    // Used before each edit, because an edit hides the list when it ends, even by Cancel. Its
    // ASSERTs leave only the lambda, not the test.
    auto show = [&] {
        s.fakes.dialogs.expectMessage("Brelvano E-Mail Statements", Answer::OK,
                                      "click <Edit This List> on the Menu Bar.");
        w->action("mnuEMailDisplayEditStatementList")->trigger();
        ASSERT_TRUE(w->lst1->isVisibleTo(w.get()));
        ASSERT_EQ(w->lst1->count(), 4);
        EXPECT_EQ(w->lst1->item(1)->text(), "Lu Fox");
        EXPECT_TRUE(w->action("mnuEditTheList")->isVisible());
    };
    show();
    // The questions follow the list, so these answers go to Evans, Fox and Smith, and the Cancel
    // queued next falls on the fourth name, Hill.
    for (Answer a : {Answer::Yes, Answer::Yes, Answer::Yes})
        s.fakes.dialogs.expectMessage("Brelvano E-Mail Statements", a, "on the list to be E-Mailed?");
    s.fakes.dialogs.expectMessage("Brelvano E-Mail Statements", Answer::Cancel, "Keep Ada Hill")
        .expectMessage("Brelvano E-Mail Statements", Answer::OK, "Operation has been cancelled!");
    w->action("mnuEditTheList")->trigger();
    // Compared byte for byte: answers given before the Cancel must not have reached the real list.
    EXPECT_EQ(ready(), all);
    EXPECT_EQ(w->ReadyCount(), 4);
    EXPECT_FALSE(w->lst1->isVisibleTo(w.get()));
    EXPECT_FALSE(QFile::exists(ReadyTempPath(folder)));

    show();
    // No, Yes, No, Yes keeps the second and fourth lines, so the count falls from 4 to 2 and the
    // kept lines stay in their old order.
    s.fakes.dialogs.expectMessage("Brelvano E-Mail Statements", Answer::No, "Keep Kai Evans")
        .expectMessage("Brelvano E-Mail Statements", Answer::Yes, "Keep Lu Fox")
        .expectMessage("Brelvano E-Mail Statements", Answer::No, "Keep Jo Smith")
        .expectMessage("Brelvano E-Mail Statements", Answer::Yes, "Keep Ada Hill")
        .expectMessage("Brelvano E-Mail Statements", Answer::OK,
                       "There are 2 statements ready to be E-Mailed.");
    w->action("mnuEditTheList")->trigger();
    EXPECT_EQ(ready(), "\"lu@example.com\",\"S63Statement.txt\",\"Lu Fox\"\r\n"
                       "\"hill@example.com\",\"F46Statement.txt\",\"Ada Hill\"\r\n");
    EXPECT_EQ(w->ReadyCount(), 2);
    // A dropped account keeps its file.
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("S62Statement.txt")));
    EXPECT_FALSE(QFile::exists(ReadyTempPath(folder)));
}

namespace {

// One account's statement by e-mail: the entry, category 1, Ok, Ok of the
// options, the number; `then` scripts what follows the number.
struct OneStatementMailTest : StatementMailWindowTest {
    // The hyphen separates this folder from the batch's Statements1211 of the same day, so single
    // statements do not mix with a prepared batch.
    QString oneFolder;
    void SetUp() override {
        // Must come first: it creates the window that send() uses, which would otherwise be null.
        StatementMailWindowTest::SetUp();
        oneFolder = s.school.inYearStudio("Statements12-11");
    }
    // Runs one complete dispatch. The first Ok leads from the categories to the options, and the
    // second asks for the account number and does the work, so the number and the caller's boxes
    // are queued between the two.
    void send(const char* entry, const char* number, const std::function<void()>& then) {
        w->mnuStatements_Opening();
        w->action(entry)->trigger();
        for (std::size_t n = 1; n <= 20; ++n)
            w->chkCat[n]->setChecked(n == 1);
        w->cmdOk->click();
        // The entry's name selects the prompt title to expect: mnuOneStudentEMail gives the
        // student prompt, mnuOneFamilyEMail the family one.
        const bool student = QByteArray(entry).contains("Student");
        s.fakes.dialogs.expectInput(student ? "Statement for One Student" : "Statement for One Family",
                                    QString(number));
        then();
        w->cmdOk2->click();
        // Checked at the end of each dispatch, so an unused answer is reported here and not blamed
        // on the next one.
        s.fakes.dialogs.verifyAllUsed();
    }
    QByteArray statement(const char* name) const {
        return file(QDir(oneFolder).filePath(name));
    }
};

} // namespace

// The first single statement asks for the subject and the message; the second
// goes straight to the confirmation with the same texts.
TEST_F(OneStatementMailTest, FirstAsksThenReuses) {
    EXPECT_TRUE(w->action("mnuOneStudentEMail")->isEnabled());
    typeMessage("See the attached statement.");
    // The subject is echoed with its double quotes as typed, but the confirmation already shows
    // the single quotes that are saved and sent. The message window does not appear in this queue
    // because typeMessage answers it.
    send("mnuOneStudentEMail", "63", [this] {
        s.fakes.dialogs.expectMessage("E-Mail Subject?", Answer::Yes, "Do you want to enter a Subject?")
            .expectInput("E-Mail Statement", QString("Your \"December\" statement"),
                         "Enter a subject for the Subject line in the E-mail header.")
            .expectMessage("E-Mail Statement Subject", Answer::OK,
                           "The Subject of the E-Mail will be:\r\n\r\nYour \"December\" statement")
            .expectMessage("E-Mail One Statement", Answer::OK,
                           "The E-Mail Subject is:\r\nYour 'December' statement\r\n\r\n"
                           "The E-Mail Message is:\r\nSee the attached statement.")
            .expectMessage("Statement for Lu Fox", Answer::OK,
                           "E-Mailed to lu@example.com.\r\n\r\nThe total amount billed was "
                           "$40.00.\r\n\r\nA copy has been saved in");
    });
    ASSERT_EQ(s.fakes.mail.sends.size(), 1);
    const FakeMail::Sent& sent = s.fakes.mail.sends[0];
    EXPECT_EQ(sent.subject, "Your 'December' statement");
    EXPECT_EQ(sent.body, "See the attached statement.");
    ASSERT_EQ(sent.recipients.size(), 1);
    EXPECT_EQ(sent.recipients[0].name, "Lu Fox");
    EXPECT_EQ(sent.recipients[0].address, "lu@example.com");
    EXPECT_EQ(sent.attachments, QStringList{QDir(oneFolder).filePath("S63Statement.txt")});
    EXPECT_EQ(sent.logFile, QDir(oneFolder).filePath("imap.log"));
    EXPECT_TRUE(sent.replyToAddress.isEmpty());
    // No connection object may remain once the mail has gone out.
    EXPECT_EQ(s.fakes.mail.smtpAlive, 0);
    // The single layout: the address sent to, the balance at column 48, and the
    // batch message of this window (none) at the end.
    const QStringList lines = QString::fromLatin1(statement("S63Statement.txt")).split("\r\n");
    // Indexes count from 0, so this is the ninth line. value() returns an empty string past the
    // end, so a file that is too short fails the comparison instead of crashing.
    EXPECT_EQ(lines.value(8), QString(5, ' ') + "lu@example.com");
    EXPECT_EQ(lines.value(9), QString(47, ' ') + "Balance   $40.00");
    EXPECT_EQ(lines.value(lines.size() - 3), "");
    // A single statement also updates the student's record, as the amount of the previous
    // statement for next time.
    EXPECT_EQ(s.studentNo(63).PrevStatementAmount, cash("40"));
    EXPECT_EQ(file(s.school.inYearStudio("OneStatementSubject.txt")),
              "\"Your 'December' statement\"\r\n");
    // Not in the history, and the batch's folder is untouched.
    EXPECT_FALSE(QFile::exists(StatementHistoryFilePath(s.state)));
    EXPECT_TRUE(w->StatementFolder().isEmpty());

    // Only the confirmation and the result are scripted: the saved subject and message must be
    // reused without asking.
    send("mnuOneStudentEMail", "57", [this] {
        s.fakes.dialogs.expectMessage("E-Mail One Statement", Answer::OK,
                                      "Your 'December' statement")
            .expectMessage("Statement for Jo Smith", Answer::OK, "billed was $100.00.");
    });
    EXPECT_EQ(s.fakes.mail.sentTo(), (QStringList{"lu@example.com", "jo@example.com"}));
}

// A family, single form; a family member and an account without an address refused.
TEST_F(OneStatementMailTest, FamilyMemberAndNoAddress) {
    // With both texts already on file, the run goes straight to the confirmation.
    s.school.writeFile(s.school.inYearStudio("OneStatementSubject.txt"), "\"Statement\"\r\n");
    s.school.writeFile(s.school.inYearStudio("OneStatementMessage.txt"), "\"Hello\"\r\n");
    send("mnuOneFamilyEMail", "46", [this] {
        s.fakes.dialogs.expectMessage("E-Mail One Statement", Answer::OK)
            .expectMessage("Statement for Ada Hill", Answer::OK, "E-Mailed to hill@example.com.");
    });
    // The family's statement lists its members with their classes; the student number is padded to
    // five digits, so 65 appears as 00065.
    EXPECT_TRUE(statement("F46Statement.txt").contains("00065 Hill, Bo Class(es) 11 \r\n"));

    // Refused once the number is known, before any confirmation: a student billed through a family
    // cannot be sent a statement alone.
    send("mnuOneStudentEMail", "58", [this] {
        s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                      "This is a Family Student.");
    });
    send("mnuOneStudentEMail", "60", [this] {
        s.fakes.dialogs.expectMessage("Problem", Answer::OK,
                                      "Sorry, Max Cole doesn't seem to have an E-Mail address on "
                                      "file.");
    });
    EXPECT_TRUE(w->Frame1->isVisibleTo(w.get())); // the panel is left as it is
    // The one mail is the family's; neither refusal added another.
    EXPECT_EQ(s.fakes.mail.sends.size(), 1);
}

// Cancel at the confirmation and the mail errors: what was written, billed and sent.
TEST_F(OneStatementMailTest, CancelAndMailErrors) {
    const QString subjectFile = s.school.inYearStudio("OneStatementSubject.txt");
    const QString messageFile = s.school.inYearStudio("OneStatementMessage.txt");
    const struct {
        const char* what;
        Answer confirm;
        // Result codes for the fake mailer, where 0 lets a stage succeed. Rows that fail at
        // sending or attaching need a 0 for the connection first, or they would not get that far.
        QList<int> connect, send, attach;
        std::function<void(FakeDialogs&)> boxes;
        // True for each row that passes the confirmation, even though the mail then fails: the
        // file is written and the account billed before the mail is tried, and an error does not
        // undo them.
        bool written;
        bool sent;
    } cases[] = {
        {"cancelled at the confirmation", Answer::Cancel, {}, {}, {},
         [](FakeDialogs& d) {
             d.expectMessage("Cancel E-Mail One Statement", Answer::OK,
                             "Brelvano will cancel this one statement-sending operation.  Please "
                             "send it again.\r\nThis time, Brelvano will ask you");
         },
         false, false},
        {"a connection error cancelled", Answer::OK, {9}, {}, {},
         [](FakeDialogs& d) {
             d.expectMessage("Brelvano E-MailError 9", Answer::Cancel)
                 .expectMessage("Brelvano E-Mail Failure", Answer::OK,
                                "Brelvano is cancelling your E-Mail operation.");
         },
         true, false},
        {"a send error answered OK ends as Cancel does", Answer::OK, {0}, {8}, {},
         [](FakeDialogs& d) {
             d.expectMessage("Brelvano E-MailError 8", Answer::OK)
                 .expectMessage("Brelvano E-Mail", Answer::OK,
                                "Brelvano is cancelling your E-Mail operation.");
         },
         true, false},
        {"an attachment error", Answer::OK, {0}, {}, {10},
         [](FakeDialogs& d) { d.expectMessage("Brelvano E-Mail", Answer::OK, "Attachment Error 10"); },
         true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Restored for each row because the cancelled one blanks both texts, and blank texts would
        // bring back the questions for them.
        s.school.writeFile(subjectFile, "\"Statement\"\r\n");
        s.school.writeFile(messageFile, "\"Hello\"\r\n");
        // Removes what the previous row wrote, so the existence check speaks for this row alone.
        QFile::remove(QDir(oneFolder).filePath("S63Statement.txt"));
        const QByteArray students = file(s.path("STUDENTS.DAT"));
        s.fakes.mail.connectResults = k.connect;
        s.fakes.mail.sendResults = k.send;
        s.fakes.mail.attachmentResults = k.attach;
        // The fake's record grows over the rows, so only the difference from this count belongs to
        // the current one.
        const int sends = int(s.fakes.mail.sentTo().size());
        send("mnuOneStudentEMail", "63", [&] {
            s.fakes.dialogs.expectMessage("E-Mail One Statement", k.confirm);
            k.boxes(s.fakes.dialogs);
        });
        EXPECT_EQ(QFile::exists(QDir(oneFolder).filePath("S63Statement.txt")), k.written);
        EXPECT_EQ(file(s.path("STUDENTS.DAT")) != students, k.written); // billed at file time
        EXPECT_EQ(int(s.fakes.mail.sentTo().size()) - sends, k.sent ? 1 : 0);
        EXPECT_EQ(s.fakes.mail.smtpAlive, 0);
        if (k.confirm == Answer::Cancel) {
            // Cancel saves empty texts, which is how the next single statement comes to ask for
            // the subject and message again.
            EXPECT_EQ(file(subjectFile), "\"\"\r\n");
            EXPECT_EQ(file(messageFile), "\"\"\r\n");
        }
        // Billed again the same day: the next case's record changes only if written anew.
        DirectPostingWrites reset;
        StudentRecord lu = s.studentNo(63);
        // Moves the previous statement date back to August. Without this, billing the same amount
        // on the same day could leave the record identical, and the comparison of STUDENTS.DAT
        // would see no change.
        lu.PrevStatementDate = legacy::toDayNumber(QDate(2024, 8, 1));
        ASSERT_TRUE(s.state.files.StudentFile->put(s.positionOf(63), lu));
    }
}

// Step 4 refuses until step 2 has prepared statements in this opening of the
// window, then sends each of them with its file; a window opened afresh sends
// the subject and message saved last.
TEST_F(StatementMailWindowTest, StepFourSendsWhatStepTwoPrepared) {
    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "You have not prepared any statements for E-Mailing!");
    w->action("mnuEMailStatements")->trigger();
    s.fakes.dialogs.verifyAllUsed();
    // The refusal comes before any mail object is created.
    EXPECT_EQ(s.fakes.mail.smtpMade, 0);

    // Step 1 is not run in this test, so these saved files are the source of the subject and body
    // checked below.
    s.school.writeFile(BatchSubjectFilePath(s.state), "\"December\"\r\n");
    s.school.writeFile(BatchMessageFilePath(s.state), "\"From the file\"\r\n");
    prepare({1}, [this] { s.fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::OK, "Brelvano has 4 statements"); });
    // The printed list is declined, so the run goes on to the ready notice, the sending and the
    // closing boxes.
    s.fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::No, "a printed list of the 4 statements")
        .expectMessage("Brelvano E-Mail Statements", Answer::OK, "Brelvano is ready to E-Mail 4 statements.")
        .expectMessage("Brelvano E-Mail", Answer::OK, "Brelvano has finished E-Mailing 4 statements.")
        .expectMessage("Brelvano Ok . . .");
    w->action("mnuEMailStatements")->trigger();
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(s.fakes.mail.sentTo(),
              QStringList({"kai@example.com", "lu@example.com", "jo@example.com", "hill@example.com"}));
    const auto& sends = s.fakes.mail.sends;
    ASSERT_EQ(sends.size(), 4);
    // Third and fourth lines of the ready list: each mail must carry the file from its own line,
    // so that nobody receives another account's statement.
    EXPECT_EQ(sends[2].attachments, QStringList{QDir(folder).filePath("S57Statement.txt")});
    EXPECT_EQ(sends[3].attachments, QStringList{QDir(folder).filePath("F46Statement.txt")});
    EXPECT_EQ(sends[3].recipients.first().name, "Ada Hill");
    EXPECT_EQ(sends[0].subject, "December");
    EXPECT_EQ(sends[0].body, "From the file");
}

// A class run prepares the class's accounts in its own folder and sends them at once.
TEST_F(StatementMailWindowTest, ClassRunPreparesAndSends) {
    w->action("mnuClassEMail")->trigger();
    bool picked = false;
    // The row is found by the class number in its text, so the test does not depend on the order
    // of the picker.
    for (int row = 0; row < w->lstClasses->count(); ++row)
        if (PickerClassNumber(w->lstClasses->item(row)->text()) == 3) {
            w->lstClasses->item(row)->setSelected(true);
            picked = true;
        }
    // Stops here if class 3 is not listed, since the rest would run without a chosen class.
    ASSERT_TRUE(picked);
    w->lblClickHere_Click();
    for (std::size_t n = 1; n <= 20; ++n)
        w->chkCat[n]->setChecked(n == 1);
    typeMessage("Class news inside.");
    // One Ok runs the whole chain, so its boxes are queued together: subject, fee,
    // previous-statement question, preparation, then sending. No separate menu entry for step 4 is
    // needed.
    s.fakes.dialogs.expectInput("E-Mail Statements to Class 3", QString("Class 3 statement"))
        .expectInput("Amount of Late Fee for Class 3", QString("0"))
        .expectMessage("Include Most Recent Previous Statement Data for Class 3?", Answer::No)
        .expectMessage("Brelvano E-Mail Statements", Answer::OK, "If the student or family in Class 3")
        .expectMessage("E-Mail Class Statements", Answer::OK,
                       "Brelvano has 2 statements ready to be E-Mailed to Class 3.")
        .expectMessage("Brelvano E-Mail", Answer::No, "a printed list of the 2 statements")
        .expectMessage("Brelvano E-Mail Statements", Answer::OK,
                       "Brelvano is ready to E-Mail 2 statements.")
        .expectMessage("Brelvano E-Mail - Done", Answer::OK,
                       "Brelvano has finished E-Mailing 2 statements to Class 3.")
        .expectMessage("Brelvano Ok . . .");
    w->cmdOk->click();
    s.fakes.dialogs.verifyAllUsed();
    const QString classFolder = s.school.inYearStudio("Class 3 Statements-1211");
    // Only the class's two accounts are mailed, in the same last-name order as a batch.
    EXPECT_EQ(s.fakes.mail.sentTo(), (QStringList{"lu@example.com", "jo@example.com"}));
    ASSERT_EQ(s.fakes.mail.sends.size(), 2);
    EXPECT_EQ(s.fakes.mail.sends[0].attachments,
              QStringList{QDir(classFolder).filePath("S63Statement.txt")});
    EXPECT_EQ(s.fakes.mail.sends[1].subject, "Class 3 statement");
    EXPECT_EQ(s.fakes.mail.sends[1].body, "Class news inside.");
    // Unlike a single statement, a class run is entered in the history, under its own folder name.
    EXPECT_EQ(file(StatementHistoryFilePath(s.state)), "Class 3 Statements-1211\r\n");
    EXPECT_FALSE(QFile::exists(folder)); // the batch's folder is not touched
}
