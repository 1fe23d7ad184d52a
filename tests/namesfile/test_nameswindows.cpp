#include "core/access.h"
#include "core/files/filesync.h"
#include "core/printsupport.h"
#include "core/windows/dialogwindows.h"
#include "core/windows/frmFonts.h"
#include "core/windows/frmHelp.h"
#include "core/windows/frmPassWord.h"
#include "namesenv.h"
#include "namesfile/contacts.h"
#include "namesfile/namescodes.h"
#include "namesfile/windows/frmCode.h"
#include "namesfile/windows/frmLabels.h"
#include "namesfile/windows/frmLists.h"
#include "namesfile/windows/frmMainMenu.h"
#include "namesfile/windows/frmSRD.h"
#include "support/accessletters.h"
#include "support/definitionkeys.h"
#include "support/typing.h"
#include <QDir>
#include <QFileInfo>

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace bv;
using bv::platform::Answer;
using bv::test::contact;
using bv::test::NamesEnv;

namespace {

// A names file with two people whose ages are out of date, and the passwords
// "abcd" (level 1) and "{wxy" (level 2).
struct LoginEnv : NamesEnv {
    LoginEnv() {
        PasswordFile p;
        p.Level1 = PasswordFile::scramble("abcd");
        p.Level2 = PasswordFile::scramble("{wxy");
        school.writeFile(school.inData("ZQR.DAT"), p.encode());
        NonStudRecord r = contact(1, "Avery, Jo", QDate(1980, 9, 3));
        r.Age = "1";
        writeContacts({r});
        OpenNamesFile(nc);
    }
    QByteArray age() const { return school.readFile(namesFile()).mid(165, 2); }
};

} // namespace

// Each row types its entries in order; the boxes of the row come in order too.
TEST(NamesLogin, Table) {
    struct Case {
        const char* what;
        QStringList entries;
        QStringList boxes; // titles
        Flow flow;
        int level;
        bool agesDone;
    };
    const QList<Case> cases{
        {"level 1", {"abcd"}, {}, Flow::Continue, 1, false},
        {"level 2", {"{wxy"}, {}, Flow::Continue, 2, true},
        {"level 2 of five characters", {"{wxyz"}, {}, Flow::Continue, 2, true},
        {"three characters, then level 1", {"abc", "abcd"}, {"PassWord - Second Attempt"},
         Flow::Continue, 1, false},
        {"a capital at once, then level 1", {"aB", "abcd"}, {"PassWord - Second Attempt"},
         Flow::Continue, 1, false},
        {"no password change", {"{abcd"}, {}, Flow::EndProgram, 0, false},
        {"second failure", {"abce", "zzzz"},
         {"PassWord - Second Attempt", "BVW Data Entry Problem"}, Flow::EndProgram, 0, false},
    };
    for (const Case& c : cases) {
        LoginEnv e;
        for (const QString& title : c.boxes)
            e.fakes.dialogs.expectMessage(title, Answer::OK,
                                          title.startsWith("BVW")
                                              ? "Second PassWord attempt failed!"
                                              : "Please, try again.");
        QLabel picture;
        picture.hide();
        e.fakes.dialogs.setModalHandler([&](QWidget* w) {
            auto* login = static_cast<frmPassWord*>(w);
            EXPECT_EQ(login->windowTitle(), "Brelvano PassWord");
            for (const QString& entry : c.entries) {
                if (login->outcome() != frmPassWord::Outcome::Waiting)
                    break;
                QTest::keyClicks(login->txtEntry, entry);
                if (login->outcome() == frmPassWord::Outcome::Waiting &&
                    !login->txtEntry->text().isEmpty())
                    QTest::keyClick(login->txtEntry, Qt::Key_Return);
            }
            return login->result();
        });
        const Flow flow = ShowLogin(e.ctx, &picture, nullptr, [&] { RefreshAges(e.nc); });

        EXPECT_EQ(flow, c.flow) << c.what;
        EXPECT_EQ(e.state.access.AccessLevel, c.level) << c.what;
        EXPECT_FALSE(e.state.access.CardEftAccess) << c.what;
        EXPECT_EQ(e.age(), c.agesDone ? QByteArray("44") : QByteArray("1 ")) << c.what;
        EXPECT_EQ(picture.isVisible(), c.level == 2) << c.what;
        // The names-file program never writes the password file.
        PasswordFile p;
        p.Level1 = PasswordFile::scramble("abcd");
        p.Level2 = PasswordFile::scramble("{wxy");
        EXPECT_EQ(e.school.readFile(e.school.inData("ZQR.DAT")), p.encode()) << c.what;
        if (c.level > 0) {
            EXPECT_EQ(e.fakes.clock.waits(), QList<int>{1700}) << c.what;
        }
        e.fakes.dialogs.verifyAllUsed();
    }
}

// A password file of no bytes holds no password, as a missing one: no box
// calls it damaged, and an entry that would set a password ends the program
// as it does on a first run; the file is left as it was.
TEST(NamesLogin, AnEmptyPasswordFileIsReadAsAMissingOne) {
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        LoginEnv e;
        const QString zqr = e.school.inData("ZQR.DAT");
        QFile::remove(zqr);
        if (empty)
            e.school.writeFile(zqr, QByteArray());
        e.fakes.dialogs.setModalHandler([&](QWidget* w) {
            auto* login = static_cast<frmPassWord*>(w);
            bv::test::TypeInto(login->txtEntry, "{abcd");
            bv::test::KeyAsX(login->txtEntry, Qt::Key_Return);
            return login->result();
        });
        QLabel picture;
        EXPECT_EQ(ShowLogin(e.ctx, &picture, nullptr), Flow::EndProgram);
        EXPECT_TRUE(e.fakes.dialogs.shown().empty());
        EXPECT_EQ(QFileInfo::exists(zqr), empty);
        if (empty) {
            EXPECT_EQ(QFileInfo(zqr).size(), 0);
        }
    }
}

// The names file reads the password file as the office does: a file of 8
// bytes holds level 1 only and one of zeros no password (as a missing one);
// a record cut short, bytes past the eighth record or a value no password
// letter gives is damaged, said in one box, and only a level still whole in it
// logs in. The names file writes nothing either way.
TEST(NamesLogin, APasswordFileIsReadByItsRecordsAsTheOfficeReadsIt) {
    PasswordFile both;
    both.Level1 = PasswordFile::scramble("abcd");
    both.Level2 = PasswordFile::scramble("{wxy");
    const QByteArray intact = both.encode();
    QByteArray noLetter = intact.left(8);
    noLetter[4] = char(0x7f); // the third character of level 1 is no password letter
    const QString damaged = "Password File Problem";
    const QString second = "PassWord - Second Attempt";
    const QString ends = "BVW Data Entry Problem";
    struct Case {
        const char* what;
        QByteArray bytes;
        QString entry; // then "abcd", when the program is still waiting
        QStringList boxes;
        Flow flow;
        int level;
    };
    const QList<Case> cases{
        {"8 bytes: level 1", intact.left(8), "abcd", {}, Flow::Continue, 1},
        // No level 2: its password is an entry that sets one, which ends the program here.
        {"8 bytes: no level 2", intact.left(8), "{wxy", {}, Flow::EndProgram, 0},
        // As on a first run: an entry that would set a password ends the program.
        {"16 zero bytes", QByteArray(16, '\0'), "{wxy", {}, Flow::EndProgram, 0},
        {"7 bytes", intact.left(7), "zzzz", {damaged, second, ends}, Flow::EndProgram, 0},
        {"9 bytes", intact.left(9), "zzzz", {damaged, second}, Flow::Continue, 1},
        {"17 bytes", intact + QByteArray(1, '\0'), "{wxy", {damaged}, Flow::Continue, 2},
        {"no password letter", noLetter, "zzzz", {damaged, second, ends}, Flow::EndProgram, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoginEnv e;
        const QString zqr = e.school.inData("ZQR.DAT");
        e.school.writeFile(zqr, c.bytes);
        for (const QString& title : c.boxes)
            e.fakes.dialogs.expectMessage(title);
        e.fakes.dialogs.setModalHandler([&](QWidget* w) {
            auto* login = static_cast<frmPassWord*>(w);
            for (const QString& entry : {c.entry, QStringLiteral("abcd")}) {
                if (login->outcome() != frmPassWord::Outcome::Waiting)
                    break;
                bv::test::TypeInto(login->txtEntry, entry);
                bv::test::KeyAsX(login->txtEntry, Qt::Key_Return);
            }
            return login->result();
        });
        QLabel picture;
        EXPECT_EQ(ShowLogin(e.ctx, &picture, nullptr), c.flow);
        EXPECT_EQ(e.state.access.AccessLevel, c.level);
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(e.school.readFile(zqr), c.bytes);
    }
}

// A password the office program set from a longer entry logs in here as it
// was typed: both programs compare the first four letters with what is stored.
TEST(NamesLogin, APasswordSetFromALongerEntryLogsInAsTyped) {
    LoginEnv e;
    PasswordFile p;
    ASSERT_TRUE(checkLogin(p, "|ballet", 0).passwordSet);
    ASSERT_TRUE(savePasswordFile(e.state.folders.DataRoot, p));
    const QByteArray stored = e.school.readFile(e.school.inData("ZQR.DAT"));
    e.fakes.dialogs.setModalHandler([&](QWidget* w) {
        auto* login = static_cast<frmPassWord*>(w);
        QTest::keyClicks(login->txtEntry, "ballet");
        QTest::keyClick(login->txtEntry, Qt::Key_Return);
        return login->result();
    });
    QLabel picture;
    EXPECT_EQ(ShowLogin(e.ctx, &picture, nullptr), Flow::Continue);
    EXPECT_EQ(e.state.access.AccessLevel, 2);
    EXPECT_EQ(e.school.readFile(e.school.inData("ZQR.DAT")), stored);
    e.fakes.dialogs.verifyAllUsed();
}

namespace {

struct CodesEnv : NamesEnv {
    std::unique_ptr<names::frmCode> codes;
    CodesEnv() {
        state.config.SchoolName = "Kellory Dance";
        state.config.LocationNames = QStringList{"Studio 1"};
        state.folders.CurrentYear = "0000-00";
        state.print.PrinterFonts = fakes.printing.fontNames();
        state.print.DefaultFontName = "Courier New";
        state.print.DefaultFontSize = 12;
        codes = std::make_unique<names::frmCode>(nc);
    }
    QString codesFile() const { return school.inData("NonStud/CODES.DAT"); }
};

QByteArray quoted(const QString& value) {
    return "\"" + value.toLatin1() + "\"\r\n";
}

} // namespace

TEST(NamesCodesWindow, DefineByDoubleClickAndCancel) {
    CodesEnv e;
    ASSERT_EQ(e.codes->windowTitle(), "Codes for Kellory");
    ASSERT_EQ(e.codes->lstCodes->count(), 54);
    e.fakes.dialogs.expectInput("Define A Code", QString("Teachers"),
                                "Enter your Code Definition below.  You are limited to 20 "
                                "Characters.");
    e.fakes.dialogs.expectInput("Define A Code", std::nullopt);

    auto* list = e.codes->lstCodes;
    list->setCurrentRow(2);
    emit list->itemDoubleClicked(list->item(2));
    const QByteArray afterDefine = e.school.readFile(e.codesFile());
    list->setCurrentRow(2);
    e.codes->cmdDefine_Click(); // Cancel

    QByteArray expected = quoted("% ALL RECORDS         ");
    for (int i = 1; i <= 53; ++i)
        expected += quoted(i == 2 ? QString("' Teachers").leftJustified(22)
                                  : QString(QChar(37 + i)).leftJustified(22));
    expected += quoted("");
    EXPECT_EQ(afterDefine, expected);
    EXPECT_EQ(e.school.readFile(e.codesFile()), expected);
    EXPECT_EQ(list->item(2)->text(), QString("' Teachers").leftJustified(22));

    // The header line can not be defined.
    list->setCurrentRow(0);
    e.codes->cmdDefine_Click();
    EXPECT_EQ(e.fakes.dialogs.beeps(), 1);
}

// The names file's CODES.DAT on a disk that fails the sync of the new file:
// the old one stays byte for byte and the box names it and the reason.
TEST(NamesCodesWindow, AFailedSyncKeepsTheOldFileAndSaysSo) {
    CodesEnv e;
    const QByteArray before = e.school.readFile(e.codesFile());
    ASSERT_FALSE(before.isEmpty());
    e.fakes.dialogs.expectInput("Define A Code", QString("Teachers"))
        .expectMessage("Data File Problem", platform::Answer::OK,
                       QDir::toNativeSeparators(e.codesFile()) + "\r\n\r\n(Input/output error)");
    auto* list = e.codes->lstCodes;
    list->setCurrentRow(2);
    {
        SyncsFail failing;
        emit list->itemDoubleClicked(list->item(2));
    }
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(e.school.readFile(e.codesFile()), before);
    EXPECT_EQ(list->item(2)->text(), QString("'").leftJustified(22));
}

// The names file's codes as the office's: the definition box opens holding
// the code's definition, selected, and Enter keeps it (CODES.DAT as it was);
// typing replaces it, an emptied box clears it, Esc changes nothing.
TEST(NamesCodesWindow, TheDefinitionBoxOpensHoldingTheDefinition) {
    const auto file = [](const QString& line1) {
        QByteArray out = quoted("% ALL RECORDS         ") + quoted(line1);
        for (int i = 2; i <= 53; ++i)
            out += quoted(QString(QChar(37 + i)).leftJustified(22));
        return out + quoted("");
    };
    for (const test::DefinitionKeys& c : test::DefinitionKeyCases()) {
        SCOPED_TRACE(c.name);
        NamesEnv e;
        installDialogWindows(e.ctx);
        const QString path = e.school.inData("NonStud/CODES.DAT");
        e.school.writeFile(path, file(test::AdvancedBalletLine));
        test::OpenedInputBox opened;
        e.fakes.dialogs.setInputHook([&](const platform::InputSpec& spec, std::optional<QString>) {
            return test::KeysInQtInputBox(e.fakes.dialogs, spec, c.keys, &opened);
        });
        names::frmCode codes(e.nc);
        codes.show();
        codes.lstCodes->setFocus();
        codes.lstCodes->setCurrentRow(1);
        e.fakes.dialogs.expectInput("Define A Code", QString());
        test::KeyAsX(codes.lstCodes, Qt::Key_Return);
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(opened.text, "Advanced Ballet Tues");
        EXPECT_EQ(opened.selected, "Advanced Ballet Tues");
        EXPECT_EQ(codes.lstCodes->item(1)->text(), c.line);
        EXPECT_EQ(e.school.readFile(path), file(c.line));
    }
}

// As in the office: the definition box takes no more than the file keeps,
// and a paste past it is refused with the office's box, titled for this program.
TEST(NamesCodesWindow, TheDefinitionBoxTakesNoMoreThanTheFileKeeps) {
    NamesEnv e;
    installDialogWindows(e.ctx);
    test::DefinitionPastedPastItsField pasted(e.fakes.dialogs, e.fakes.clipboard, "BVW");
    names::frmCode codes(e.nc);
    codes.lstCodes->setCurrentRow(38);
    codes.cmdDefine_Click();
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(pasted.maxLength, 20);
    EXPECT_EQ(pasted.shown, "Thirty-five characte");
    EXPECT_EQ(codes.lstCodes->item(38)->text(), "K Thirty-five characte");
    const QByteArray file = e.school.readFile(e.school.inData("NonStud/CODES.DAT"));
    EXPECT_TRUE(file.contains("\r\n\"K Thirty-five characte\"\r\n")) << file.toStdString();
}

// As in the office: a definition refused for a double quote goes back to the
// box with what was typed, and the definition put right there is stored.
TEST(NamesCodesWindow, ADefinitionRefusedForAQuoteGoesBackToTheBox) {
    NamesEnv e;
    installDialogWindows(e.ctx);
    std::vector<test::OpenedInputBox> opened;
    test::TypeAQuoteThenPutItRight(e.fakes.dialogs, "BVW", opened);
    names::frmCode codes(e.nc);
    codes.show();
    codes.lstCodes->setFocus();
    codes.lstCodes->setCurrentRow(5);
    test::KeyAsX(codes.lstCodes, Qt::Key_Return);
    e.fakes.dialogs.verifyAllUsed();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].text, "Say \"hi\"");
    EXPECT_EQ(codes.lstCodes->item(5)->text(), QString("* Say hi").leftJustified(22));
    const QByteArray file = e.school.readFile(e.school.inData("NonStud/CODES.DAT"));
    EXPECT_TRUE(file.contains("\r\n\"* Say hi              \"\r\n")) << file.toStdString();
}

TEST(NamesCodesWindow, PrintCodesRecorded) {
    for (int horizontal : {-6, -5}) {
        CodesEnv e;
        PrintFontRecord remembered;
        remembered.PrintJobId = 34;
        remembered.FontName = "Courier New";
        remembered.FontSize = 10;
        remembered.HorizontalAdjust = int16_t(horizontal);
        e.school.appendRecords(e.school.inData("LastFont.Dat"), QList<PrintFontRecord>{remembered});
        e.fakes.dialogs.expectMessage("Confirm Previous Font/Font Size", Answer::Yes,
                                      "Suggest: Courier New  or  Courier; 12 point.\r\n\r\nThe last "
                                      "time you printed this operation\r\nyou used the following "
                                      "font & fontsize:\r\n\r\n      Courier New");

        e.codes->cmdPrint->click();

        ASSERT_EQ(e.fakes.printing.documents().size(), 1u);
        const auto& doc = e.fakes.printing.lastDocument();
        ASSERT_TRUE(doc.ended());
        const auto texts = doc.items(test::RecordingCanvas::Kind::Text);
        std::vector<test::RecordingCanvas::Item> printed;
        for (const auto& t : texts)
            if (!t.text.isEmpty())
                printed.push_back(t);
        ASSERT_EQ(printed.size(), 2u + 27u + 1u);
        // Headings centred by characters in 80: (80 - 18) / 2 + 1 = 32 and
        // (80 - 21) / 2 + 1 = 30.5, which goes to 30.
        const double heading = 12 * 12; // a character of 12 points
        EXPECT_EQ(printed[0].text, "Studio 1 * 0000-00");
        EXPECT_EQ(printed[0].x, 31 * heading);
        EXPECT_TRUE(printed[0].bold);
        EXPECT_EQ(printed[1].text, "* * Student Codes * *");
        EXPECT_EQ(printed[1].x, 29 * heading);
        for (int i = 0; i < 27; ++i) {
            const auto& line = printed[std::size_t(2 + i)];
            EXPECT_EQ(line.x, 14 * 10 * 12) << i;
            EXPECT_EQ(line.fontSize, 10);
            EXPECT_EQ(line.text, QString(QChar(38 + i)).leftJustified(22) + QString(10, ' ') +
                                     (i < 26 ? QString(QChar(65 + i)).leftJustified(22) : ""))
                << i;
        }
        const auto& footer = printed.back();
        EXPECT_TRUE(footer.text.startsWith("Kellory Dance, Tuesday, September 3, 2024, 10:00:00 AM"))
            << footer.text.toStdString();
        EXPECT_EQ(footer.fontName, "Arial");
        EXPECT_EQ(footer.x, horizontal == -6 ? 0 : 4 * 9 * 12);
        // Nothing asked about copies.
        EXPECT_EQ(e.fakes.dialogs.shownTitles(), QStringList{"Confirm Previous Font/Font Size"});
    }
}

TEST(NamesCodesWindow, PrintCodesToPdf) {
    CodesEnv e;
    e.fakes.printing.setHasPrinter(false);
    e.fakes.printing.setRealPdf(true);
    PrintFontRecord remembered;
    remembered.PrintJobId = 34;
    remembered.FontName = "Courier New";
    remembered.FontSize = 10;
    e.school.appendRecords(e.school.inData("LastFont.Dat"), QList<PrintFontRecord>{remembered});
    QTemporaryDir out;
    const QString pdf = out.filePath("codes.pdf");
    e.fakes.dialogs.expectMessage("Confirm Previous Font/Font Size", Answer::Yes)
        .expectMessage("Printer Error", Answer::Yes, "BVW can not find a printer")
        .expectSaveFile("Save Printout As", pdf);

    e.codes->cmdPrint_Click();

    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    qsizetype at = 0;
    for (const QString& part : {QString("Studio 1 * 0000-00"), QString("* * Student Codes * *"),
                                QString("&"), QString("A"), QString("@"),
                                QString("Kellory Dance, Tuesday, September 3, 2024")}) {
        const qsizetype found = text.indexOf(part, at);
        ASSERT_GE(found, 0) << part.toStdString() << " in\n" << text.toStdString();
        at = found + part.size();
    }
}

TEST(NamesMainWindow, CaptionsButtonsAndBoxes) {
    NamesEnv e;
    e.writeContacts({contact(1, "Avery, Jo")});
    ASSERT_EQ(StartNamesFile(e.nc), Flow::Continue);
    names::frmMainMenu main(e.nc);
    int helps = 0;
    e.ctx.helpWindow = [&] {
        ++helps;
        EXPECT_EQ(e.state.help.HelpFirstLine, 30);
        EXPECT_EQ(e.state.help.HelpLastLine, 50);
        EXPECT_EQ(e.state.help.HelpTitle, "Main Window");
    };
    QFile::remove(e.school.inData("ZQR.DAT")); // a first run: no password yet
    e.fakes.dialogs.setModalHandler([](QWidget* w) {
        static_cast<frmPassWord*>(w)->Command1_Click();
        return 0;
    });
    EXPECT_EQ(main.Form_Load(), Flow::EndProgram);

    EXPECT_EQ(main.windowTitle(), "Brelvano for Windows - Kellory");
    EXPECT_EQ(main.lblTN->text(), "Practice School of Dance\nStudio 1 - 0000-00");
    EXPECT_EQ(main.Label1->text(), "Tuesday, September 3, 2024");
    EXPECT_EQ(main.lblTime->text(), "10:00a");
    EXPECT_EQ(main.Timer1->interval(), 30000);
    EXPECT_EQ(e.names.StartDateText, "09-03-24");
    EXPECT_FALSE(main.Image1->isVisible());
    EXPECT_TRUE(main.cmdMenu[2]->isEnabled());
    EXPECT_TRUE(main.cmdMenu[10]->isEnabled());
    EXPECT_TRUE(main.cmdMenu[15]->isEnabled());
    EXPECT_TRUE(main.cmdMenu[0]->isEnabled());
    EXPECT_EQ(main.menuAction("mnuHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(main.menuAction("mnuRefresh")->shortcut(), QKeySequence("Shift+F5"));

    main.menuAction("mnuHelp")->trigger();
    EXPECT_EQ(helps, 1);

    e.fakes.dialogs.expectMessage("About Brelvano")
        .expectMessage("Address Defaults")
        .expectMessage("Exit \"Kellory\"", Answer::Cancel)
        .expectMessage("Exit \"Kellory\"", Answer::OK);
    main.menuAction("mnuAbout")->trigger();
    main.menuAction("mnuConfig")->trigger();
    int ends = 0;
    QObject::connect(&main, &names::frmMainMenu::programEnd, [&] { ++ends; });
    main.cmdMenu[1]->click();
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(main.isVisible());
    main.close();
    EXPECT_EQ(ends, 1);

    // "&Codes" opens the codes window over a disabled main window; Esc comes back.
    names::frmMainMenu again(e.nc);
    again.show();
    again.cmdMenu[0]->click();
    EXPECT_FALSE(again.isEnabled());
    auto* codes = again.findChild<names::frmCode*>();
    ASSERT_NE(codes, nullptr);
    EXPECT_TRUE(codes->isVisible());
    codes->cmdEsc->click();
    EXPECT_TRUE(again.isEnabled());
}

// The font window and the help window speak as the names-file program.
TEST(NamesSmallWindows, FontWindowAndHelp) {
    NamesEnv e;
    e.state.print.PrinterFonts = e.fakes.printing.fontNames();
    e.fakes.dialogs.expectMessage("BVW Print Format Problem", Answer::OK,
                                  " You must select a valid Font Name for your printer.\r\n\r\n"
                                  "The Font Size must be between 6 and 14.\r\n\r\nYou make a "
                                  "selection by clicking the appropriate font\r\nand font size in "
                                  "each list box.  When you do, it will become\r\nhighlighted "
                                  "(white on dark blue).");
    QStringList topics;
    e.fakes.dialogs.setModalHandler([&](QWidget* w) {
        auto* help = qobject_cast<frmHelp*>(w);
        EXPECT_NE(help, nullptr);
        if (help) {
            EXPECT_EQ(help->windowTitle(), "\"Kellory\" Help, Version 8");
            topics << help->lstHelp->item(1)->text();
        }
        return 0;
    });
    QStringList lines(1044, QString());
    lines[990] = "Choosing the font of a printout.";
    e.school.writeFile(e.school.inData("NonStud/NonHelp8.txt"), JoinTextLines(lines));

    frmFonts fonts(e.ctx);
    fonts.cboSize->setCurrentText(QString());
    fonts.cmdOk_Click();
    fonts.cmdHelp_Click();

    EXPECT_EQ(topics, QStringList{"Choosing the font of a printout."});
    EXPECT_EQ(e.state.help.HelpFirstLine, 991);
    EXPECT_EQ(e.state.help.HelpLastLine, 1022);
}

namespace {
// The names file's windows with controls of their own, built on a started names file.
std::vector<std::unique_ptr<QWidget>> EveryNamesWindow(NamesEnv& e) {
    auto record = std::make_unique<names::frmSRD>(e.nc);
    record->Form_Load();
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<names::frmMainMenu>(e.nc));
    windows.push_back(std::move(record));
    windows.push_back(std::make_unique<names::frmCode>(e.nc));
    windows.push_back(std::make_unique<names::frmLists>(e.nc));
    windows.push_back(std::make_unique<names::frmLabels>(e.nc));
    return windows;
}
} // namespace

// Alt and a letter reach one control of each window of the names file.
TEST(NamesWindows, NoTwoControlsOfAWindowShareAnAccessLetter) {
    NamesEnv e;
    e.writeContacts({contact(1, "Avery, Jo")});
    ASSERT_EQ(StartNamesFile(e.nc), Flow::Continue);
    for (const auto& w : EveryNamesWindow(e)) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(bv::test::SharedAccessLetters(w.get()).join("; ").toStdString(), "");
    }
}

// Alt and a letter open each menu of each names-file window's menu bar.
TEST(NamesWindows, EveryMenuOfAMenuBarHasAnAccessLetter) {
    NamesEnv e;
    e.writeContacts({contact(1, "Avery, Jo")});
    ASSERT_EQ(StartNamesFile(e.nc), Flow::Continue);
    for (const auto& w : EveryNamesWindow(e)) {
        SCOPED_TRACE(w->objectName().toStdString());
        QStringList without;
        for (const QMenuBar* bar : w->findChildren<QMenuBar*>()) {
            for (QAction* a : bar->actions()) {
                if (QKeySequence::mnemonic(a->text()).isEmpty())
                    without << a->text();
            }
        }
        EXPECT_EQ(without.join(" | ").toStdString(), "");
    }
}
