#pragma once

// Every printout of both programs, tried at the font the office program starts
// with and at the largest size the font box takes. The recorder fails a row
// for any text that would stand past the page's edge; each row names the
// amounts and texts that must be on paper. The rows are tables in the
// test_printouts_*.cpp files, one per part of the program.

#include "core/files/layouts/printfontrecord.h"
#include "core/printsupport.h"
#include "support/schoolenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <tuple>

namespace bv::test {

// The size a printout is tried at: 0 is the size the program starts with.
struct AtFont {
    double size = 0;

    // The program as it starts on a machine with a printer: the machine's
    // fonts and the default font, every print job's font remembered at the
    // size tried without its reminder (as a user who kept it has it; the
    // names-file program asks "Confirm Previous Font/Font Size"), no copies
    // question.
    void start(SchoolEnv& env) const { start(env.ctx, env.school, env.fakes.printing); }
    void start(AppContext& ctx, const SchoolFixture& school, FakePrinting& printing) const {
        ProgramState& st = ctx.state;
        printing.useSystemFonts();
        PrintSupport print(ctx);
        ASSERT_TRUE(print.LoadPrinterFonts());
        const double points = size > 0 ? size : st.print.DefaultFontSize;
        QByteArray records;
        for (int job = 1; job <= 80; ++job) {
            PrintFontRecord r;
            // The names-file program has no reminder to turn off: it asks
            // whether to use the remembered font again.
            r.PrintJobId = static_cast<int16_t>(st.profile.namesFile() ? job : -job);
            r.FontName = st.print.DefaultFontName;
            r.FontSize = float(points);
            records += r.encode();
        }
        school.writeFile(school.inData("LastFont.Dat"), records);
        ASSERT_TRUE(print.LoadPrinterFonts()); // the receipt's font
        st.print.PrintFontSize = points;
        st.print.VerticalAdjust = 0;
        st.print.HorizontalAdjust = 0;
        st.config.ConfigOptions[16] = "1";
    }

    // Every box the row expected was shown; at least one document, each
    // ended; each of `texts` printed in one of them.
    void printed(SchoolEnv& env, const QStringList& texts) const {
        printed(env.fakes, texts);
    }
    void printed(FakeServices& fakes, const QStringList& texts) const {
        fakes.dialogs.verifyAllUsed();
        const auto& documents = fakes.printing.documents();
        ASSERT_FALSE(documents.empty()) << "nothing printed";
        QStringList all;
        for (const auto& d : documents) {
            EXPECT_TRUE(d->ended()) << d->title().toStdString();
            EXPECT_FALSE(d->killed()) << d->title().toStdString();
            all << d->texts();
        }
        for (const QString& text : texts)
            EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                                    [&](const QString& t) { return t.contains(text); }))
                << "\"" << text.toStdString() << "\" is not printed";
    }
};

struct Printout {
    const char* name;
    std::function<void(const AtFont&)> print;
};

inline void PrintTo(const Printout& p, std::ostream* os) {
    *os << p.name;
}

class EveryPrintout : public ::testing::TestWithParam<std::tuple<Printout, double>> {};

inline std::string PrintoutRowName(
    const ::testing::TestParamInfo<std::tuple<Printout, double>>& info) {
    const double size = std::get<1>(info.param);
    return std::string(std::get<0>(info.param).name) +
           (size > 0 ? "_AtLargestSize" : "_AtStartingFont");
}

// The largest size the font box takes.
inline constexpr double LargestFontSize = 14;

} // namespace bv::test

// One table of rows, each tried at both sizes.
#define BV_PRINTOUT_TABLE(part, rows)                                                        \
    INSTANTIATE_TEST_SUITE_P(part, EveryPrintout,                                             \
                             ::testing::Combine(::testing::ValuesIn(rows),                    \
                                                ::testing::Values(0.0, LargestFontSize)),     \
                             PrintoutRowName)
