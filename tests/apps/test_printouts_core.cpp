// The rows of the printouts both programs share (code lists, mail lists), the
// office's own (mail settings, expired cards) and the names-file program's.

#include "everyprintout.h"

#include "core/bulkmail.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/listprinting.h"
#include "core/windows/navigator.h"
#include "income/moneyschool.h"
#include "namesfile/contacts.h"
#include "namesfile/namescodes.h"
#include "namesfile/nameslabels.h"
#include "namesfile/nameslists.h"
#include "namesfile/namesenv.h"
#include "office/windows/frmConfigMain.h"
#include "office/windows/frmMainMenu.h"
#include "officewindows.h"
#include "receivables/statementsend.h"
#include "records/codedefinitions.h"
#include "support/mailrecords.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace bv::test {
namespace {

using platform::Answer;

// 54 code definitions as long as the codes file keeps them.
QStringList CodeLines() {
    // The list starts with the entry for all students, so CodeLines returns 55 lines: that one and
    // the 54 codes.
    QStringList lines{QStringLiteral("% ALL STUDENTS        ")};
    for (int i = 1; i <= 54; ++i)
        lines << QString(QChar(i <= 26 ? 'A' + i - 1 : 'a' + i - 27)) +
                     QStringLiteral(" Intermediate Jazz %1").arg(i, 2, 10, QChar('0'));
    return lines;
}

// The two texts come from both ends of the alphabet change: code 1 with a capital and code 28 with
// a small letter. No closing box is queued here, which is why the table row has no SaysDone.
void StudentCodeList(const AtFont& font) {
    SchoolEnv s;
    font.start(s);
    PrintStudentCodes(s.ctx, CodeLines());
    font.printed(s, {"A Intermediate Jazz 01", "b Intermediate Jazz 28"});
}

void EMailAddressList(const AtFont& font) {
    SchoolEnv s;
    font.start(s);
    // Boxes are answered from a queue, so the expected ones have to be in place before the print
    // call that raises them.
    font.printsThenDone(s.fakes.dialogs);
    PrintEMailAddressList(s.ctx, {"  Montgomery-Whitfield, Alexandra  (F) alexandra.montgomery@example.com, "
                                  "mother.of.alexandra@example.com"});
    font.printed(s, {"Montgomery-Whitfield", "mother.of.alexandra@example.com"});
}

struct MailSchool : SchoolEnv {
    MailSchool() { UseSchoolMailSettings(state); }
};

// Three recipients, the second one's message refused: the list of those sent
// and the list of those not sent.
void BulkMailLists(const AtFont& font) {
    MailSchool s;
    const QString folder = s.school.inYearStudio(QStringLiteral("Bulk E-Mail Sent"));
    QDir().mkpath(folder);
    QByteArray data;
    for (int i = 1; i <= 3; ++i)
        data += QStringLiteral("%1,\"s%1@example.com\",\"\",\"Montgomery-Whitfield, Alexandra %1\"\r\n")
                    .arg(i)
                    .toLatin1();
    s.school.writeFile(folder + "/EMailAddressAllStudents.txt", data);
    font.start(s);
    // One result for each recipient, in sending order. The 8 for the second is what brings up the
    // "Error 8" box and the count of 1 in the problem box below.
    s.fakes.mail.sendResults = {0, 8, 0};
    // The answers are queued in the order in which the run asks. Yes at "Printed List?" asks for
    // the list of those sent, and Yes at the problem box for the list of those not sent.
    s.fakes.dialogs.expectInput("Brelvano E-Mail - Subject", QStringLiteral("News"))
        .expectMessage("Brelvano E-Mail - Send an HTML Message?", Answer::No)
        .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
        .expectMessage("E-Mail All Students", Answer::No)
        .expectMessage("Brelvano E-Mail - News", Answer::OK)
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::Yes)
        .expectMessage("Brelvano E-MailError 8", Answer::OK)
        .expectMessage("Brelvano E-Mail", Answer::OK)
        .expectMessage("Brelvano E-Mail", Answer::Yes, "Brelvano had a problem sending 1 E-Mails.")
        .expectMessage("Brelvano Ok . . .");
    // The first hook supplies the message text without any window, and the second returns an empty
    // string whatever number it is given.
    BulkRunHooks hooks{[] { return QStringLiteral("Classes resume Monday."); },
                       [](int) { return QString(); }};
    SendBulkRun(s.ctx, AllStudentsRunSpec(s.state), hooks);
    // Recipient 3 was sent after the refusal of recipient 2, so this text also shows that the run
    // went on past the error.
    font.printed(s, {"Montgomery-Whitfield, Alexandra 3", "Montgomery-Whitfield, Alexandr",
                     "E-Mail Subject: News"});
}

// Six prepared statements, every second one refused.
void StatementMailLists(const AtFont& font) {
    MailSchool s;
    const QString folder = s.school.inYearStudio(QStringLiteral("Statements0903"));
    QDir().mkpath(folder);
    QByteArray lines;
    for (int i = 1; i <= 6; ++i) {
        const QString file = QStringLiteral("S%1Statement.txt").arg(i);
        lines += QStringLiteral("\"s%1@example.com\",\"%2\",\"Montgomery-Whitfield Family %1\"\r\n")
                     .arg(i)
                     .arg(file)
                     .toLatin1();
        s.school.writeFile(folder + "/" + file, "Statement\r\n");
    }
    s.school.writeFile(folder + "/AFileOfStatementsReady.txt", lines);
    font.start(s);
    // Statements 2, 4 and 6 get the 8. That makes three error boxes below and the "3 E-Mails" in
    // the problem box; a change here has to be carried through to both.
    s.fakes.mail.sendResults = {0, 8, 0, 8, 0, 8};
    s.fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::Yes)
        .expectMessage("Brelvano E-Mail Statements", Answer::OK)
        .expectMessage("Brelvano E-MailError 8", Answer::OK)
        .expectMessage("Brelvano E-MailError 8", Answer::OK)
        .expectMessage("Brelvano E-MailError 8", Answer::OK)
        .expectMessage("Brelvano E-Mail", Answer::OK, "finished")
        .expectMessage("Brelvano E-Mail", Answer::Yes, "Brelvano had a problem sending 3 E-Mails.")
        .expectMessage("Brelvano Ok . . .");
    // The 6 has to agree with the number of statements written above.
    SendReadyStatements(s.ctx, {folder, 6, QStringLiteral("Your Statement"),
                                QStringLiteral("Thank you."), 0});
    // S5Statement.txt belongs to a statement that was sent, since the refused ones have even
    // numbers. "Statements0903" is the name of the folder they came from.
    font.printed(s, {"S5Statement.txt", "Montgomery-Whitfield Fam", "Statements0903"});
}

// The main window with every window registered, on a school whose year is no
// practice year.
struct OfficeWindow {
    SchoolFixture school{QStringLiteral("2024-25")};
    FakeServices fakes;
    ProgramState state;
    // Members are built in the order they are declared, and nav and ctx take the addresses of
    // state and fakes. They must stay below those two.
    Navigator nav{state};
    AppContext ctx{state, fakes.services(), &nav};
    // Declared last, so it is destroyed first, while the context it was built on still exists. It
    // stays empty until the constructor has written the files.
    std::unique_ptr<frmMainMenu> main;

    explicit OfficeWindow(const AtFont& font) {
        school.applyTo(state);
        state.access = AccessState{2, true};
        // The student's number 57 is the link to the card record below, which carries the same
        // number and the expiry 08/24.
        StudentRecord jo = makeStudent(57, "Montgomery-Whitfield, Alexandra");
        jo.Flags = "1000";
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"), QList<StudentRecord>{jo});
        school.appendRecords(school.inYearStudio("2811.dat"),
                             QList<CreditCardOnFile>{
                                 cardOnFile("S", 57, "4111111111111111", "08/24", "Card Holder")});
        // The files are opened after the student has been appended, so that the opened state
        // includes the record.
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
        font.start(ctx, school, fakes.printing);
        // The registration takes the main window by reference, so the window has to exist first.
        // The menu states are worked out last, with the files open and the windows registered.
        main = std::make_unique<frmMainMenu>(ctx);
        RegisterOfficeWindows(ctx, *main, {});
        main->updateMenuStates();
    }
    // The body runs before any member is destroyed. The settings window is unloaded while nav and
    // ctx are alive, and sending the deferred deletions at once keeps windows given to deleteLater
    // from outliving the context they use.
    ~OfficeWindow() {
        nav.unload(QStringLiteral("frmConfigMain"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void ExpiredCardsList(const AtFont& font) {
    OfficeWindow o(font);
    o.fakes.dialogs.expectMessage("Check Expiration Dates", Answer::Yes)
        .expectMessage("Expired Cards - Report", Answer::Yes);
    font.printsThenDone(o.fakes.dialogs);
    // The printout is reached through the menu item, so the two questions above and the closing
    // box are all raised inside this call.
    o.main->runMenuItem("mnuCheckExpirationDates");
    // The name was given with 31 characters, and the text looked for stops after 30.
    font.printed(o.fakes, {"Montgomery-Whitfield, Alexandr"});
}

void MailSettings(const AtFont& font) {
    OfficeWindow o(font);
    // This window is made directly on the context and not through the navigator. Being declared
    // after o, it is destroyed before the context goes.
    frmConfigMain w(o.ctx);
    w.Form_Load();
    // The three long texts are set after Form_Load, so nothing that loading puts into the boxes
    // can replace them.
    w.txtEMailAddress->setText("office.of.the.registrar@brelvano-school-of-dance.example");
    w.txtEMailSMTPServer->setText("smtp.outgoing-mail.brelvano-school-of-dance.example");
    w.txtReplyTo->setText("replies.to.the.registrar@brelvano-school-of-dance.example");
    o.fakes.dialogs.expectMessage("Print E-Mail Configuration Settings", Answer::Yes)
        .expectMessage("Print E-Mail Configuration Settings", Answer::OK);
    font.printsThenDone(o.fakes.dialogs);
    w.cmdEMailPrint->click();
    font.printed(o.fakes, {"office.of.the.registrar", "brelvano-school-of-dance.example",
                           "Pause Time Between Connections:"});
}

// --- the names-file program -----------------------------------------------------

NonStudRecord Contact(int number, const char* name, const char* codes) {
    // The base record gets its number and name first; the other fields are the same for all
    // contacts, so the rows differ by number, name and codes alone.
    NonStudRecord r = contact(number, QString::fromLatin1(name));
    r.Codes = QString::fromLatin1(codes);
    r.Guardian = "Alexandra Montgomery-Whitfield";
    r.Address = "12345 Northwest Evergreen Blvd";
    r.EMail = "alexandra.montgomery@example.com";
    return r;
}

struct ContactsEnv : NamesEnv {
    // The contacts must be on file before the name list is filled and put in order. With the codes
    // AB, B and A, code A is held by contacts 10 and 12 and code B by 10 and 11.
    explicit ContactsEnv(const AtFont& font) {
        writeContacts({Contact(10, "Montgomery-Whitfield, Alexandra", "AB"),
                       Contact(11, "Baker-Smith, Jo", "B"), Contact(12, "Cole, Ann", "A")});
        FillNameList(nc);
        BuildNameOrder(nc);
        font.start(*this);
    }
};

void NamesMasterList(const AtFont& font, int list) {
    ContactsEnv e(font);
    // The title is passed through the print state, not as an argument, so it must be set before
    // the call.
    e.state.print.ReportTitle = "Kellory - Master List";
    // This program closes with a box titled "BVW Ok . . .", so the title is given explicitly,
    // together with the count of one document that comes before it.
    font.printsThenDone(e.fakes.dialogs, 1, "BVW Ok . . .");
    PrintMasterList(e.nc, list, nullptr);
    // The name is cut after "Al" so that one text serves all three lists the table asks for.
    font.printed(e, {"Montgomery-Whitfield, Al"});
}

void NamesEMailList(const AtFont& font) {
    ContactsEnv e(font);
    font.printsThenDone(e.fakes.dialogs, 1, "BVW Ok . . .");
    PrintEMailList(e.nc, EMailDisplayLines(*ReadContacts(e.nc, false)));
    font.printed(e, {"alexandra.montgomery@example.com"});
}

void NamesDeletedList(const AtFont& font) {
    ContactsEnv e(font);
    // The file holds one quoted line. The text looked for is the line without its quotes.
    e.school.writeFile(e.school.inData("NonStud/XNonStud.DAT"),
                       "\"Montgomery-Whitfield, Alexandra - Sep 01 2024\"\r\n");
    PrintDeletedList(e.nc);
    font.printed(e, {"Montgomery-Whitfield, Alexandra - Sep 01 2024"});
}

void NamesLabels(const AtFont& font, LabelKind kind) {
    ContactsEnv e(font);
    e.fakes.dialogs.expectMessage("Label Addressed To Guardian . . . ?", Answer::Yes);
    font.printsThenDone(e.fakes.dialogs, 1, "BVW Ok . . .");
    // The result is compared with font.prints() and not with true, so the expectation follows the
    // font the row is run at.
    EXPECT_EQ(PrintContactLabels(e.nc, kind, QString()), font.prints());
    font.printed(e, {"Alexandra Montgomery-Whitfield", "Evergreen Blvd"});
}

// The same lines as in StudentCodeList go through the other program's printout, which first asks
// to confirm the font.
void NamesCodeList(const AtFont& font) {
    ContactsEnv e(font);
    e.fakes.dialogs.expectMessage("Confirm Previous Font/Font Size", Answer::Yes);
    PrintNamesCodes(e.nc, CodeLines());
    font.printed(e, {"A Intermediate Jazz 01", "b Intermediate Jazz 28"});
}

} // namespace

namespace {
// SaysDone marks the rows whose function queues its closing box through printsThenDone, and the
// two must be kept in step. The lambdas fix the extra argument, the list number or label kind, so
// that each row is called with the font alone.
const Printout kCore[] = {
    {"StudentCodeList", StudentCodeList},
    {"EMailAddressList", EMailAddressList, SaysDone},
    {"BulkMailLists", BulkMailLists},
    {"StatementMailLists", StatementMailLists},
    {"ExpiredCardsList", ExpiredCardsList, SaysDone},
    {"MailSettings", MailSettings, SaysDone},
    {"NamesMasterListOne", [](const AtFont& f) { NamesMasterList(f, 1); }, SaysDone},
    {"NamesMasterListTwo", [](const AtFont& f) { NamesMasterList(f, 2); }, SaysDone},
    {"NamesMasterListThree", [](const AtFont& f) { NamesMasterList(f, 3); }, SaysDone},
    {"NamesEMailList", NamesEMailList, SaysDone},
    {"NamesDeletedList", NamesDeletedList},
    {"NamesLabelsContinuous", [](const AtFont& f) { NamesLabels(f, LabelKind::Continuous); },
     SaysDone},
    {"NamesLabelsOneByFour", [](const AtFont& f) { NamesLabels(f, LabelKind::OneByFour); },
     SaysDone},
    {"NamesLabelsThreeAcross",
     [](const AtFont& f) { NamesLabels(f, LabelKind::OneByTwoFiveEighths); }, SaysDone},
    {"NamesCodeList", NamesCodeList},
};
BV_PRINTOUT_TABLE(Shared, kCore);
} // namespace

} // namespace bv::test
