#include "core/helptopics.h"
#include "core/values/legacy.h"
#include "core/windows/frmHelp.h"
#include "namesfile/nameshelp.h"
#include "namesfile/namesstartup.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <span>

using namespace bv;
using namespace bv::test;

namespace {

const QString kOfficeFile = QStringLiteral(BV_SOURCE_DIR) + "/data/BV81Help.txt";
const QString kNamesFile = QStringLiteral(BV_SOURCE_DIR) + "/data/NonStud/NonHelp8.txt";

struct HelpFile {
    QString path;
    std::span<const HelpTopic> topics;
    int lineCount;
    QString sourceFolder; // the windows that cite this file
};

const HelpFile kFiles[] = {
    {kOfficeFile, OfficeHelpTopics(), 3314, QString()},
    {kNamesFile, NamesHelpTopics(), 1044, QStringLiteral("/src/namesfile/")},
};

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a help file without their CR LF.
QStringList fileLines(const QString& path) {
    QStringList lines;
    for (const QByteArray& raw : readBytes(path).split('\n'))
        lines << legacy::fromCp1252(raw.endsWith('\r') ? raw.chopped(1) : raw);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Lines a topic's title may stand after: the last line of another topic, left empty.
bool sharedLastLine(std::span<const HelpTopic> topics, int line) {
    for (const HelpTopic& t : topics)
        if (t.last == line && t.first < line)
            return true;
    return false;
}

} // namespace

TEST(HelpFilesTest, BothFilesArePlainWindowsTextWithCrLf) {
    for (const HelpFile& f : kFiles) {
        SCOPED_TRACE(f.path.toStdString());
        const QByteArray bytes = readBytes(f.path);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes.count("\r\n"), f.lineCount);
        EXPECT_EQ(bytes.count('\n'), f.lineCount);
        EXPECT_EQ(bytes.count('\r'), f.lineCount);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        for (const char c : {'\t', '\0', '\x81', '\x8d', '\x8f', '\x90', '\x9d'})
            EXPECT_FALSE(bytes.contains(c)) << int(static_cast<unsigned char>(c));
    }
}

// Each topic lies within its file and holds text; a line in no topic is empty.
// (How each topic reads, from its title on, is checked over every range the
// sources cite: DialogsTest.EveryHelpRangeTheCodeCitesReadsWhole.)
TEST(HelpFilesTest, EveryTopicLiesInItsFile) {
    for (const HelpFile& f : kFiles) {
        SCOPED_TRACE(f.path.toStdString());
        const QStringList lines = fileLines(f.path);
        ASSERT_EQ(lines.size(), f.lineCount);
        ASSERT_GE(f.topics.size(), 11u);
        QSet<int> inTopic;
        for (const HelpTopic& t : f.topics) {
            SCOPED_TRACE(t.title);
            ASSERT_GE(t.first, 1);
            ASSERT_LE(t.first, t.last);
            ASSERT_LE(t.last, f.lineCount);
            int titleLine = t.first;
            if (sharedLastLine(f.topics, t.first) && lines[t.first - 1].isEmpty())
                ++titleLine;
            // Each topic has its text, not just its title.
            bool text = false;
            for (int n = titleLine + 1; n <= t.last; ++n)
                text = text || !lines[n - 1].trimmed().isEmpty();
            EXPECT_TRUE(text);
            for (int n = t.first; n <= t.last; ++n)
                inTopic.insert(n);
        }
        // The labels topic goes on at 684 and 1539-1550 (the help window adds them).
        if (f.path == kOfficeFile)
            for (int n : {684, 1539, 1540, 1541, 1542, 1543, 1544, 1545, 1546, 1547, 1548, 1549, 1550})
                inTopic.insert(n);
        for (int n = 1; n <= f.lineCount; ++n)
            if (!inTopic.contains(n)) {
                EXPECT_TRUE(lines[n - 1].isEmpty()) << "line " << n << " lies in no topic";
            }
    }
}

// The windows take their topics from the tables: no source but the two tables
// cites a range of help lines by its numbers, so a range is changed in one place.
TEST(HelpFilesTest, TheSourcesCiteHelpOnlyThroughTheTables) {
    const QRegularExpression cite(
        QStringLiteral(R"re(\b(\d+),\s*(\d+),\s*(?:QStringLiteral\()?"((?:[^"\\]|\\.)*)")re"));
    const QRegularExpression setLine(QStringLiteral(R"re(Help(First|Last)Line\s*=\s*[1-9])re"));
    QDirIterator it(QStringLiteral(BV_SOURCE_DIR) + "/src", {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    int inTables = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const bool table =
            path.endsWith("/core/helptopics.h") || path.endsWith("/namesfile/nameshelp.h");
        const QString text = QString::fromUtf8(readBytes(path));
        for (auto m = cite.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            const int first = hit.captured(1).toInt(), last = hit.captured(2).toInt();
            if (first < 1 || first > last)
                continue;
            if (table)
                ++inTables;
            else
                ADD_FAILURE() << path.toStdString() << " cites " << first << "-" << last;
        }
        EXPECT_FALSE(setLine.match(text).hasMatch()) << path.toStdString();
    }
    EXPECT_EQ(inTables, int(OfficeHelpTopics().size() + NamesHelpTopics().size()));
}

namespace {

class HelpListWidthTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.applyTo(state);
        school.writeFile(school.inData("BV81Help.txt"), readBytes(kOfficeFile));
        QDir().mkpath(school.inData("NonStud"));
        school.writeFile(school.inData("NonStud/NonHelp8.txt"), readBytes(kNamesFile));
        // Texts the window appends to its lines (a percentage late fee wraps the
        // title line it follows).
        state.handOver.HandOverText = QStringLiteral("5.00");
        state.config.ConfigOptions[6] = "1";
    }

    // The lines of first..last that do not stand on one line of the help list.
    QStringList wrapped(int first, int last) {
        state.help = {first, last, QStringLiteral("Class Rosters"), 0};
        frmHelp w(ctx);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        QListWidget* list = w.lstHelp;
        const int oneLine = list->visualItemRect(list->item(0)).height();
        QStringList out;
        for (int i = 1; i < list->count() - 1; ++i) {
            const QRect r = list->visualItemRect(list->item(i));
            if (r.height() > oneLine || r.right() > list->viewport()->width())
                out << QString::number(first + i - 1) + ": " + list->item(i)->text();
        }
        EXPECT_EQ(list->horizontalScrollBar()->isVisible(), false);
        return out;
    }

    SchoolFixture school{"2000-01", 2};
    ProgramState state;
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
};

} // namespace

// Measured in the help window's own font: no line wraps or runs past the list.
TEST_F(HelpListWidthTest, EveryOfficeHelpLineFitsTheList) {
    // The two import topics have the wider list.
    for (const auto& [first, last] : {std::pair{1, 2746}, std::pair{2747, 2800},
                                      std::pair{2801, 3222}, std::pair{3223, 3278},
                                      std::pair{3279, 3314}})
        EXPECT_EQ(wrapped(first, last), QStringList()) << first;
}

TEST_F(HelpListWidthTest, EveryNamesHelpLineFitsTheList) {
    UseNamesFileProfile(state);
    EXPECT_EQ(wrapped(1, 1044), QStringList());
}

// Lines the window appends to read on as whole sentences.
TEST_F(HelpListWidthTest, AppendedTextsReadOn) {
    state.help = {452, 454, QStringLiteral("Transfering A Family"), 0};
    QStringList lines = frmHelp::topicLines(state, kOfficeFile);
    const QStringList file = fileLines(kOfficeFile);
    EXPECT_EQ(lines.value(2), file[452] + "2000-01, Studio 2.");
    for (int n : {438, 440, 453, 460, 462, 475, 579})
        EXPECT_TRUE(file[n - 1].endsWith(QLatin1Char(' '))) << n;

    state.handOver.HandOverText = QStringLiteral("5.00");
    state.help = {579, 587, QStringLiteral("Posting to the LATE FEE Category"), 0};
    lines = frmHelp::topicLines(state, kOfficeFile);
    EXPECT_EQ(lines.value(1), file[578] + "5.00");

    state.help = {1597, 1621, QStringLiteral("Class Rosters"), 0};
    lines = frmHelp::topicLines(state, kOfficeFile);
    ASSERT_EQ(lines.size(), 27);
    EXPECT_TRUE(lines[25].endsWith(QLatin1String("Your current configuration is Chronological.")));
    // Every sentence of the topic ends within it.
    const QString text = lines.mid(2, 24).join(QLatin1Char(' ')).trimmed();
    EXPECT_TRUE(text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(':'))) << text.toStdString();
}

// A help text sends the user to the menu where the item is: the statement
// settings sit in the receivables window's Statements menu, not its GoTo menu.
TEST(HelpFilesTest, TheStatementsTopicNamesTheMenuOfItsItems) {
    const QStringList lines = fileLines(kOfficeFile);
    const HelpTopic& t = help::SendingOutStatements;
    ASSERT_LE(t.last, lines.size());
    const QString text = lines.mid(t.first - 1, t.last - t.first + 1).join(QLatin1Char(' '));
    EXPECT_TRUE(text.contains("Statement Configuration (Statements menu)")) << text.toStdString();
    EXPECT_FALSE(text.contains("(GoTo)")) << text.toStdString();
}
