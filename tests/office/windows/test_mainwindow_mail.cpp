/*
 * Drives the main window's e-mail operations from menu item to sent message, over a small school
 * with five students and 36 classes. A selection by code, class, weekday or several classes asks
 * its questions, writes recipient, subject and message files into "Bulk E-Mail Sent" and then
 * sends. Most tests catch the messages in a fake mail service, and two send them to a local SMTP
 * server through curl. The boxes must be queued in the order the operation shows them, before the
 * item is run. The later tests cover deleting sent mail, the log file, the menu and receiving.
 */
#include "core/appcontext.h"
#include "core/bulkmail.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/windows/clicklabel.h"
#include "core/windows/navigator.h"
#include "office/windows/frmMainMenu.h"
#include "platform/qt/curlmail.h"
#include "reports/bulkselections.h"
#include "reports/windows/frmReceiveEMail.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/mailrecords.h"
#include "support/mailservers.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace bv;
using bv::test::FakeServices;
using bv::test::SchoolFixture;
using platform::Answer;
using platform::Buttons;

namespace {

// Codes are passed filled to four characters with blanks. The list of classes must leave room for
// the count in the first slot.
StudentRecord Student(int number, const QString& name, const QString& codes, QList<int> classes) {
    StudentRecord r;
    r.Number = int16_t(number);
    r.Name = name;
    r.Codes = codes;
    // Slot 0 holds how many classes follow, so {12, 12} is stored as 2, 12, 12.
    r.Classes[0] = int16_t(classes.size());
    for (int i = 0; i < classes.size(); ++i)
        r.Classes[std::size_t(i + 1)] = int16_t(classes[i]);
    return r;
}

// Five students: Ann holds class 12 in two slots; Cole is temporarily
// deleted; Eves has no address. Class 2 meets on "TUE", 12 on "Tue", 36 on "Wed".
struct MailMenusEnv {
    // Construction runs from top to bottom, and the window, declared last, is destroyed before the
    // context and services it was given.
    SchoolFixture school{QStringLiteral("2024-25")};
    FakeServices fakes;
    ProgramState state;
    Navigator nav{state};
    AppContext ctx{state, fakes.services(), &nav};
    std::unique_ptr<frmMainMenu> main;

    MailMenusEnv() {
        school.applyTo(state);
        state.config.SchoolName = QStringLiteral("Studio of Motion");
        state.access = AccessState{2, true};
        state.mail.MailServer = QStringLiteral("smtp.school.example");
        state.mail.MailPort = 587;
        state.mail.FromAddress = QStringLiteral("office@school.example");
        // High enough that the few messages of a usual test never reach a pause. Tests about
        // pauses lower it.
        state.mail.MaxContinuousMails = 21;
        state.mail.MailPauseSeconds = 2.5;
        // The names of the bulk files end in this date, which is why the expected names below all
        // carry 09-03-24.
        state.mainWindow.MainWindowDate = QStringLiteral("09-03-24");
        fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(10, 0)));
        // Code letters are case-sensitive: Ann has "A" and "B", Bo has a small "a" and "B". The
        // small "t" belongs to Cole, who is temporarily deleted, so he gets no mail although he
        // has an address and is in class 12.
        school.appendRecords<StudentRecord>(
            school.inYearStudio("STUDENTS.DAT"),
            {Student(1, "Adams, Ann", "AB  ", {12, 12}), Student(2, "Baker, Bo", "aB  ", {2, 36}),
             Student(3, "Cole, Cy", "tA  ", {12}), Student(4, "Dane, Di", "A   ", {36}),
             Student(5, "Eves, Em", "AB  ", {12})});
        // The address records are stored as 4, 2, 1, 3. The expected recipient files run in
        // student order, which only works out when addresses are matched by student number and not
        // by position. Eves, number 5, has no record here.
        school.appendRecords<EMailAddressRecord>(
            school.inData("StRD2.dat"), {test::AddressRecord(4, "di@example.com"), test::AddressRecord(2, "bo@example.com", "pa@example.com"),
                                         test::AddressRecord(1, "ann@example.com"), test::AddressRecord(3, "cy@example.com")});
        QList<ClassRecord> classes;
        // All 36 classes are written, so that each class number is also its position in the file.
        for (int n = 1; n <= 36; ++n) {
            ClassRecord c;
            c.Number = QString::number(n);
            // The day is spelled differently for classes 2 and 12, so a weekday selection finds
            // both only when it ignores letter case.
            c.Day = n == 2 ? "TUE" : n == 12 ? "Tue" : n == 36 ? "Wed" : "Mon";
            c.Description = "Ballet";
            classes << c;
        }
        school.appendRecords<ClassRecord>(school.inYearStudio("CLASS.DAT"), classes);
        // The student file must be open before the student numbers are loaded from it.
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        LoadStudentNumbers(state);
        // The message entry: the text typed and saved.
        fakes.dialogs.setModalHandler([this](QWidget*) {
            // The entry window hands its text over through the shared state, and the returned 1
            // stands for a saved message.
            state.handOver.HandOverText = QStringLiteral("Recital on Friday.");
            return 1;
        });
        frmReceiveEMail::registerWith(nav, ctx);
        main = std::make_unique<frmMainMenu>(ctx);
        main->registerWith(nav);
        main->updateMenuStates();
    }

    // The full path of a file in the folder of sent bulk mail for the current year and location.
    QString bulk(const QString& name) const { return school.inYearStudio("Bulk E-Mail Sent/" + name); }
};

// The environment is a separate base so that a test can also build fresh ones of its own, as the
// selection test does for each case.
class MailMenus : public ::testing::Test, protected MailMenusEnv {};

// A recipient line holds the student number, two addresses and the name, each in quotes, and ends
// in CR LF. The second address is empty when there is none, as for Ann and Di. One line stands for
// one message, so counting line ends counts recipients.
const QByteArray kAnn = "\"1\",\"ann@example.com\",\"\",\"Adams, Ann\"\r\n";
const QByteArray kBo = "\"2\",\"bo@example.com\",\"pa@example.com\",\"Baker, Bo\"\r\n";
const QByteArray kDi = "\"4\",\"di@example.com\",\"\",\"Dane, Di\"\r\n";

// One selection and what it must lead to: the files it writes and the messages it sends.
struct SelectionCase {
    const char* item;
    const char* entry;
    // Recipient files written, each with its bytes; empty for none.
    QList<QPair<QString, QByteArray>> files;
    QStringList sentTo;
    const char* problem = nullptr; // the box that ends the selection instead
};

} // namespace

// Runs each selection in its own environment, queues the boxes that its kind of selection shows,
// and then compares the files and messages with the case.
TEST_F(MailMenus, SelectionsWriteTheirRecipientFilesAndSend) {
    // Code "AB" asks for both letters and finds only Ann. Small letters and unusual characters add
    // their bytes in hexadecimal to the file name, so "a" becomes a~61. Class 12 lists Ann once
    // although she holds it in two slots. In a list of classes, "1234" is cut to 123, an empty
    // place as in "12::5" is skipped, and a single class without a colon is refused.
    const std::vector<SelectionCase> cases{
        {"mnuEMailStudentsByCode", "A", {{"EMailCodeA-Address-09-03-24.txt", kAnn + kDi}}, {"ann@example.com", "di@example.com"}},
        {"mnuEMailStudentsByCode", "a", {{"EMailCodea~61-Address-09-03-24.txt", kBo}}, {"bo@example.com"}},
        {"mnuEMailStudentsByCode", "AB", {{"EMailCodeAB-Address-09-03-24.txt", kAnn}}, {"ann@example.com"}},
        {"mnuEMailStudentsByCode", "t", {{"EMailCodet~74-Address-09-03-24.txt", ""}}, {}, "Brelvano E-Mail Problem"},
        {"mnuEMailStudentsByCode", "../x", {{"EMailCode_._x~2E2E2F78-Address-09-03-24.txt", ""}}, {}, "Brelvano E-Mail Problem"},
        {"mnuEMailStudentsInAClass", "12", {{"EMailClass12-Address-09-03-24.txt", kAnn}}, {"ann@example.com"}},
        {"mnuEMailStudentsInAClass", "99999", {{"EMailClass99999-Address-09-03-24.txt", ""}}, {}},
        {"mnuEMailStudentsInAClass", "tue", {{"E-MailTUEClasses-Address-09-03-24.txt", kAnn + kBo}},
         {"ann@example.com", "bo@example.com"}},
        {"mnuEMailStudentsInAClass", "Tuesday", {}, {}, ""},
        {"mnuEMailStudentsInAClass", "0", {}, {}, ""},
        {"mnuEMailMultipleClasses", "12:2:36",
         {{"EMailClass12-Address-09-03-24.txt", kAnn}, {"EMailClass2-Address-09-03-24.txt", kBo},
          {"EMailClass36-Address-09-03-24.txt", kBo + kDi}},
         {"ann@example.com", "bo@example.com", "bo@example.com", "di@example.com"}},
        {"mnuEMailMultipleClasses", "12:1234",
         {{"EMailClass12-Address-09-03-24.txt", kAnn}, {"EMailClass123-Address-09-03-24.txt", ""}},
         {"ann@example.com"}},
        {"mnuEMailMultipleClasses", "12::5",
         {{"EMailClass12-Address-09-03-24.txt", kAnn}, {"EMailClass5-Address-09-03-24.txt", ""}},
         {"ann@example.com"}},
        {"mnuEMailMultipleClasses", "12", {}, {}, "Bulk E-Mail Multiple Classes - PROBLEM"},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.entry);
        // A new school for each case, so files and messages of an earlier case cannot be counted
        // in this one. Its main and fakes hide those of the fixture.
        MailMenusEnv env;
        auto& main = env.main;
        auto& fakes = env.fakes;
        const QString item = QString::fromLatin1(c.item);
        const QString entry = QString::fromLatin1(c.entry);
        auto& d = fakes.dialogs;
        // These three flags choose the box titles and which questions are queued, because the
        // selections do not all ask the same ones.
        const bool code = item == "mnuEMailStudentsByCode";
        const bool several = item == "mnuEMailMultipleClasses";
        const bool weekday = entry == "tue";
        d.expectInput(code ? "Brelvano E-Mail to WHAT CODE?"
                           : several ? "Bulk E-Mail to What Classes" : "Brelvano E-Mail to WHAT CLASS?",
                      entry);
        const int beepsBefore = d.beeps();
        // An empty problem text is different from a null one: empty means a beep with no box, null
        // means the selection goes through, and any other text is the title of the box that stops
        // it.
        if (c.problem && QString::fromLatin1(c.problem).isEmpty()) {
            main->runMenuItem(item); // neither a class nor a weekday: a beep and no more
            EXPECT_EQ(d.beeps(), beepsBefore + 1);
            d.verifyAllUsed();
            EXPECT_TRUE(fakes.mail.sends.isEmpty());
            continue;
        }
        // A wrongly written class list is refused right after the entry, before a subject is asked
        // for.
        if (several && c.files.isEmpty()) {
            d.expectMessage(c.problem, Answer::OK, "You have not entered classes in the correct format.");
            main->runMenuItem(item);
            d.verifyAllUsed();
            continue;
        }
        d.expectInput(several ? "Brelvano Multiple Class E-Mail Subject" : "Brelvano E-Mail - Subject", "News");
        // Selections by code do not offer an HTML message, so this question is queued only for
        // classes and weekdays.
        if (!code)
            d.expectMessage("Brelvano E-Mail - Send an HTML Message?", Answer::No);
        d.expectMessage("Bulk E-Mail Message.", Answer::No).expectMessage("Brelvano E-Mail - Attachment?", Answer::No);
        // That a code matches nobody is reported only after the subject, message and attachment
        // questions have been answered.
        if (c.problem) {
            d.expectMessage(c.problem, Answer::OK,
                            "Sorry, Brelvano can find no students with Code " + entry + " who have E-Mail Addresses.");
        } else {
            // With several classes, the announcement and the closing box come once for each class
            // and so once for each expected file.
            for (const auto& [name, bytes] : c.files) {
                // Each recipient line ends in one line feed, so kAnn + kDi gives 2 and an empty
                // file gives 0.
                const int n = int(bytes.count('\n'));
                d.expectMessage("Brelvano E-Mail - News", Answer::OK,
                                "Brelvano is about to send an E-Mail to " + QString::number(n) + " students");
                // The printed list is offered for a code, a single class or a weekday, but not for
                // a list of classes.
                if (!several)
                    d.expectMessage("Brelvano E-Mail", Answer::No,
                                    "Would you like a printed list of the " + QString::number(n) +
                                        " as they are E-Mailed?");
                d.expectMessage("Brelvano E-Mail", Answer::OK,
                                "Done!  Brelvano has just sent " + QString::number(n) + " E-Mails to");
            }
            // A weekday run ends with its "Done!" box, while the other selections show one more.
            if (!weekday)
                d.expectMessage("Brelvano Ok . . .");
        }
        main->runMenuItem(item);
        d.verifyAllUsed();
        // A selection that found nobody keeps none of its files.
        qsizetype kept = 0;
        // An expected file without content stands for a selection that found nobody. Neither its
        // address file nor the subject and message files that go with it may remain.
        for (const auto& [name, bytes] : c.files) {
            if (bytes.isEmpty()) {
                EXPECT_FALSE(QFile::exists(env.bulk(name))) << name.toStdString();
                EXPECT_FALSE(QFile::exists(env.bulk(QString(name).replace("-Address-", "-Subject-"))));
                EXPECT_FALSE(QFile::exists(env.bulk(QString(name).replace("-Address-", "-Message-"))));
                continue;
            }
            ++kept;
            EXPECT_EQ(env.school.readFile(env.bulk(name)), bytes) << name.toStdString();
        }
        EXPECT_EQ(fakes.mail.sentTo(), c.sentTo);
        // The pattern needs a hyphen on both sides, so EMailAddressAllStudents.txt, the working
        // list, is not counted.
        EXPECT_EQ(QDir(env.school.inYearStudio("Bulk E-Mail Sent")).entryList({"*-Address-*"}, QDir::Files).size(),
                  kept);
        // The window must be ready for the next run, however this one ended.
        EXPECT_FALSE(main->bulkRunning());
        EXPECT_TRUE(main->menuAction("mnuEMailOperations")->isEnabled());
    }
}

// Codes are case-sensitive, and so are their runs' files: a run for "a" on the
// day of a run for "A" leaves the "A" run's record of who was sent what alone,
// and each code is offered its own subject the next time. A small-letter code's
// subject saved under the earlier spelling is still offered.
TEST_F(MailMenus, CodesDifferingOnlyInCaseKeepTheirOwnFiles) {
    auto& d = fakes.dialogs;
    // Does one complete run for a code and checks the subject offered in its entry box. "offered"
    // is the expected proposal and "subject" is what is typed over it.
    const auto run = [&](const QString& code, const QString& offered, const QString& subject,
                         const QString& message, int recipients) {
        SCOPED_TRACE(code.toStdString());
        // The handler replaces the fixed text of the environment. It holds its own copy of the
        // message because it stays installed after this run has returned.
        fakes.dialogs.setModalHandler([this, message](QWidget*) {
            state.handOver.HandOverText = message;
            return 1;
        });
        d.expectInput("Brelvano E-Mail to WHAT CODE?", code)
            .expectInput("Brelvano E-Mail - Subject", subject)
            .expectMessage("Bulk E-Mail Message.", Answer::No)
            .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
            .expectMessage("Brelvano E-Mail - " + subject, Answer::OK,
                           "Brelvano is about to send an E-Mail to " + QString::number(recipients))
            .expectMessage("Brelvano E-Mail", Answer::No, "Would you like a printed list")
            .expectMessage("Brelvano E-Mail", Answer::OK, "Done!")
            .expectMessage("Brelvano Ok . . .");
        main->runMenuItem("mnuEMailStudentsByCode");
        d.verifyAllUsed();
        const auto& shown = d.shown();
        // The record of shown boxes grows over all three runs, so the search starts at the end to
        // find the subject box of this run and not an earlier one.
        const auto asked = std::find_if(shown.rbegin(), shown.rend(), [](const auto& box) {
            return box.title == "Brelvano E-Mail - Subject";
        });
        // A failed assert leaves only this lambda, and the test goes on with its next run.
        ASSERT_NE(asked, shown.rend());
        EXPECT_EQ(asked->defaultText, offered);
    };
    QDir().mkpath(school.inYearStudio("Bulk E-Mail Sent"));
    // The earlier spelling has no hexadecimal part. It is written before the first run and must be
    // offered for "a" but not for "A".
    school.writeFile(bulk("EMailCodea-Subject-09-03-24.txt"), "Saved before\r\n");
    run("A", "", "For capital A", "Capital A news.", 2);
    run("a", "Saved before", "For small a", "Small a news.", 1);
    // The second run for "A" gets its own subject back, although the run for "a" came in between
    // with another one.
    run("A", "For capital A", "For capital A", "Capital A news.", 2);

    // Three files for each code, and the file under the earlier spelling with its old content,
    // because the run for "a" saves under the new name.
    const struct {
        const char* file;
        QByteArray bytes;
    } written[] = {
        {"EMailCodeA-Address-09-03-24.txt", kAnn + kDi},
        {"EMailCodeA-Subject-09-03-24.txt", "For capital A\r\n"},
        {"EMailCodeA-Message-09-03-24.txt", "Capital A news.\r\n"},
        {"EMailCodea~61-Address-09-03-24.txt", kBo},
        {"EMailCodea~61-Subject-09-03-24.txt", "For small a\r\n"},
        {"EMailCodea~61-Message-09-03-24.txt", "Small a news.\r\n"},
        {"EMailCodea-Subject-09-03-24.txt", "Saved before\r\n"},
    };
    for (const auto& w : written)
        EXPECT_EQ(school.readFile(bulk(w.file)), w.bytes) << w.file;
    // Two messages for "A", one for "a" and two more for "A": repeating a run sends to its
    // recipients again.
    EXPECT_EQ(fakes.mail.sentTo(), QStringList({"ann@example.com", "di@example.com", "bo@example.com",
                                                "ann@example.com", "di@example.com"}));
}

// A run that finds nobody leaves "Bulk E-Mail Sent" as it found it: no files
// of a mailing that never went out, and an earlier mailing's files of the same
// name as they were.
TEST_F(MailMenus, ARunThatFindsNobodyKeepsNothing) {
    QDir().mkpath(school.inYearStudio("Bulk E-Mail Sent"));
    // These are the very names a run for code "Z" on this day would write, so the run has to put
    // them back or leave them alone.
    const QList<QPair<QString, QByteArray>> earlier{{"EMailCodeZ-Subject-09-03-24.txt", "Earlier\r\n"},
                                                    {"EMailCodeZ-Message-09-03-24.txt", "Earlier news.\r\n"},
                                                    {"EMailCodeZ-Address-09-03-24.txt", kAnn}};
    for (const auto& [name, bytes] : earlier)
        school.writeFile(bulk(name), bytes);
    const QStringList before = QDir(school.inYearStudio("Bulk E-Mail Sent")).entryList(QDir::Files);
    auto& d = fakes.dialogs;
    // No student has "Z", and "t" is held only by Cole, who is temporarily deleted. The first has
    // earlier files to keep and the second has none.
    for (const char* code : {"Z", "t"}) {
        d.expectInput("Brelvano E-Mail to WHAT CODE?", code)
            .expectInput("Brelvano E-Mail - Subject", "Now")
            .expectMessage("Bulk E-Mail Message.", Answer::No)
            .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
            .expectMessage("Brelvano E-Mail Problem", Answer::OK,
                           QStringLiteral("Sorry, Brelvano can find no students with Code ") + code);
        main->runMenuItem("mnuEMailStudentsByCode");
        d.verifyAllUsed();
    }
    // A class that nobody attends is not stopped by a problem box. The run goes through to the
    // end, announces 0 students and reports 0 messages, and still must keep no files.
    d.expectInput("Brelvano E-Mail to WHAT CLASS?", "99")
        .expectInput("Brelvano E-Mail - Subject", "Now")
        .expectMessage("Brelvano E-Mail - Send an HTML Message?", Answer::No)
        .expectMessage("Bulk E-Mail Message.", Answer::No)
        .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
        .expectMessage("Brelvano E-Mail - Now", Answer::OK, "Brelvano is about to send an E-Mail to 0 students")
        .expectMessage("Brelvano E-Mail", Answer::No)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 0 E-Mails")
        .expectMessage("Brelvano Ok . . .");
    main->runMenuItem("mnuEMailStudentsInAClass");
    d.verifyAllUsed();
    EXPECT_TRUE(fakes.mail.sends.isEmpty());
    QStringList after = QDir(school.inYearStudio("Bulk E-Mail Sent")).entryList(QDir::Files);
    after.removeAll("EMailAddressAllStudents.txt"); // the working list of addresses, made for every run
    // Comparing the names shows that no file was added or lost; the loop below compares the
    // contents of the earlier ones.
    EXPECT_EQ(after, before);
    for (const auto& [name, bytes] : earlier)
        EXPECT_EQ(school.readFile(bulk(name)), bytes) << name.toStdString();
}

// Checks the part of a bulk file name that stands for the code. Names are compared without regard
// to case, because on a file system that ignores it, two names differing only in case are the same
// file.
TEST(BulkCodeFileNames, NoTwoCodesShareASpellingWhateverTheLetterCase) {
    // The list holds awkward neighbours: "a~61" is exactly what "a" turns into, "x/" and "x\\"
    // both contain a path separator, and " A" and "A " differ only in where the blank stands.
    const QStringList codes{"A", "a", "AB", "aB", "Ab", "ab", "t", "T", "1", "A1", "a~61", "~", "~~",
                            "x/", "x\\", "X_", ".A", "_A", "\u00e9", "\u00c9", " A", "A "};
    QSet<QString> seen;
    for (const QString& code : codes) {
        const QString part = CodeFileNamePart(code);
        EXPECT_FALSE(seen.contains(part.toCaseFolded())) << code.toStdString() << " -> " << part.toStdString();
        seen.insert(part.toCaseFolded());
        // A separator would lead the file into another folder, and a leading dot would hide it on
        // Unix systems.
        EXPECT_FALSE(part.contains('/') || part.contains('\\') || part.startsWith('.')) << part.toStdString();
    }
    // Capitals, digits and marks keep the spelling the system gives them.
    for (const char* own : {"A", "AB", "T", "1", "A1", "X_", "_A", " A"})
        EXPECT_EQ(CodeFileNamePart(own), QString::fromLatin1(own));
    EXPECT_EQ(CodeFileNamePart("a"), "a~61");
    // The whole code is written in hexadecimal after the tilde, not just its small letter: 61 is
    // "a" and 42 is "B".
    EXPECT_EQ(CodeFileNamePart("aB"), "aB~6142");
}

// Classes are handled in the order they are typed, here 36, 12 and 2, each with its own files and
// its own pair of boxes, while the count that decides about pauses carries on from one class to
// the next.
TEST_F(MailMenus, SeveralClassesWriteEachClassesFilesAndKeepTheBatchRhythm) {
    state.mail.MaxContinuousMails = 2;
    auto& d = fakes.dialogs;
    // The comma in the subject must come through unchanged, both in the box titles and in the
    // subject files, where the line is saved without quotes.
    d.expectInput("Bulk E-Mail to What Classes", "36:12:2")
        .expectInput("Brelvano Multiple Class E-Mail Subject", "Costumes, shoes")
        .expectMessage("Brelvano E-Mail - Send an HTML Message?", Answer::No,
                       "You can send your class message as a simple, TEXT message")
        .expectMessage("Bulk E-Mail Message.", Answer::No)
        .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
        .expectMessage("Brelvano E-Mail - Costumes, shoes", Answer::OK,
                       "Brelvano is about to send an E-Mail to 2 students in Class 36 who have E-Mail addresses.")
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 2 E-Mails to your students in Class 36.")
        .expectMessage("Brelvano E-Mail - Costumes, shoes", Answer::OK, "students in Class 12 who")
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 1 E-Mails to your students in Class 12.")
        .expectMessage("Brelvano E-Mail - Costumes, shoes", Answer::OK, "students in Class 2 who")
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 1 E-Mails to your students in Class 2.")
        .expectMessage("Brelvano Ok . . .");
    main->runMenuItem("mnuEMailMultipleClasses");
    d.verifyAllUsed();
    // Pauses before the run's second and fourth messages: the count runs on over the classes.
    EXPECT_EQ(fakes.clock.waits().size(), 2);
    EXPECT_EQ(fakes.mail.smtpMade, 3);
    // Class 36 gives Bo and Di, class 12 gives Ann and class 2 gives Bo again. Someone in two of
    // the chosen classes receives two messages.
    EXPECT_EQ(fakes.mail.sentTo(), QStringList({"bo@example.com", "di@example.com", "ann@example.com", "bo@example.com"}));
    EXPECT_EQ(school.readFile(bulk("EMailClass36-Subject-09-03-24.txt")), "Costumes, shoes\r\n");
    EXPECT_EQ(school.readFile(bulk("EMailClass2-Subject-09-03-24.txt")), "Costumes, shoes\r\n");
    EXPECT_EQ(school.readFile(bulk("EMailClass12-Message-09-03-24.txt")), "Recital on Friday.\r\n");
}

// Without a mail server the operations refuse before asking anything. The text differs by one
// letter between them, "E-Mail" for a code and "E-Mails" for several classes.
TEST_F(MailMenus, TheCodeGateHasItsOwnWordingAndThePracticeYearRefuses) {
    state.mail.MailServer.clear();
    fakes.dialogs.expectMessage("Brelvano E-Mail Problem", Answer::OK,
                                "You have not configured Brelvano to send E-Mail.\r\n\r\nTo do so");
    main->runMenuItem("mnuEMailStudentsByCode");
    fakes.dialogs.expectMessage("Brelvano E-Mail Problem", Answer::OK,
                                "You have not configured Brelvano to send E-Mails.\r\n\r\nTo do so");
    main->runMenuItem("mnuEMailMultipleClasses");
    // The server is still missing here, yet the practice year is what gets reported, so that check
    // comes first.
    state.folders.CurrentYear = QStringLiteral("0000-00");
    fakes.dialogs.expectMessage("Practice Year Problem", Answer::OK,
                                "The practice year does not have E-Mail operations.");
    main->runMenuItem("mnuEMailStudentsInAClass");
    fakes.dialogs.verifyAllUsed();
}

// Tries to start a second run and to close the window from inside a pause. The run in progress
// must finish undisturbed, and the close must wait until it is over.
TEST_F(MailMenus, NoSecondRunAndNoExitWhileARunPauses) {
    state.mail.MaxContinuousMails = 1; // a pause before the first message
    QStringList duringPause;
    // This is called from within the pause, while runMenuItem for the class is still on the stack.
    fakes.clock.setOnWait([&](int) {
        // Noted as text and compared afterwards, which also shows that there was exactly one
        // pause.
        duringPause << (main->menuAction("mnuEMailOperations")->isEnabled() ? "enabled" : "disabled");
        main->runMenuItem("mnuEMailStudentsByCode"); // refused: no box is shown
        main->close();                               // waits for the run
    });
    auto& d = fakes.dialogs;
    d.expectInput("Brelvano E-Mail to WHAT CLASS?", "12")
        .expectInput("Brelvano E-Mail - Subject", "News")
        .expectMessage("Brelvano E-Mail - Send an HTML Message?", Answer::No)
        .expectMessage("Bulk E-Mail Message.", Answer::No)
        .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
        .expectMessage("Brelvano E-Mail - News", Answer::OK)
        .expectMessage("Brelvano E-Mail", Answer::No)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!")
        .expectMessage("Brelvano Ok . . .");
    // The window has to be shown, because closing it and asking whether it is visible mean nothing
    // otherwise.
    main->show();
    main->runMenuItem("mnuEMailStudentsInAClass");
    d.verifyAllUsed();
    EXPECT_EQ(duringPause, QStringList{"disabled"});
    EXPECT_TRUE(main->menuAction("mnuEMailOperations")->isEnabled());
    // The close asked for during the pause comes now, with its reminder.
    d.expectMessage("Exit Brelvano Student Operations", Answer::Cancel);
    // The postponed close is carried out by the event loop, which a test has to turn by hand.
    QCoreApplication::processEvents();
    d.verifyAllUsed();
    // Cancel in the exit box keeps the window open.
    EXPECT_TRUE(main->isVisible());
}

// Sends a weekday selection over a real SMTP connection, to check what arrives and not only what
// was asked of the mail service. The boxes name the day in full, "Tuesday", although "TUE" is
// typed.
TEST_F(MailMenus, AWeekdayRunThroughARealServer) {
    test::TestSmtpServer server;
    platform::CurlMailFactory curl(platform::MailOptions{test::TestCaFile()});
    // Takes the place of the fake mail service, so what was sent has to be read from the server
    // and not from fakes.mail.
    ctx.services.mail = &curl;
    state.mail.MailServer = QStringLiteral("127.0.0.1");
    state.mail.MailPort = server.port();
    state.mail.SmtpAuthentication = QStringLiteral("0");
    auto& d = fakes.dialogs;
    d.expectInput("Brelvano E-Mail to WHAT CLASS?", "TUE")
        .expectInput("Brelvano E-Mail - Subject", "Tuesday news",
                     "Brelvano will send an E-Mail to all of your students who have class on Tuesday.")
        .expectMessage("Brelvano E-Mail - Send an HTML Message?", Answer::No,
                       "You can send your message to all of your students who have class on Tuesday as a simple")
        .expectMessage("Bulk E-Mail Message.", Answer::No)
        .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
        .expectMessage("Brelvano E-Mail - Tuesday news", Answer::OK,
                       "Brelvano is about to send an E-Mail to 2 students in Tuesday Classes.")
        .expectMessage("Brelvano E-Mail", Answer::No)
        .expectMessage("Brelvano E-Mail", Answer::OK,
                       "Done!  Brelvano has just sent 2 E-Mails to students in Tuesday Classes.");
    main->runMenuItem("mnuEMailStudentsInAClass");
    d.verifyAllUsed();
    const auto got = server.received();
    // Asserted because the two messages are indexed below.
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].rcptTo, QStringList{"ann@example.com"});
    // Both of Bo's addresses are recipients of one and the same message, so two students make two
    // messages and not three.
    EXPECT_EQ(got[1].rcptTo, QStringList({"bo@example.com", "pa@example.com"}));
    EXPECT_TRUE(got[1].data.contains("Subject: Tuesday news"));
    EXPECT_TRUE(got[1].data.contains("Recital on Friday."));
    EXPECT_EQ(school.readFile(bulk("E-MailTUEClasses-Subject-09-03-24.txt")), "Tuesday news\r\n");
    EXPECT_EQ(school.readFile(bulk("E-MailTUEClasses-Message-09-03-24.txt")), "Recital on Friday.\r\n");
}

// Whatever a name holds, every list file gives back each student's own line,
// and each message goes to that student's own address under that name.
TEST_F(MailMenus, NamesOfAnyFormReachTheirOwnAddresses) {
    // The server and the curl factory are locals of the test, so the context may use them only
    // until the test returns.
    test::TestSmtpServer server;
    platform::CurlMailFactory curl(platform::MailOptions{test::TestCaFile()});
    ctx.services.mail = &curl;
    test::UseTestServer(state, server.port());
    QList<StudentRecord> students;
    QList<EMailAddressRecord> addresses;
    QList<BulkRecipient> expected;
    const auto& kNameCases = test::kNameCases;
    // Numbers start at 11, clear of the five students already there, and code Q is held by none of
    // those five. The number links each student to the address and to the expected line.
    for (int i = 0; i < kNameCases.size(); ++i) {
        students << Student(11 + i, kNameCases[i].name, "Q   ", {});
        addresses << test::AddressRecord(11 + i, kNameCases[i].address);
        expected << BulkRecipient{QString::number(11 + i), kNameCases[i].address, QString(), kNameCases[i].name};
    }
    // The records are added behind the existing ones, so the first five students stay in the
    // school and turn up again in the run to all students.
    school.appendRecords<StudentRecord>(school.inYearStudio("STUDENTS.DAT"), students);
    school.appendRecords<EMailAddressRecord>(school.inData("StRD2.dat"), addresses);
    // The file has grown since the constructor opened it, so it is opened again and the student
    // numbers are loaded anew.
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    LoadStudentNumbers(state);

    // Who each message went to, and the name it went under.
    const auto checkReceived = [&](qsizetype from) {
        const auto got = server.received();
        // The server keeps the messages of both runs, so the second check starts at "from" and
        // expects that many more in total.
        ASSERT_EQ(got.size(), from + kNameCases.size());
        for (qsizetype i = 0; i < kNameCases.size(); ++i) {
            const test::NameCase& c = kNameCases[i];
            SCOPED_TRACE(c.what);
            const auto& m = got[from + i];
            // Order counts here: the message at place i must have gone to the address of case i.
            EXPECT_EQ(m.rcptTo, QStringList{c.address});
            // The To header carries the name on a single line, so a name with line breaks is
            // compared in the form OneLine gives it.
            EXPECT_EQ(test::ReceivedMailboxes(m.data, "To"),
                      (QList<test::Mailbox>{{platform::OneLine(c.name), c.address}}))
                << test::ReceivedHeader(m.data, "To").constData();
        }
    };

    auto& d = fakes.dialogs;
    // The boxes state 6 students as fixed text, so these expectations hold only while kNameCases
    // has six entries.
    d.expectInput("Brelvano E-Mail to WHAT CODE?", "Q")
        .expectInput("Brelvano E-Mail - Subject", "News")
        .expectMessage("Bulk E-Mail Message.", Answer::No)
        .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
        .expectMessage("Brelvano E-Mail - News", Answer::OK,
                       "Brelvano is about to send an E-Mail to 6 students with Code Q.")
        .expectMessage("Brelvano E-Mail", Answer::No)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 6 E-Mails")
        .expectMessage("Brelvano Ok . . .");
    main->runMenuItem("mnuEMailStudentsByCode");
    d.verifyAllUsed();
    // Reading the file back with the program's own reader checks that writing and reading agree
    // for every form of name.
    EXPECT_EQ(ReadBulkRecipients(bulk("EMailCodeQ-Address-09-03-24.txt")), expected);
    const QByteArray list = school.readFile(bulk("EMailAddressAllStudents.txt"));
    // Quotes within a name are doubled inside the quoted field, and in this working list the
    // student number stands without quotes.
    EXPECT_TRUE(list.contains("12,\"ann@school.test\",\"\",\"Abbott \"\"Jr\"\", Ann\"\r\n")) << list.constData();
    // The first three lines are Ann, Bo and Di, the students of the environment who have an
    // address and are not deleted, so the name cases start at index 3.
    EXPECT_EQ(ReadBulkRecipients(bulk("EMailAddressAllStudents.txt")).mid(3), expected);
    checkReceived(0);

    d.expectMessage("Brelvano E-Mail", Answer::No, "Would you like to see that list now?")
        .expectInput("Brelvano E-Mail - Subject", "News")
        .expectMessage("Brelvano E-Mail - Send an HTML Message?", Answer::No)
        .expectMessage("Bulk E-Mail Message.", Answer::No)
        .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
        .expectMessage("E-Mail All Students", Answer::Yes, "You have 9 E-Mails to send.")
        .expectInput("First E-Mail to Send", "4")
        .expectInput("Last E-Mail to Send", "9")
        .expectMessage("Brelvano E-Mail - News", Answer::OK, " Brelvano is about to send 6 E-Mails.")
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 6 E-Mails")
        .expectMessage("Brelvano Ok . . .");
    main->runMenuItem("mnuEMailAllStudents");
    d.verifyAllUsed();
    // The first run's messages are still on the server and are skipped.
    checkReceived(kNameCases.size());
}

// --- housekeeping ----------------------------------------------------------------------

TEST_F(MailMenus, DeletionsNeedLevelTwoAndLeaveOnlyTheMarker) {
    // The two deletions differ only in folder, marker file and wording, so both go through the
    // same steps.
    struct Case {
        const char* item;
        const char* folder;
        const char* marker;
        const char* title;
        const char* question;
    };
    const Case cases[] = {
        {"mnuDeleteBulkSentEMails", "Bulk E-Mail Sent", "AAbvwBulkEMailVerification.txt", "Delete Bulk E-Mails?",
         "Do you want to delete all of those 2024-25, Location 1, Bulk E-Mails?"},
        {"mnuDeleteIndividualSentEMails", "E-Mails Sent", "AAbvwEMailVerification.txt", "Delete Sent E-Mails?",
         "Do you want to delete all of those 2024-25, Location 1, individual E-Mails?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QString folder = school.inYearStudio(c.folder);
        // The folder gets more than plain mail files: a subfolder with a file of its own and an
        // extension in capitals, to show what the deletion takes and what it leaves.
        QDir().mkpath(folder + "/sub");
        school.writeFile(folder + "/EMailCodeA-Subject-09-03-24.txt", "News\r\n");
        school.writeFile(folder + "/OLD.TXT", "x");
        school.writeFile(folder + "/sub/inner.txt", "kept");
        school.writeFile(school.inYearStudio("outside.txt"), "kept");
        // A link to a file outside the folder. Neither the link nor the file it points to may be
        // deleted.
        QFile::link(school.inYearStudio("outside.txt"), folder + "/link.txt");

        // Level 1 is refused before the question is asked, and the files stay.
        state.access = AccessState{1, true};
        fakes.dialogs.expectMessage("Function Not Available", Answer::OK,
                                    "Sorry, Level 2 Access is required for this function.");
        main->runMenuItem(c.item);
        EXPECT_TRUE(QFile::exists(folder + "/OLD.TXT"));

        state.access = AccessState{2, true};
        fakes.dialogs.expectMessage(c.title, Answer::No, c.question);
        main->runMenuItem(c.item);
        EXPECT_TRUE(QFile::exists(folder + "/OLD.TXT"));

        fakes.dialogs.expectMessage(c.title, Answer::Yes).expectMessage("Brelvano Ok . . .");
        main->runMenuItem(c.item);
        fakes.dialogs.verifyAllUsed();
        // The last box is the closing "Ok", so the question is the one before it.
        const auto& asked = fakes.dialogs.shown().at(fakes.dialogs.shown().size() - 2);
        // The second button is preselected, so pressing Enter by habit does not choose the first.
        EXPECT_EQ(asked.defaultButton, 2);
        // The filter leaves out folders, and entries come sorted by name, so the marker stands
        // before the link.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden),
                  QStringList({QString::fromLatin1(c.marker), "link.txt"}));
        EXPECT_EQ(school.readFile(folder + "/" + c.marker), "\"Brelvano " + QByteArray(c.folder) + " folder\"\r\n");
        EXPECT_EQ(school.readFile(school.inYearStudio("outside.txt")), "kept");
        EXPECT_EQ(school.readFile(folder + "/sub/inner.txt"), "kept");
    }
}

// The size is shown in whole units of 1020 bytes: 1019 gives 0KB, 102000 gives 100KB and 103020
// gives 101KB. At 0 there is only an OK button, up to 100 the advice is to leave the file, and
// from 101 it suggests emptying it.
TEST_F(MailMenus, TheLogSizeDecidesTheAdviceAndTheButtons) {
    struct Case {
        qint64 bytes; // -1: no log yet
        const char* size;
        const char* advice;
        Buttons buttons;
        Answer answer;
        // The size afterwards. In the first case the log does not exist before and is there with 0
        // bytes afterwards; with OK or No an existing log keeps its size.
        qint64 after;
    };
    const Case cases[] = {
        {-1, "0KB.", "The file is empty.", Buttons::OK, Answer::OK, 0},
        {1019, "0KB.", "The file is empty.", Buttons::OK, Answer::OK, 1019},
        {102000, "100KB.", "That's Ok.  There's no reason to empty it, unless you want to.", Buttons::YesNo,
         Answer::Yes, 0},
        {103020, "101KB.", "That's probably big enough.  If you want to empty it, click Yes.", Buttons::YesNo,
         Answer::No, 103020},
    };
    const QString log = school.inYearStudio("imap.log");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Removes what the case before left, so that the -1 case really starts without a log.
        QFile::remove(log);
        if (c.bytes >= 0)
            school.writeFile(log, QByteArray(c.bytes, 'x'));
        state.access = AccessState{1, false}; // no level needed
        fakes.dialogs.expectMessage("Empty imap.log File?", c.answer,
                                    QStringLiteral("At the present time the size of that file is ") + c.size +
                                        "\r\n\r\n" + c.advice);
        if (c.answer == Answer::Yes)
            fakes.dialogs.expectMessage("Brelvano Ok . . .");
        main->runMenuItem("mnuEmptyImapLogFile");
        fakes.dialogs.verifyAllUsed();
        // After Yes a closing box follows the question, so the question is the second from the
        // end; otherwise it is the last.
        const auto& box = fakes.dialogs.shown().at(fakes.dialogs.shown().size() - (c.answer == Answer::Yes ? 2 : 1));
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.icon, platform::Icon::None);
        EXPECT_TRUE(box.text.startsWith("Brelvano keeps a Log File of all transactions with your E-Mail server."));
        ASSERT_TRUE(QFile::exists(log));
        EXPECT_EQ(QFileInfo(log).size(), c.after);
    }
}

// Checks the guide text word for word and the order of the two menus, so moving, adding or
// renaming an entry has to be matched here.
TEST_F(MailMenus, TheGuideAndTheMenuInItsOrder) {
    fakes.dialogs.expectMessage(
        "Brelvano E-Mail", Answer::OK,
        "To E-Mail One Student\r\n    Go to the student's SRD and click the E-Mail panel in the status bar.\r\n\r\n"
        "To E-Mail One Family\r\n    Go to the family's FRD and click the E-Mail panel in the status bar.\r\n\r\n"
        "To E-Mail Statements\r\n    Go to AR, then click Statements, then click by E-Mail.\r\n\r\n"
        "To E-Mail Account Ledgers\r\n    Go to the SRD or FRD and click Ledger, then E-Mail in the Menu Bar.");
    main->runMenuItem("mnuOtherEMailOperations");
    fakes.dialogs.verifyAllUsed();

    QStringList items;
    // Separators have no useful text, so each is noted as "-" to keep its place in the comparison.
    for (QAction* a : main->menu("mnuEMailOperations")->actions())
        items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items, (QStringList{"&All Students", " ^Help", "All Students with a Common &Code", " ^Help", "-",
                                  "All Students in &One Specified Class", " ^Help",
                                  "All Students in &Several Specified Classes", " ^Help", "-", "&Delete E-Mails", "-",
                                  "&Receive E-Mail", " ^ Help", "-", "O&ther E-Mail Operations"}));
    QStringList deletions;
    for (QAction* a : main->menu("mnuDeleteEMails")->actions())
        deletions << a->text();
    EXPECT_EQ(deletions, (QStringList{"Delete &Bulk Sent E-Mails", "Delete &Individual Sent E-Mails",
                                      "&Empty imap.log File"}));
}

// A key pressed in the client list closes it: the list is emptied, the label that goes with it is
// hidden and the picture comes back.
TEST_F(MailMenus, AKeyInTheCardClientListHidesIt) {
    // isVisible is true only when the parents are shown too, so the window must be on screen for
    // these checks.
    main->show();
    main->lst1->addItem("Client");
    main->lst1->show();
    main->lblClickHere->show();
    main->Image1->hide();
    QTest::keyClick(main->lst1, Qt::Key_A);
    EXPECT_FALSE(main->lst1->isVisible());
    EXPECT_EQ(main->lst1->count(), 0);
    EXPECT_FALSE(main->lblClickHere->isVisible());
    EXPECT_TRUE(main->Image1->isVisible());
}

// Both values count as no server set, and each leads to the box that points to the configuration
// and to no receiving window.
TEST_F(MailMenus, ReceivingNeedsAPopServer) {
    for (const char* server : {"", "0"}) {
        state.mail.PopServer = QString::fromLatin1(server);
        fakes.dialogs.expectMessage("Brelvano E-Mail Problem", Answer::OK,
                                    "You have not configured Brelvano to receive E-Mail.\r\n\r\nTo do so, go to "
                                    "Configuration, then click the E-Mail tab.");
        main->runMenuItem("mnuReceiveEMail");
        fakes.dialogs.verifyAllUsed();
    }
}
