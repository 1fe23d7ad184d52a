#include "core/files/filesync.h"
#include "core/files/layouts/printfontrecord.h"
#include "core/windows/dialogwindows.h"
#include "core/windows/navigator.h"
#include "office/windows/frmCode.h"
#include "support/definitionkeys.h"
#include "support/recordingcanvas.h"
#include "support/schoolenv.h"
#include "support/textorder.h"
#include "support/typing.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace bv;
using platform::Answer;

namespace {

QByteArray quoted(const QString& value) {
    return "\"" + value.toLatin1() + "\"\r\n";
}

QString undefined(int i) {
    return QString(QChar(37 + i)).leftJustified(22);
}

// CODES.DAT with line i set (others undefined), line 0 as given.
QByteArray codesFile(const QString& line0, const QMap<int, QString>& defined) {
    QByteArray out = quoted(line0);
    for (int i = 1; i <= 54; ++i)
        out += quoted(defined.value(i, undefined(i)));
    return out;
}

struct CodesWindow : test::SchoolEnv {
    QWidget opener;
    Navigator nav{state};
    std::unique_ptr<frmCode> codes;

    CodesWindow() {
        ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &opener; });
        nav.setCallerWindow("M", "frmMainMenu");
        state.folders.CurrentYear = "0000-00";
        state.config.SchoolName = "Brelvano Dance";
        state.config.LocationNames = QStringList{"Studio 1"};
        state.config.ConfigOptions[16] = "1";
        state.print.PrinterFonts = fakes.printing.fontNames();
        state.print.DefaultFontName = "Courier New";
        state.print.DefaultFontSize = 12;
    }
    void open() { codes = std::make_unique<frmCode>(ctx); }
    QString file() const { return school.inYearStudio("CODES.DAT"); }
    QByteArray bytes() const { return school.readFile(file()); }
    void define(int row, std::optional<QString> answer) {
        fakes.dialogs.expectInput("Define A Code", answer,
                                  "Enter your Code Definition below.  You are limited to 20 "
                                  "Characters.");
        codes->lstCodes->setCurrentRow(row);
        codes->DefineCode();
    }
};

} // namespace

TEST(CodesWindow, CaptionAndEveryCodeListed) {
    CodesWindow e;
    e.state.folders.CurrentYear = "2025-26";
    e.state.config.LocationCaptionSuffix = " - Eastside";
    e.open();
    EXPECT_EQ(e.codes->windowTitle(), "Student Codes for 2025-26 - Eastside");
    ASSERT_EQ(e.codes->lstCodes->count(), 55);
    EXPECT_EQ(e.codes->lstCodes->item(0)->text(), "% ALL STUDENTS        ");
    EXPECT_EQ(e.codes->lstCodes->item(54)->text(), undefined(54)); // "["
    // The missing file was made with no definitions.
    EXPECT_EQ(e.bytes(), codesFile("% ALL STUDENTS        ", {}));
}

// Each definition rewrites the whole file; line 0 is written anew whatever it held.
TEST(CodesWindow, DefinitionsWrittenToTheFile) {
    struct Case {
        int row;
        std::optional<QString> answer;
        QString line; // the row afterwards
    };
    const QList<Case> cases{
        {1, QString("Teachers"), QString("& Teachers").leftJustified(22)},
        {37, QString("Twenty characters!!!"), "J Twenty characters!!!"},           // fills 22
        {54, QString("Last code"), QString("[ Last code").leftJustified(22)},      // "["
        {1, QString(""), undefined(1)},                                            // cleared
    };
    CodesWindow e;
    QByteArray first = codesFile("% ALL OLD TEXT        ", {{2, QString("' Kept").leftJustified(22)}});
    e.school.writeFile(e.file(), first);
    e.open();
    QMap<int, QString> expected{{2, QString("' Kept").leftJustified(22)}};
    for (const Case& c : cases) {
        e.define(c.row, c.answer);
        expected[c.row] = c.line;
        EXPECT_EQ(e.codes->lstCodes->item(c.row)->text(), c.line) << c.row;
        EXPECT_EQ(e.bytes(), codesFile("% ALL STUDENTS        ", expected)) << c.row;
    }
}

// Down to a code and Enter (or Space) define it as a double-click does; a
// definition pasted into the box keeps its words apart where a tab stood
// between them (two cells of a spreadsheet).
TEST(CodesWindow, TheKeysDefineACodeAndAPasteKeepsItsWords) {
    CodesWindow e;
    installDialogWindows(e.ctx);
    test::PasteEveryInputBoxReply(e.fakes.dialogs, e.fakes.clipboard);
    e.open();
    e.codes->show();
    e.codes->lstCodes->setFocus();
    e.codes->lstCodes->setCurrentRow(2);
    e.fakes.dialogs.expectInput("Define A Code", QString("Kids\tTeen"));
    test::KeyAsX(e.codes->lstCodes, Qt::Key_Down);
    test::KeyAsX(e.codes->lstCodes, Qt::Key_Return);
    e.fakes.dialogs.expectInput("Define A Code", QString("Adults\r\nEvening"));
    test::KeyAsX(e.codes->lstCodes, Qt::Key_Down);
    QTest::keyClick(e.codes->lstCodes, Qt::Key_Space);
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(e.bytes(), codesFile("% ALL STUDENTS        ",
                                   {{3, QString("( Kids Teen").leftJustified(22)},
                                    {4, QString(") Adults Evening").leftJustified(22)}}));
}

// The definition box takes no more than the file keeps of it: typing stops
// at its 20th letter, a paste past it is refused with a box and the box keeps
// what it held; the list and the file hold what the box showed.
TEST(CodesWindow, TheDefinitionBoxTakesNoMoreThanTheFileKeeps) {
    CodesWindow e;
    installDialogWindows(e.ctx);
    test::DefinitionPastedPastItsField pasted(e.fakes.dialogs, e.fakes.clipboard, "Brelvano");
    e.open();
    e.codes->lstCodes->setCurrentRow(38);
    e.codes->DefineCode();
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(pasted.maxLength, 20);
    EXPECT_EQ(pasted.shown, "Thirty-five characte");
    EXPECT_EQ(e.codes->lstCodes->item(38)->text(), "K Thirty-five characte");
    EXPECT_EQ(e.bytes(), codesFile("% ALL STUDENTS        ", {{38, "K Thirty-five characte"}}));
}

// The definition box opens holding the code's definition, selected: Enter
// keeps it, typing replaces it (with no more than the file keeps), an emptied
// box clears it and Esc changes nothing.
TEST(CodesWindow, TheDefinitionBoxOpensHoldingTheDefinition) {
    for (const test::DefinitionKeys& c : test::DefinitionKeyCases()) {
        SCOPED_TRACE(c.name);
        CodesWindow e;
        installDialogWindows(e.ctx);
        e.school.writeFile(e.file(),
                           codesFile("% ALL STUDENTS        ", {{1, test::AdvancedBalletLine}}));
        test::OpenedInputBox opened;
        e.fakes.dialogs.setInputHook([&](const platform::InputSpec& spec, std::optional<QString>) {
            return test::KeysInQtInputBox(e.fakes.dialogs, spec, c.keys, &opened);
        });
        e.open();
        e.codes->show();
        e.codes->lstCodes->setFocus();
        e.codes->lstCodes->setCurrentRow(1);
        e.fakes.dialogs.expectInput("Define A Code", QString());
        test::KeyAsX(e.codes->lstCodes, Qt::Key_Return);
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(opened.text, "Advanced Ballet Tues");
        EXPECT_EQ(opened.selected, "Advanced Ballet Tues");
        EXPECT_EQ(e.codes->lstCodes->item(1)->text(), c.line);
        // Enter and Esc leave the file as it was.
        EXPECT_EQ(e.bytes(), codesFile("% ALL STUDENTS        ", {{1, c.line}}));
    }
}

TEST(CodesWindow, CancelQuoteAndRowZeroChangeNothing) {
    CodesWindow e;
    const QByteArray before = codesFile("% ALL STUDENTS        ", {{5, QString("* Seniors").leftJustified(22)}});
    e.school.writeFile(e.file(), before);
    e.open();
    e.define(5, std::nullopt); // Cancel
    // Refused for its quote, the box opens again holding it; Cancel there keeps the code.
    e.fakes.dialogs.expectInput("Define A Code", QString("Say \"hi\""))
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "double quote")
        .expectInput("Define A Code", std::nullopt);
    e.codes->lstCodes->setCurrentRow(5);
    e.codes->cmdDefine->click();
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(e.fakes.dialogs.shown().back().defaultText, "Say \"hi\"");
    EXPECT_EQ(e.bytes(), before);
    EXPECT_EQ(e.codes->lstCodes->item(5)->text(), QString("* Seniors").leftJustified(22));

    // Row 0 and no row only beep.
    const int beeps = e.fakes.dialogs.beeps();
    e.codes->lstCodes->setCurrentRow(0);
    e.codes->DefineCode();
    e.codes->lstCodes->clearSelection();
    e.codes->cmdDefine->click();
    EXPECT_EQ(e.fakes.dialogs.beeps(), beeps + 2);
    EXPECT_EQ(e.bytes(), before);
}

// A disk that fails the sync of the new file: the old CODES.DAT stays byte for
// byte, the box names the file and the reason, the list keeps what the file holds.
TEST(CodesWindow, AFailedSyncKeepsTheOldFileAndSaysSo) {
    CodesWindow e;
    const QByteArray before = codesFile("% ALL STUDENTS        ", {{5, QString("* Seniors").leftJustified(22)}});
    e.school.writeFile(e.file(), before);
    e.open();
    e.fakes.dialogs.expectInput("Define A Code", QString("Juniors"))
        .expectMessage("Data File Problem", Answer::OK,
                       "could not write the file\r\n\r\n" + QDir::toNativeSeparators(e.file()) +
                           "\r\n\r\n(Input/output error)");
    e.codes->lstCodes->setCurrentRow(5);
    {
        SyncsFail failing;
        e.codes->DefineCode();
    }
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(e.bytes(), before);
    EXPECT_EQ(QDir(QFileInfo(e.file()).absolutePath()).entryList(QDir::Files).filter("CODES", Qt::CaseInsensitive),
              QStringList{"CODES.DAT"});
    EXPECT_EQ(e.codes->lstCodes->item(5)->text(), QString("* Seniors").leftJustified(22));
}

// A definition refused for a double quote goes back to the box with what was
// typed, to be put right there; the file then holds the definition put right.
TEST(CodesWindow, ADefinitionRefusedForAQuoteGoesBackToTheBox) {
    CodesWindow e;
    installDialogWindows(e.ctx);
    std::vector<test::OpenedInputBox> opened;
    test::TypeAQuoteThenPutItRight(e.fakes.dialogs, "Brelvano", opened);
    e.open();
    e.codes->show();
    e.codes->lstCodes->setFocus();
    e.codes->lstCodes->setCurrentRow(5);
    test::KeyAsX(e.codes->lstCodes, Qt::Key_Return);
    e.fakes.dialogs.verifyAllUsed();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].text, "Say \"hi\"");
    EXPECT_EQ(e.codes->lstCodes->item(5)->text(), QString("* Say hi").leftJustified(22));
    EXPECT_EQ(e.bytes(), codesFile("% ALL STUDENTS        ", {{5, QString("* Say hi").leftJustified(22)}}));
}

TEST(CodesWindow, EscReturnsToTheMainWindow) {
    CodesWindow e;
    frmCode::registerWith(e.nav, e.ctx);
    auto* w = e.nav.open(&e.opener, "frmCode", "M");
    ASSERT_NE(w, nullptr);
    auto* codes = qobject_cast<frmCode*>(w);
    ASSERT_NE(codes, nullptr);
    EXPECT_FALSE(e.opener.isEnabled());
    EXPECT_EQ(codes->windowTitle(), "Student Codes for 0000-00");
    codes->cmdEsc->click();
    EXPECT_TRUE(e.opener.isEnabled());
}

namespace {
// askAgain false: stored negated, so that the font is used without a question.
void rememberFont(CodesWindow& e, bool askAgain) {
    PrintFontRecord remembered;
    remembered.PrintJobId = askAgain ? 34 : -34;
    remembered.FontName = "Courier New";
    remembered.FontSize = 10;
    e.school.appendRecords(e.school.inData("LastFont.Dat"), QList<PrintFontRecord>{remembered});
}
} // namespace

TEST(CodesWindow, PrintoutTwoColumnsFromColumn15) {
    CodesWindow e;
    e.state.config.ConfigOptions[16] = "0";
    e.state.print.PrinterCopies = 2;
    e.state.print.PrinterOrientation = 1;
    e.school.writeFile(e.file(),
                       codesFile("% ALL STUDENTS        ", {{1, QString("& Teachers").leftJustified(22)},
                                                           {54, QString("[ Last").leftJustified(22)}}));
    rememberFont(e, true);
    e.open();
    e.fakes.dialogs.expectMessage("Printer Configuration Validation", Answer::OK,
                                  "Brelvano will print 2 Copies using Portrait Orientation.")
        .expectMessage("Confirm Previous Font/Font Size", Answer::Yes, "Courier  or  Courier New")
        .expectMessage("Previous Font/Font Size - Continue to Remind You?", Answer::Yes);

    e.codes->cmdPrint->click();

    ASSERT_EQ(e.fakes.printing.documents().size(), 1u);
    const auto& doc = e.fakes.printing.lastDocument();
    ASSERT_TRUE(doc.ended());
    std::vector<test::RecordingCanvas::Item> printed;
    for (const auto& t : doc.items(test::RecordingCanvas::Kind::Text))
        if (!t.text.isEmpty())
            printed.push_back(t);
    ASSERT_EQ(printed.size(), 2u + 27u + 1u);
    EXPECT_EQ(printed[1].text, "* * Student Codes * *");
    for (int i = 0; i < 27; ++i) {
        const auto& line = printed[std::size_t(2 + i)];
        EXPECT_EQ(line.x, 14 * 10 * 12) << i; // column 15 of a 10-point fixed font
        const QString left = i == 0 ? QString("& Teachers").leftJustified(22) : undefined(1 + i);
        const QString right = i == 26 ? QString("[ Last").leftJustified(22) : undefined(28 + i);
        EXPECT_EQ(line.text, left + QString(10, ' ') + right) << i;
    }

    // Cancel at the copies question: a beep and nothing printed.
    e.fakes.dialogs.verifyAllUsed();
    e.fakes.dialogs.expectMessage("Printer Configuration Validation", Answer::Cancel);
    e.codes->cmdPrint_Click();
    EXPECT_EQ(e.fakes.printing.documents().size(), 1u);
    EXPECT_EQ(e.fakes.dialogs.beeps(), 1);
}

TEST(CodesWindow, PrintoutToPdf) {
    CodesWindow e;
    e.fakes.printing.setHasPrinter(false);
    e.fakes.printing.setRealPdf(true);
    e.school.writeFile(e.file(),
                       codesFile("% ALL STUDENTS        ", {{27, QString("@ Alumni").leftJustified(22)},
                                                           {54, QString("[ Last code").leftJustified(22)}}));
    rememberFont(e, false);
    e.open();
    QTemporaryDir out;
    const QString pdf = out.filePath("codes.pdf");
    e.fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf);

    e.codes->cmdPrint_Click();

    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(test::ContainsInOrder(
        QString::fromUtf8(p.readAllStandardOutput()),
        {"* * Student Codes * *", "&", "A", "@ Alumni", "[ Last code",
         "Brelvano Dance, Tuesday, September 3, 2024"}));
}
