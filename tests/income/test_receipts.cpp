#include "core/printsupport.h"
#include "income/receipts.h"
#include "income/windows/frmPayment.h"
#include "moneyschool.h"
#include "support/pdftext.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

struct ReceiptTest : ::testing::Test {
    MoneySchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    FakePrinting& printing = s.env.fakes.printing;

    ReceiptTest() {
        s.st.config.ConfigOptions[3] = "1";
        s.st.config.LocationNames = QStringList{"Main Studio"};
        s.st.print.DefaultFontName = "Courier New";
        s.st.print.DefaultFontSize = 10;
        s.st.print.ReceiptFontName = "Courier";
        s.st.print.ReceiptFontSize = 10;
        for (int c : {1, 2, 3, 5})
            s.setStored(MoneySchool::Jo, c, "100", "+");
    }

    // A payment of Jo's as the student window opens it: check 1001 (or cash)
    // of 100.00 spread as 25.00 over categories 1, 2, 3 and 5; the receipt
    // printed and the sheet fed out or not.
    std::unique_ptr<frmPayment> pay(bool cash, Answer feed, const QString& pdf = QString()) {
        s.show(MoneySchool::Jo);
        s.st.handOver.HandOverText = "Smith, Jo";
        auto w = std::make_unique<frmPayment>(s.ctx);
        w->Form_Load();
        if (cash) {
            w->optCash->click();
        } else {
            w->optCheck->click();
            w->txtReference->setText("1001");
        }
        w->txtCheckAmnt->setText("100");
        for (int c : {1, 2, 3, 5}) {
            w->lstBalWindow->setCurrentRow(c - 1);
            w->txtPayment->setText("25");
            if (c == 5) {
                boxes.expectMessage("Receipt", Answer::Yes, "Do you want to Print A Receipt?");
                if (!pdf.isEmpty()) // no printer: a PDF file instead
                    boxes.expectMessage("Printer Error", Answer::Yes)
                        .expectSaveFile("Save Printout As", pdf);
                boxes.expectMessage("Receipt", feed, "Form Feed the Receipt?");
            }
            w->cmdSave_Click();
        }
        boxes.verifyAllUsed();
        return w;
    }

    // The printed page as lines of characters.
    QStringList lines(std::size_t document = 0) const {
        QStringList out = printing.document(document).pageLines(1);
        while (!out.isEmpty() && out.last().trimmed().isEmpty())
            out.removeLast();
        return out;
    }
};

} // namespace

// Four allocations of a check: the heading, three allocations on a line, the fourth below.
TEST_F(ReceiptTest, ACheckOverFourCategories) {
    auto w = pay(false, Answer::Yes);
    ASSERT_EQ(printing.documents().size(), 1u);
    EXPECT_TRUE(printing.document(0).ended());
    // Centred in 80 characters: (80 - 21) / 2 + 1 and (80 - 27) / 2 + 1 to the even neighbour.
    EXPECT_EQ(
        lines().join('\n').toStdString(),
        QStringList(
            {
                "                             Main Studio * 0000-00",
                "                           * * Receipt for Payment * *",
                "  Sep 03 2024  From: Smith, Jo   TOTAL Check #1001  $100.00",
                "  Tr 1 TUITION     $25.00, Tr 2 RECITAL     $25.00, Tr 3 COSTUMES     $25.00, ",
                "  Tr 4 SHOP     $25.00, ",
                "  ",
                "  By _________________________________________                    Thank You!",
            })
            .join('\n')
            .toStdString());
    // An empty line before each heading line, after the title and after line 0;
    // two line ends before the signature line.
    const RecordingCanvas& sheet = printing.document(0);
    const double top = sheet.findText("Main Studio")->y;
    EXPECT_NEAR(top, 230, 0.01); // one empty line at 10 points
    EXPECT_NEAR(sheet.findText("* * Receipt")->y, top + 2 * 230, 0.01);
    const double heading = sheet.findText("From: Smith")->y;
    EXPECT_NEAR(heading, top + 4 * 230, 0.01);
    EXPECT_NEAR(sheet.findText("Tr 1 TUITION")->y, heading + 2 * 230, 0.01);
    EXPECT_NEAR(sheet.findText("By ____")->y, sheet.findText("Tr 4 SHOP")->y + 3 * 230, 0.01);
    EXPECT_TRUE(printing.document(0).findText("* * Receipt for Payment * *")->bold);
    EXPECT_TRUE(s.st.handOver.HandOverText.isEmpty());
    EXPECT_TRUE(w->receipt().allocations.isEmpty());
}

// Cash shows no " #"; an adjustment of -3 is taken as -1: the heading from
// column 2, the allocations after one blank.
TEST_F(ReceiptTest, CashWithTheAdjustmentBelowMinusOne) {
    s.st.print.ReceiptHorizontalAdjust = -3;
    pay(true, Answer::Yes);
    const QStringList out = lines();
    ASSERT_EQ(out.size(), 7) << out.join('\n').toStdString();
    EXPECT_EQ(out[2], " Sep 03 2024  From: Smith, Jo   TOTAL Cash  $100.00");
    EXPECT_TRUE(out[3].startsWith(" Tr 1 TUITION"));
    EXPECT_TRUE(out[6].startsWith(" By ____"));
    EXPECT_EQ(out[6].indexOf("Thank You!"), 66); // column 67 whatever the adjustment
}

// No to "Form Feed the Receipt?" twice: both receipts on one sheet, each
// followed by a dashed cut line; the sheet goes out before the next printout.
TEST_F(ReceiptTest, TwoReceiptsOnOneSheet) {
    pay(false, Answer::No);
    pay(true, Answer::No);
    ASSERT_EQ(printing.documents().size(), 1u);
    RecordingCanvas& sheet = printing.document(0);
    EXPECT_FALSE(sheet.ended());
    const QStringList out = sheet.texts();
    EXPECT_EQ(out.filter("* * Receipt for Payment * *").size(), 2);
    EXPECT_EQ(out.filter("TOTAL Check #1001").size(), 1);
    EXPECT_EQ(out.filter("TOTAL Cash").size(), 1);
    // Each cut line runs from the left edge to 10,900 twips below its receipt.
    const auto dashes = sheet.items(RecordingCanvas::Kind::Line);
    ASSERT_GT(dashes.size(), 2u);
    QList<double> rows;
    for (const auto& d : dashes) {
        EXPECT_EQ(d.y, d.y2);
        EXPECT_LE(d.x2, 10900);
        if (!rows.contains(d.y))
            rows << d.y;
    }
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(dashes.front().x, 0);
    EXPECT_EQ(dashes.back().x2, 10900);
    EXPECT_LT(rows[0], sheet.findText("TOTAL Cash")->y);
    EXPECT_GT(rows[1], sheet.findText("TOTAL Cash")->y);

    // Another printout feeds the sheet out first.
    PrintSupport other(s.ctx);
    ASSERT_NE(other.StartPrintJob("Class Note"), nullptr);
    EXPECT_TRUE(sheet.ended());
    other.EndPrintJob();
    ASSERT_EQ(printing.documents().size(), 2u);
}

// A sheet left open goes out when the program ends.
TEST_F(ReceiptTest, ASheetLeftOpenGoesOutAtTheEnd) {
    pay(false, Answer::No);
    EXPECT_FALSE(printing.document(0).ended());
    PrintSupport::FinishOpenSheet(s.ctx);
    EXPECT_TRUE(printing.document(0).ended());
    EXPECT_FALSE(printing.document(0).killed());
}

// 23 allocations: every one printed, three to a line.
TEST_F(ReceiptTest, TwentyThreeAllocations) {
    PaymentReceipt r;
    r.heading = ReceiptHeading(s.st, "TOTAL Cash", "Cash");
    for (int n = 1; n <= 23; ++n)
        AddReceiptLine(r, money("230"), n, "TUITION", money("10"));
    EXPECT_EQ(r.heading, "Sep 03 2024  From:    TOTAL Cash  $230.00");
    boxes.expectMessage("Receipt", Answer::Yes, "Form Feed the Receipt?");
    ASSERT_TRUE(PrintPaymentReceipt(s.ctx, r));
    const QStringList out = lines();
    const QStringList allocations = out.filter("Tr ");
    ASSERT_EQ(allocations.size(), 8);
    EXPECT_EQ(allocations[0],
              "  Tr 1 TUITION     $10.00, Tr 2 TUITION     $10.00, Tr 3 TUITION     $10.00, ");
    EXPECT_EQ(allocations[6],
              "  Tr 19 TUITION     $10.00, Tr 20 TUITION     $10.00, Tr 21 TUITION     $10.00, ");
    EXPECT_EQ(allocations[7], "  Tr 22 TUITION     $10.00, Tr 23 TUITION     $10.00, ");
    EXPECT_TRUE(out[out.indexOf(allocations[7]) + 1].startsWith("  By ___"));
}

// With the option off no allocation line is collected and nothing is asked or printed.
TEST_F(ReceiptTest, TheOptionOff) {
    s.st.config.ConfigOptions[3] = "0";
    s.show(MoneySchool::Jo);
    s.st.handOver.HandOverText = "Smith, Jo";
    frmPayment w(s.ctx);
    w.Form_Load();
    w.optCash->click();
    w.txtCheckAmnt->setText("25");
    w.lstBalWindow->setCurrentRow(0);
    w.txtPayment->setText("25");
    w.cmdSave_Click();
    boxes.verifyAllUsed();
    EXPECT_TRUE(w.recorded());
    EXPECT_EQ(w.receipt().heading, "Sep 03 2024  From: Smith, Jo   TOTAL Cash  ");
    EXPECT_EQ(w.receipt().count(), 0);
    EXPECT_TRUE(printing.documents().empty());
}

// Without a printer the receipt goes to a PDF file that reads back.
TEST_F(ReceiptTest, ToAPdfFile) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("receipt.pdf");
    printing.setHasPrinter(false);
    printing.setRealPdf(true);
    pay(false, Answer::Yes, pdf);
    const QString text = PdfText(pdf);
    ASSERT_TRUE(text.contains("* * Receipt for Payment * *")) << text.toStdString();
    // The PDF's own spacing differs; the words and their order are the receipt's.
    const QString words = text.simplified();
    EXPECT_TRUE(words.contains("Sep 03 2024 From: Smith, Jo TOTAL Check #1001 $100.00"));
    EXPECT_TRUE(words.contains(
        "Tr 1 TUITION $25.00, Tr 2 RECITAL $25.00, Tr 3 COSTUMES $25.00, Tr 4 SHOP $25.00, By"));
    EXPECT_TRUE(words.endsWith("Thank You!"));
}
