#pragma once

// Every printout of both programs, tried at the font the office program starts
// with and at the largest size the font box takes. The recorder fails a row
// for any text that would stand past the page's edge; each row names the
// amounts and texts that must be on paper. The rows are tables in the
// test_printouts_*.cpp files, one per part of the program.
//
// A printout that ends with a box saying it is done ("Operation has been
// completed.") is tried on a machine without a printer as well, its PDF offer
// answered No, Yes and then Cancel, Yes with a file, and Yes with a file that
// cannot be written: the box comes only after the file was written, and the
// file holds the texts.

#include "core/files/layouts/printfontrecord.h"
#include "core/printsupport.h"
#include "support/pdftext.h"
#include "support/schoolenv.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace bv::test {

// How the offer of a PDF file in place of the printer is answered. The file
// not written is one in a folder that is not there.
enum class PdfAnswer { No, YesCancel, YesFile, YesFileNotWritten };

// The size a printout is tried at: 0 is the size the program starts with.
// With pdf set, the machine has no printer and the row's PDF offers are
// answered so, each file written for real in pdfFolder.
struct AtFont {
    double size = 0;
    std::optional<PdfAnswer> pdf = std::nullopt;
    QString pdfFolder = QString();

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
        if (pdf) { // the printer goes away once the program has started
            printing.setHasPrinter(false);
            printing.setRealPdf(true);
        }
    }

    // Whether the printout comes out: on the printer, or in the file chosen.
    bool prints() const { return !pdf || *pdf == PdfAnswer::YesFile; }

    // Where the printout starts `documents` documents: without a printer,
    // the PDF offer of each as the row's answer takes it (a refused or
    // cancelled one, or a file not written, ends the run: no second offer).
    void offer(FakeDialogs& boxes, int documents = 1) const {
        if (!pdf)
            return;
        for (int k = 1; k <= (*pdf == PdfAnswer::YesFile ? documents : 1); ++k) {
            boxes.expectMessage(QStringLiteral("Printer Error"),
                                *pdf == PdfAnswer::No ? platform::Answer::No
                                                      : platform::Answer::Yes,
                                QStringLiteral("save this printout as a PDF file instead?"));
            if (*pdf != PdfAnswer::No)
                boxes.expectSaveFile(QStringLiteral("Save Printout As"),
                                     *pdf == PdfAnswer::YesCancel
                                         ? std::nullopt
                                         : std::optional<QString>(pdfFile(k)));
            if (*pdf == PdfAnswer::YesFileNotWritten) // at the document's end
                boxes.expectMessage(QStringLiteral("Print Problem"), platform::Answer::OK,
                                    QStringLiteral("could not write ") + pdfFile(k) +
                                        QLatin1Char('.'));
        }
    }
    QString pdfFile(int k) const {
        const QString name = QStringLiteral("printout-%1.pdf").arg(k);
        return *pdf == PdfAnswer::YesFileNotWritten
                   ? QDir(pdfFolder).filePath(QStringLiteral("not there/") + name)
                   : QDir(pdfFolder).filePath(name);
    }

    // The box that says the printout is done: only when it came out.
    void done(FakeDialogs& boxes,
              const QString& title = QStringLiteral("Brelvano Ok . . .")) const {
        if (prints())
            boxes.expectMessage(title);
    }
    // Both: the printout of `documents` documents, then the box.
    void printsThenDone(FakeDialogs& boxes, int documents = 1,
                        const QString& title = QStringLiteral("Brelvano Ok . . .")) const {
        offer(boxes, documents);
        done(boxes, title);
    }

    // Every box the row expected was shown; at least one document, each
    // ended; each of `texts` printed in one of them.
    void printed(SchoolEnv& env, const QStringList& texts) const {
        printed(env.fakes, texts);
    }
    void printed(FakeServices& fakes, const QStringList& texts) const {
        fakes.dialogs.verifyAllUsed();
        if (pdf) {
            inPdfFiles(fakes, texts);
            return;
        }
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

    // Without a printer: with a file, each text in one of the files written
    // (blanks as pdftotext lays them out count as one); else no file and no
    // box that says the printout is done.
    void inPdfFiles(FakeServices& fakes, const QStringList& texts) const {
        const QStringList files = QDir(pdfFolder).entryList(QDir::Files, QDir::Name);
        if (*pdf != PdfAnswer::YesFile) {
            EXPECT_EQ(files, QStringList());
            for (const QString& title : fakes.dialogs.shownTitles())
                EXPECT_FALSE(title.endsWith(QLatin1String("Ok . . .")))
                    << title.toStdString() << " after nothing was printed";
            return;
        }
        ASSERT_FALSE(files.isEmpty()) << "no PDF file written";
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        QString all;
        for (const QString& f : files)
            all += PdfText(QDir(pdfFolder).filePath(f)).replace(blanks, QStringLiteral(" "));
        for (QString text : texts)
            EXPECT_TRUE(all.contains(text.replace(blanks, QStringLiteral(" "))))
                << "\"" << text.toStdString() << "\" is not in the PDF file";
    }
};

struct Printout {
    const char* name;
    std::function<void(const AtFont&)> print;
    // It ends with a box saying it is done: tried without a printer too.
    bool saysDone = false;
};
inline constexpr bool SaysDone = true;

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

class WithoutAPrinter : public ::testing::TestWithParam<std::tuple<Printout, PdfAnswer>> {};

inline std::string WithoutAPrinterRowName(
    const ::testing::TestParamInfo<std::tuple<Printout, PdfAnswer>>& info) {
    static const char* answers[] = {"PdfRefused", "PdfFileCancelled", "PdfFileWritten",
                                    "PdfFileNotWritten"};
    return std::string(std::get<0>(info.param).name) + "_" +
           answers[int(std::get<1>(info.param))];
}

// The rows that say they are done.
template <std::size_t N> std::vector<Printout> SayingDone(const Printout (&rows)[N]) {
    std::vector<Printout> out;
    for (const Printout& row : rows)
        if (row.saysDone)
            out.push_back(row);
    return out;
}

} // namespace bv::test

// One table of rows, each tried at both sizes; those that say they are done
// also without a printer, the PDF offer answered each way.
#define BV_PRINTOUT_TABLE(part, rows)                                                        \
    INSTANTIATE_TEST_SUITE_P(part, EveryPrintout,                                             \
                             ::testing::Combine(::testing::ValuesIn(rows),                    \
                                                ::testing::Values(0.0, LargestFontSize)),     \
                             PrintoutRowName);                                                \
    INSTANTIATE_TEST_SUITE_P(part, WithoutAPrinter,                                           \
                             ::testing::Combine(::testing::ValuesIn(SayingDone(rows)),        \
                                                ::testing::Values(PdfAnswer::No,              \
                                                                  PdfAnswer::YesCancel,       \
                                                                  PdfAnswer::YesFile,         \
                                                                  PdfAnswer::YesFileNotWritten)), \
                             WithoutAPrinterRowName)
