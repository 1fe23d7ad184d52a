#include "core/printsupport.h"
#include "income/ledgerprint.h"
#include "support/recordingcanvas.h"
#include "support/schoolenv.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;

namespace {

// A row of the ledger as the window hands it over: charge with a memo of the
// given length.
QString chargeRow(const QString& memo) {
    return LedgerRowText({QString(), "2026-12-14", " 1 Tuition", "40.00", QString(), QString(),
                          QString(), QString(), memo});
}

// The printed ledger stays on the paper at the suggested 12 points: with a
// memo of the full 16 characters the size comes down until its last letter
// fits; short rows keep the size chosen. (A text past the page's edge fails
// the test through the recording canvas.)
TEST(LedgerPrint, AFullMemoStaysOnThePage) {
    struct Case {
        QString memo;
        bool smaller = false;
    };
    const Case cases[] = {{"Adjabcdefghijklm", true}, {"pay", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.memo.toStdString());
        SchoolEnv env;
        env.state.print.PrintFontName = "Courier New";
        env.state.print.PrintFontSize = 12;
        env.state.print.HorizontalAdjust = -3;
        PrintSupport print(env.ctx);
        LedgerDocument document;
        document.title = "5 Esterhill, Mara - Account Ledger";
        document.rows = {chargeRow(k.memo)};
        document.totals = LedgerTotalsLine("$40.00", "$0.00", "$40.00");
        ASSERT_TRUE(PrintLedgerPages(env.ctx, print, document));
        ASSERT_EQ(env.fakes.printing.documents().size(), 1u);
        const RecordingCanvas& doc = env.fakes.printing.document(0);
        const RecordingCanvas::Item* row = doc.findText(k.memo);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->text.endsWith(k.memo));
        if (k.smaller) {
            EXPECT_LT(row->fontSize, 12);
        } else {
            EXPECT_EQ(row->fontSize, 12);
        }
        // Every character is 0.6 em wide on the recorder: size x 12 twips.
        EXPECT_LE(row->x + row->text.size() * row->fontSize * 12, doc.pageWidth() + 0.5);
    }
}

} // namespace
