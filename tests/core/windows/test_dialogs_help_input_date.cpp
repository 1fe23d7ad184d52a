/*
 * Exercises the help, text entry and income date windows against a made-up school's files and
 * faked services, checking what they show, return and store. Modal windows are reached through a
 * handler set on the fake dialogs before the call: it receives the widget, acts as the user and
 * returns a result code. Other tests build a window directly, after filling the hand-over fields
 * of the shared ProgramState. The date window is not modal, so its tests hold the pointer that
 * open returns and watch labels that follow the income date. One long test compares the help
 * ranges cited in the program's sources with the shipped help texts.
 */
#include "core/values/legacy.h"
#include "core/windows/frmHelp.h"
#include "core/windows/frmInput.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/incomedatelabel.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/pipeinplace.h"
#include "support/typing.h"

#include <QCalendarWidget>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QMultiMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Members are built in declaration order, and the order matters: ctx is made from state and from
// the services of fakes, so both must stand before it. Google Test makes a new object for each
// test, so no handler, option or file written through school is carried over in these members.
class DialogsTest : public ::testing::Test {
protected:
    // Runs before the test body, so a test that changes state afterwards overrides what the school
    // put there.
    void SetUp() override { school.applyTo(state); }

    // A help file whose line n reads "line n".
    void writeHelpFile(int lines) {
        QByteArray text;
        for (int n = 1; n <= lines; ++n)
            text += "line " + QByteArray::number(n) + "\r\n";
        school.writeFile(school.inData("BV81Help.txt"), text);
    }

    // Shows a help topic and returns what the list held.
    QStringList helpShown(int first, int last, const QString& title) {
        // The handler fills this list by reference, which works only because showTopic runs the
        // handler before it returns. The topic passes through three hands: showTopic gets the
        // range, the window builds its list, and the handler copies the items out.
        QStringList lines;
        fakes.dialogs.setModalHandler([&](QWidget* w) {
            auto* help = qobject_cast<frmHelp*>(w);
            // EXPECT_NE records the failure but does not leave the handler, so the test for null
            // below is what prevents a null dereference.
            EXPECT_NE(help, nullptr);
            if (!help)
                return 0;
            for (int i = 0; i < help->lstHelp->count(); ++i)
                lines << help->lstHelp->item(i)->text();
            EXPECT_EQ(help->windowTitle(), "Brelvano Version 8.1 Help");
            EXPECT_EQ(help->Label1->text(), "Brelvano Help Window");
            EXPECT_EQ(help->Label2->text(), title);
            return 0;
        });
        frmHelp::showTopic(ctx, first, last, title);
        return lines;
    }

    SchoolFixture school{"2000-01", 2};
    ProgramState state;
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
};

// Both ends are included: numbered(30, 49) gives 20 strings, and a first greater than last gives
// an empty list.
QStringList numbered(int first, int last) {
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << "line " + QString::number(n);
    return out;
}

} // namespace

// --- help ----------------------------------------------------------------------

TEST_F(DialogsTest, HelpShowsTheRangeWithItsAdditions) {
    // With 1700 lines the table below can cover a range inside the file, one that runs over its
    // end (1695 to 1710 shows six lines) and one wholly beyond it, which shows a message instead.
    writeHelpFile(1700);
    state.handOver.HandOverText = " (late fee $5.00)";
    state.config.ConfigOptions[6] = "1";
    const struct {
        int first, last;
        QString title;
        QStringList body;
    } cases[] = {
        {30, 49, "About the Brelvano Main Window", numbered(30, 49)},
        {680, 684, "Topic", numbered(680, 684) + numbered(1539, 1550)},
        {452, 454, "Transfer", {"line 452", "line 4532000-01, Studio 2.", "line 454"}},
        {438, 440, "Years", {"line 4382000-01.", "line 439", "line 4402000-01."}},
        {579, 579, "Fees", {"line 579 (late fee $5.00)"}},
        {1621, 1621, "Class Rosters", {"line 1621Your current configuration is Chronological."}},
        {1621, 1621, "Other", {"line 1621"}},
        {1695, 1710, "Runs past the end", numbered(1695, 1700)},
        {1800, 1810, "Past the end", {"This help topic is not in the help file BV81Help.txt."}},
    };
    for (const auto& c : cases) {
        const QStringList shown = helpShown(c.first, c.last, c.title);
        // The window puts one line holding a single blank before the topic and one after it. They
        // are added here so that the table holds only the topic's own lines.
        EXPECT_EQ(shown, QStringList{" "} + c.body + QStringList{" "}) << c.first;
    }
    EXPECT_EQ(helpShown(30, 49, "x").size(), 22);

    state.config.ConfigOptions[6] = "0";
    // Index 0 is the window's own blank line, so the first line of the topic is at index 1.
    EXPECT_EQ(helpShown(1621, 1621, "Class Rosters").value(1),
              "line 1621Your current configuration is Numerical.");
}

TEST_F(DialogsTest, HelpWithoutItsFileSaysSo) {
    // The blank lines frame the message too, so a caller that strips the first and last entries
    // can do so in this case as well.
    const QStringList said{" ", "The help file BV81Help.txt could not be read.", " "};
    EXPECT_EQ(helpShown(30, 49, "About the Brelvano Main Window"), said);
    // A named pipe in its place says the same at once: nothing waits on it.
    writeHelpFile(60);
    const QString help = school.inData("BV81Help.txt");
    // The helper reports trouble by a fatal failure, which by itself would leave only the helper.
    // The wrapper ends this test as well, so that the check does not go on with an ordinary file.
    ASSERT_NO_FATAL_FAILURE(PutPipeInPlaceOf(help));
    // Watching starts before the window reads the file. Opening a named pipe for reading normally
    // blocks until a writer comes, so a plain open would hang the window here.
    PipeWatch pipe(help);
    EXPECT_EQ(helpShown(30, 49, "About the Brelvano Main Window"), said);
    EXPECT_FALSE(pipe.stop()) << "the help window waited on the pipe";
}

TEST_F(DialogsTest, HelpClosesOnAKeyAndTipsThePostingTitle) {
    writeHelpFile(60);
    // The window takes its topic from state.help, so this has to be set before frmHelp is
    // constructed. The title matters here as well as the range: the tool tip checked below belongs
    // to the posting title.
    state.help = {30, 49, "About to Post to Smith, Ann", 0};
    frmHelp help(ctx);
    EXPECT_EQ(help.Label2->toolTip(), " See Page 6-9 For A Discussion Of Balance Status ");
    help.show();
    QTest::keyClick(help.lstHelp, Qt::Key_X);
    EXPECT_FALSE(help.isVisible());
    EXPECT_EQ(help.result(), QDialog::Accepted);
}

// A topic longer than the window reads by keys: the keys that move through a
// text move, a modifier's own press does nothing, and every other key closes
// the window, keys as X sends them.
TEST_F(DialogsTest, HelpReadsOnByTheKeysThatMoveAndClosesAtAnyOther) {
    writeHelpFile(200);
    // A topic of 108 lines is meant to overflow the window by several pages; the assertions on the
    // scroll bar below make sure that it does.
    state.help = {1, 108, "Long", 0};
    // Showing alone is not enough: the key helpers act as X does, and the keyboard goes to the
    // active window. The scroll bar is fetched afterwards, when its range and page size fit the
    // shown window.
    auto shown = [&](frmHelp& help) {
        help.show();
        help.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&help));
        return help.lstHelp->verticalScrollBar();
    };
    {
        frmHelp help(ctx);
        QScrollBar* bar = shown(help);
        // Without this much room a move could be cut off at the end of the list and still look
        // right. The next check keeps a page larger than a line, or Down and Page Down could not
        // be told apart.
        ASSERT_GT(bar->maximum(), 4 * bar->pageStep());
        ASSERT_GT(bar->pageStep(), bar->singleStep());
        for (Qt::Key own : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta})
            KeyPressAsX(help.lstHelp, own);
        EXPECT_TRUE(help.isVisible());
        const int line = bar->singleStep(), page = bar->pageStep();
        // Shift goes down first and must not close the window; Down then moves one line although
        // Shift is held. The bar now stands at one line, which is where the table below starts.
        ChordAsX(help.lstHelp, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(bar->value(), line);
        // The positions build on each other, so the order of the rows counts. With a step of 1 and
        // a page of 10 the bar would go from 1 to 2, 12, 11 and back to 1, then to its maximum and
        // to 0. Right and Left change nothing at those ends, but they must not close the window
        // either.
        const struct {
            Qt::Key key;
            int at;
        } moves[] = {
            {Qt::Key_Down, 2 * line},
            {Qt::Key_PageDown, 2 * line + page},
            {Qt::Key_Up, line + page},
            {Qt::Key_PageUp, line},
            {Qt::Key_End, bar->maximum()},
            {Qt::Key_Right, bar->maximum()},
            {Qt::Key_Home, 0},
            {Qt::Key_Left, 0},
        };
        for (const auto& m : moves) {
            KeyAsX(help.lstHelp, m.key);
            EXPECT_EQ(bar->value(), m.at) << m.key;
            EXPECT_TRUE(help.isVisible()) << m.key;
        }
    }
    for (const auto& [key, modifiers] :
         std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{{Qt::Key_Escape, Qt::NoModifier},
                                                                {Qt::Key_Return, Qt::NoModifier},
                                                                {Qt::Key_Space, Qt::NoModifier},
                                                                {Qt::Key_Tab, Qt::NoModifier},
                                                                {Qt::Key_F1, Qt::NoModifier},
                                                                {Qt::Key_Q, Qt::AltModifier},
                                                                {Qt::Key_A, Qt::ShiftModifier}}) {
        // A window is used up by the key that closes it, so each key gets a new one.
        frmHelp help(ctx);
        shown(help);
        ChordAsX(help.lstHelp, key, modifiers);
        EXPECT_FALSE(help.isVisible()) << key;
        // Escape has to give Accepted like the other keys, although a plain QDialog answers Escape
        // with Rejected.
        EXPECT_EQ(help.result(), QDialog::Accepted) << key;
    }
}

// Topics are padded with empty lines: the list ends at the topic's last line
// of text, and empty lines within the text stay.
TEST_F(DialogsTest, HelpEndsAtTheTopicsLastLineOfText) {
    school.writeFile(school.inData("BV81Help.txt"),
                     "Title\r\nFirst.\r\n\r\nSecond.\r\n\r\n   \r\n\r\nNext Title\r\n");
    state.help = {1, 7, "Title", 0};
    EXPECT_EQ(frmHelp::topicLines(state, school.inData("BV81Help.txt")),
              (QStringList{" ", "Title", "First.", "", "Second.", " "}));
    // A range with nothing but padding keeps one empty line between the two framing ones, so the
    // result has three entries and not two.
    state.help = {5, 7, "Empty", 0};
    EXPECT_EQ(frmHelp::topicLines(state, school.inData("BV81Help.txt")),
              (QStringList{" ", "", " "}));
}

// A line wider than the list wraps inside it instead of running off its edge.
TEST_F(DialogsTest, HelpWrapsALongLineWithinTheList) {
    // The long line comes to 420 characters, 30 times the 14 of "several words ", against the five
    // of "short", which gives the height of a single row.
    QByteArray text = "short\r\n";
    for (int i = 0; i < 30; ++i)
        text += "several words ";
    text += "\r\n";
    school.writeFile(school.inData("BV81Help.txt"), text);
    state.help = {1, 2, "Long", 0};
    frmHelp help(ctx);
    help.show();
    // Where a line wraps depends on the width of the list, so the rectangles are measured only
    // once the window is on the screen. Item 0 is the blank frame line, which puts the file's two
    // lines at 1 and 2.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    const QRect shortLine = help.lstHelp->visualItemRect(help.lstHelp->item(1));
    const QRect longLine = help.lstHelp->visualItemRect(help.lstHelp->item(2));
    EXPECT_GE(longLine.height(), 2 * shortLine.height());
    EXPECT_LE(longLine.right(), help.lstHelp->viewport()->width());
}

// Uses the help text from the source tree, not one the test writes. A line added to or removed
// from that text shifts the topics after it, and the titles then no longer stand on the first line
// of their ranges.
TEST_F(DialogsTest, ShippedHelpFileTitlesTheRangesTheWindowsCite) {
    const QString shipped = QStringLiteral(BV_SOURCE_DIR) + "/data/BV81Help.txt";
    const struct {
        int first, last;
        QString title;
    } cited[] = {{1, 29, "Main Window File Menu"},
                 {30, 49, "About the Brelvano Main Window"},
                 {1013, 1040, "Income Posting Date"},
                 {1710, 1741, "Selecting Printer Fonts and Font Sizes"},
                 {3300, 3314, "Bulk E-Mail to Multiple Classes"}};
    for (const auto& c : cited) {
        state.help = {c.first, c.last, c.title, 0};
        const QStringList lines = frmHelp::topicLines(state, shipped);
        // The bound is the number of lines in the range plus the two framing ones, 22 for 30 to
        // 49. Fewer are allowed because padding at the end of a topic is dropped.
        EXPECT_LE(lines.size(), c.last - c.first + 3);
        EXPECT_EQ(lines.value(1), c.title);
        // The entry before the closing blank is the topic's last line, which must hold text once
        // the padding is cut.
        EXPECT_FALSE(lines.value(lines.size() - 2).trimmed().isEmpty()) << c.title.toStdString();
    }
}

namespace {

// The words of a title or a line, lower case; "the" says nothing of the
// topic. A reminder's text names the reminder.
QStringList topicWords(const QString& text) {
    // Punctuation and blanks both split words, so "Bulk E-Mail" becomes "bulk", "e" and "mail",
    // and "About the Brelvano Main Window" becomes four words without "the". Letters outside a to
    // z split words too. The pattern is static so that it is built only once.
    static const QRegularExpression nonWord(QStringLiteral("[^a-z0-9]+"));
    QStringList words = text.toLower().split(nonWord, Qt::SkipEmptyParts);
    words.removeAll(QStringLiteral("the"));
    return words;
}

// Closing quotes and brackets may follow the full stop, question or exclamation mark: a line
// ending in done.") passes, one ending in a colon or a bare word does not. Trimming comes first
// because the pattern is tied to the end of the line.
bool endsASentence(const QString& line) {
    static const QRegularExpression end(QStringLiteral(R"re([.!?]["')]*$)re"));
    return end.match(line.trimmed()).hasMatch();
}

} // namespace

// Every "first, last, title" the sources cite (the help tables) reads as whole
// sentences about that topic: it opens with its own title (a range shown under
// several titles opens with a heading that names each), holds no other topic's
// title, no run of empty lines within its text, ends at a sentence end, and a
// line the window appends to is not a bare title.
TEST_F(DialogsTest, EveryHelpRangeTheCodeCitesReadsWhole) {
    // The names-file program's windows cite its own help file.
    const QString shipped = QStringLiteral(BV_SOURCE_DIR) + "/data/BV81Help.txt";
    const QString namesShipped = QStringLiteral(BV_SOURCE_DIR) + "/data/NonStud/NonHelp8.txt";
    // Matches two numbers and a string literal, with or without QStringLiteral around it, as in
    // 30, 49, "About the Brelvano Main Window". White space may include a line break, so a
    // citation split over two source lines is found. The title is taken as written in the source,
    // with any backslash escapes still in it.
    const QRegularExpression cite(
        QStringLiteral(R"re(\b(\d+),\s*(\d+),\s*(?:QStringLiteral\()?"((?:[^"\\]|\\.)*)")re"));
    // A multimap, since one range may be cited under several titles. uniqueKeys later gives each
    // range once, and values(range) gives its titles.
    QMultiMap<QPair<int, int>, QString> ranges; // range -> the titles it is cited with
    QMultiMap<QPair<int, int>, QString> namesRanges;
    QDirIterator it(QStringLiteral(BV_SOURCE_DIR) + "/src", {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The folder of the citing source decides which help file the range is checked against,
        // since the same line numbers mean different topics in the two files.
        auto& into = file.fileName().contains("/src/namesfile/") ? namesRanges : ranges;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = cite.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            const int first = hit.captured(1).toInt(), last = hit.captured(2).toInt();
            // The pattern also fits numbers that are no range. Descending pairs, such as 2024, 9
            // before a string, are dropped here, and so is a first line of 0, because help lines
            // count from 1.
            if (first >= 1 && first <= last)
                into.insert({first, last}, hit.captured(3));
        }
    }
    // The walk finds what it should: the student window's and the main window's topics.
    ASSERT_GE(ranges.uniqueKeys().size(), 30);
    for (const QPair<int, int>& known : {QPair{1679, 1707}, QPair{1879, 1901}, QPair{3280, 3298},
                                         QPair{30, 49}, QPair{1013, 1040}})
        EXPECT_TRUE(ranges.contains(known)) << known.first;
    EXPECT_TRUE(namesRanges.contains(QPair{30, 50}));

    // What the window appends to its lines, as a late-fee run and a school at
    // location 2 show them.
    state.handOver.HandOverText = QStringLiteral("5.00");
    state.config.ConfigOptions[6] = "1";
    // A failed ASSERT in here leaves only the lambda, so the remaining ranges of that help file
    // are skipped while the code after the call still runs.
    auto check = [&](const QMultiMap<QPair<int, int>, QString>& cited, const QString& helpFile) {
        QFile raw(helpFile);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        QStringList fileLines;
        for (const QByteArray& line : raw.readAll().split('\n'))
            fileLines << legacy::fromCp1252(line.endsWith('\r') ? line.chopped(1) : line);
        // Holds the titles of one help file only, trimmed and in lower case. Lines are brought
        // into the same form before they are looked up.
        QSet<QString> allTitles;
        for (const QString& t : cited.values())
            allTitles.insert(t.trimmed().toLower());
        const auto keys = cited.uniqueKeys();
        for (const auto& range : keys) {
            for (const QString& title : cited.values(range)) {
                SCOPED_TRACE(QString("%1-%2 %3").arg(range.first).arg(range.second).arg(title).toStdString());
                state.help = {range.first, range.second, title, 0};
                QStringList lines = frmHelp::topicLines(state, helpFile);
                ASSERT_LE(lines.size(), range.second - range.first + 3);
                lines = lines.mid(1, lines.size() - 2); // the window's own blank lines
                // A topic may open on the empty last line of the topic before it.
                const bool shared = std::any_of(keys.begin(), keys.end(), [&](const auto& other) {
                    return other.second == range.first && other.first < range.first;
                });
                // Skips one line at most, and only if another cited range ends on this very line.
                // A topic that opens on an empty line without such a neighbour still fails the
                // heading check.
                int at = shared && lines.at(0).trimmed().isEmpty() ? 1 : 0;
                // Only the presence of the words counts, not their order, and the heading may hold
                // more of them. That is how one heading can serve several titles.
                const QStringList opening = topicWords(lines.at(at));
                for (const QString& word : topicWords(title))
                    EXPECT_TRUE(opening.contains(word))
                        << "opens with \"" << lines.at(at).toStdString() << "\"";
                // Steps back over empty lines so that the sentence check meets real text. Stopping
                // at the heading keeps the index within the list.
                int last = int(lines.size()) - 1;
                while (last > at && lines.at(last).trimmed().isEmpty())
                    --last;
                EXPECT_TRUE(endsASentence(lines.at(last)))
                    << "ends with \"" << lines.at(last).toStdString() << "\"";
                // Starts after the heading, so i - 1 is a valid index. The topic's own title may
                // come up again in its text; another topic's title means that the range runs into
                // its neighbour.
                for (int i = at + 1; i <= last; ++i) {
                    const int n = range.first + i;
                    const QString trimmed = lines.at(i).trimmed().toLower();
                    EXPECT_FALSE(allTitles.contains(trimmed) && trimmed != title.trimmed().toLower())
                        << "another topic's title at line " << n;
                    EXPECT_FALSE(trimmed.isEmpty() && lines.at(i - 1).trimmed().isEmpty())
                        << "empty lines run on at line " << n;
                }
                // A difference from the file is the sign that the window appended something, so
                // the test needs no list of such lines. The heading is included, as it is the
                // likeliest line to be a bare title.
                for (int i = 0; i < lines.size(); ++i) {
                    const QString& inFile = fileLines.value(range.first + i - 1);
                    if (lines.at(i) != inFile) { // the window appended to it
                        EXPECT_FALSE(allTitles.contains(inFile.trimmed().toLower()))
                            << "text appended to a title at line " << range.first + i;
                    }
                }
            }
        }
    };
    check(ranges, shipped);
    // The profile is changed between the two checks because topicLines is given this state; the
    // names file's ranges are to be read under its own profile.
    state.profile = ProgramProfile::NamesFile();
    check(namesRanges, namesShipped);
}

// --- input ---------------------------------------------------------------------

TEST_F(DialogsTest, InputSavesTheTextAndTheLastMessageFile) {
    // The handler has to be set before edit is called, as edit does not return until the window is
    // done. Ctrl+Enter puts a line break into the text, while plain Enter only moves on, so the
    // result holds one break and not two.
    fakes.dialogs.setModalHandler([](QWidget* w) {
        auto* input = static_cast<frmInput*>(w);
        EXPECT_EQ(input->windowTitle(), "Enter Memo/Message:");
        EXPECT_EQ(input->txt1->toPlainText(), "First line");
        input->txt1->moveCursor(QTextCursor::End);
        QTest::keyClick(input->txt1, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(input->txt1, "Second");
        QTest::keyClick(input->txt1, Qt::Key_Return); // moves on, types nothing
        input->cmdCommand[0]->click();
        return 1;
    });
    EXPECT_EQ(frmInput::edit(ctx, "X", "First line"), "First line\r\nSecond");
    // The file gets a closing CR LF that the returned text does not have.
    EXPECT_EQ(school.readFile(school.inYearStudio("LastE-MailMessage.txt")),
              "First line\r\nSecond\r\n");
}

// Enter in the text puts the caret on "Save as Displayed then Close", as the
// help says; a user who types on has not finished: letters, figures and the
// blank go on at the end of the text (within the caller's limit), nothing
// beeps and nothing is saved, until Enter again, Alt+S or a click on the
// button saves the whole text.
TEST_F(DialogsTest, InputTypingOnAfterEnterGoesOnInTheText) {
    enum class Save { Enter, AltS, Click };
    // The last row checks the limit: 296 characters and " ab" would make 299, but 298 is the most
    // a memo holds, so the blank and the "a" go in and the "b" is refused.
    const struct {
        const char* name;
        const char* caller;
        QString handed;
        QString typed; // right after Enter
        Save save;
        QString saved;
    } cases[] = {
        {"a message, Enter again", "", "Recital on Friday", " and Saturday 7pm", Save::Enter,
         "Recital on Friday and Saturday 7pm"},
        {"a memo, Alt+S", "S", "Pays by check", " 2x a month", Save::AltS,
         "Pays by check 2x a month"},
        {"a message, a click", "", "Line one\r\nLine two", " ends here", Save::Click,
         "Line one\r\nLine two ends here"},
        {"a memo at its limit", "F", QString(296, 'x'), " ab", Save::Enter,
         QString(296, 'x') + " a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake counts beeps over the whole test, so each row compares with the count at its
        // start.
        const int beeps = fakes.dialogs.beeps();
        fakes.dialogs.setModalHandler([&](QWidget* w) {
            auto* input = static_cast<frmInput*>(w);
            input->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(input));
            // The caret is put at the start on purpose: text typed after Enter must still land at
            // the end.
            input->txt1->moveCursor(QTextCursor::Start); // wherever the caret was
            KeyAsX(input->txt1, Qt::Key_Return);
            EXPECT_TRUE(input->cmdCommand[0]->hasFocus());
            // KeyboardTarget is asked again for each character, since the focus moves from the
            // button back to the text after the first one. Three rows begin with a blank, which on
            // a focused button would normally press it and so save too early.
            for (const QChar ch : c.typed) {
                if (ch == QLatin1Char(' '))
                    KeyAsX(KeyboardTarget(), Qt::Key_Space);
                else
                    TypeInto(KeyboardTarget(), QString(ch));
            }
            EXPECT_TRUE(input->isVisible()) << "saved by typing";
            EXPECT_TRUE(input->txt1->hasFocus());
            switch (c.save) {
            // Two Enters are needed: the first moves from the text to the button again, and the
            // second presses it.
            case Save::Enter:
                KeyAsX(input->txt1, Qt::Key_Return);
                EXPECT_TRUE(input->cmdCommand[0]->hasFocus());
                KeyAsX(KeyboardTarget(), Qt::Key_Return);
                break;
            case Save::AltS:
                ChordAsX(KeyboardTarget(), Qt::Key_S, Qt::AltModifier);
                break;
            case Save::Click:
                QTest::mouseClick(input->cmdCommand[0], Qt::LeftButton);
                break;
            }
            // An access key clicks its button a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !input->isVisible(); }));
            return input->result();
        });
        // Starts as false so that the check for true proves that edit set it.
        bool saved = false;
        EXPECT_EQ(frmInput::edit(ctx, c.caller, c.handed, &saved), c.saved);
        EXPECT_TRUE(saved);
        EXPECT_EQ(school.readFile(school.inYearStudio("LastE-MailMessage.txt")),
                  legacy::toCp1252(c.saved) + "\r\n");
        // Leaves out the row that fills the limit, where a character is refused; the silence asked
        // for here concerns typing that fits.
        if (c.saved.size() < 298) {
            EXPECT_EQ(fakes.dialogs.beeps(), beeps);
        }
    }
}

TEST_F(DialogsTest, InputDoNotSaveHandsBackADot) {
    for (const QString& text : {QString(), QString("A memo")}) {
        // Set to the opposite of what is expected, here and again before the second call, so that
        // a flag edit never touched would show. The button and Escape must both hand back "." and
        // report that nothing was saved, for an empty text as for a filled one.
        bool saved = true;
        fakes.dialogs.setModalHandler([](QWidget* w) {
            static_cast<frmInput*>(w)->cmdCommand[1]->click();
            return 0;
        });
        EXPECT_EQ(frmInput::edit(ctx, "S", text, &saved), ".");
        EXPECT_FALSE(saved);
        saved = true;
        fakes.dialogs.setModalHandler([](QWidget* w) {
            QTest::keyClick(static_cast<frmInput*>(w)->txt1, Qt::Key_Escape);
            return 0;
        });
        EXPECT_EQ(frmInput::edit(ctx, "F", text, &saved), ".");
        EXPECT_FALSE(saved);
    }
    // Checked after four cancelled windows and before the saving one below, which may write the
    // file.
    EXPECT_FALSE(QFile::exists(school.inYearStudio("LastE-MailMessage.txt")));
    // A "." saved is the user's own text, told apart by saved.
    bool saved = false;
    fakes.dialogs.setModalHandler([](QWidget* w) {
        static_cast<frmInput*>(w)->cmdCommand[0]->click();
        return 1;
    });
    EXPECT_EQ(frmInput::edit(ctx, "F", ".", &saved), ".");
    EXPECT_TRUE(saved);
}

// "Do NOT Save" tells what it does: a memo stays as it was, a message is set
// to nothing.
TEST_F(DialogsTest, InputDoNotSaveSaysWhatItDoes) {
    const struct {
        const char* caller;
        QString tip;
    } cases[] = {{"S", " Closes The Window And Leaves The Memo As It Was "},
                 {"F", " Closes The Window And Leaves The Memo As It Was "},
                 {"C", " Closes The Window And Sets The Message To Nothing  "},
                 {"", " Closes The Window And Sets The Message To Nothing  "}};
    for (const auto& c : cases) {
        // The caller code has to be in state before the window is built, because the tool tip is
        // already looked at right after construction.
        state.handOver.CallerCode = c.caller;
        frmInput w(ctx);
        EXPECT_EQ(w.cmdCommand[1]->toolTip(), c.tip) << c.caller;
        EXPECT_EQ(w.cmdCommand[0]->toolTip(), " Closes The Window And Saves Any Text Above ");
    }
}

TEST_F(DialogsTest, InputRefusesTypingPastTheLimitOfItsCaller) {
    const struct {
        QString caller;
        int limit; // 0 none
    } cases[] = {{"S", 298}, {"F", 298}, {"C", 140}, {"M", 0}};
    // Typing 300 characters goes past both limits: "S" and "F" keep 298, "C" keeps 140, and "M"
    // keeps the full 300. For "C" the text handed over is not shown, so its box starts empty.
    for (const auto& c : cases) {
        fakes.dialogs.setModalHandler([&](QWidget* w) {
            auto* input = static_cast<frmInput*>(w);
            EXPECT_EQ(input->txt1->toPlainText(), c.caller == "C" ? "" : "abc");
            input->txt1->clear();
            QTest::keyClicks(input->txt1, QString(300, 'm'));
            input->cmdCommand[0]->click();
            return 1;
        });
        const QString back = frmInput::edit(ctx, c.caller, "abc");
        EXPECT_EQ(back.size(), c.limit ? c.limit : 300) << c.caller.toStdString();
    }
    // A line break counts two, as stored; pasting is cut to the room left.
    fakes.dialogs.setModalHandler([](QWidget* w) {
        auto* input = static_cast<frmInput*>(w);
        // From 297 characters a line break would make 299 and is refused, while "y" still fits and
        // makes 298. No room is left for "zzz", so the insertion adds nothing and the result is
        // the 297 characters and "y".
        input->txt1->setStoredText(QString(297, 'x'));
        input->txt1->moveCursor(QTextCursor::End);
        QTest::keyClick(input->txt1, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(input->txt1, "y");
        input->txt1->insertPlainText("zzz");
        input->cmdCommand[0]->click();
        return 1;
    });
    EXPECT_EQ(frmInput::edit(ctx, "S", ""), QString(297, 'x') + "y");
}

TEST_F(DialogsTest, InputForBulkMailOffersTheLastSavedMessage) {
    school.writeFile(school.inYearStudio("LastE-MailMessage.txt"), "Dear parents,\r\nSee you!\r\n");
    // The question has to be expected before edit runs, as the answer decides what the box holds
    // when the handler sees it. With Yes, the saved message follows the text handed over and does
    // not replace it.
    fakes.dialogs.expectMessage("Bulk E-Mail Message.", Answer::Yes,
                                "Do you want to load the most recently saved message?");
    fakes.dialogs.setModalHandler([](QWidget* w) {
        auto* input = static_cast<frmInput*>(w);
        EXPECT_EQ(input->txt1->storedText(), "Hi\r\nDear parents,\r\nSee you!\r\n");
        input->cmdCommand[1]->click();
        return 0;
    });
    frmInput::edit(ctx, "E", "Hi\r\n");
    // The caller code is used up by the call, so the next window does not inherit the bulk mail
    // behaviour.
    EXPECT_EQ(state.handOver.CallerCode, "");

    // No saved message yet: the file is made, the text stays as handed over.
    QFile::remove(school.inYearStudio("LastE-MailMessage.txt"));
    fakes.dialogs.expectMessage("Bulk E-Mail Message.", Answer::Yes);
    fakes.dialogs.setModalHandler([](QWidget* w) {
        EXPECT_EQ(static_cast<frmInput*>(w)->txt1->storedText(), "Hi");
        return 0;
    });
    frmInput::edit(ctx, "E", "Hi");
    EXPECT_TRUE(QFile::exists(school.inYearStudio("LastE-MailMessage.txt")));
}

TEST_F(DialogsTest, InputLengthHelp) {
    // Expected before the click, since the click is what brings up the message.
    fakes.dialogs.expectMessage("Maximum Length", Answer::OK,
                                "The maximum length of the message on SRCs is 140 characters.");
    state.handOver.CallerCode = "S";
    frmInput input(ctx);
    input.cmdMessageLength->click();
}

// --- date ----------------------------------------------------------------------

class DateWindowTest : public DialogsTest {
protected:
    // The base set-up comes first because it fills state, and the income date set afterwards must
    // hold. The labels are attached last, so they begin with today's date, for which they stay
    // empty and hidden.
    void SetUp() override {
        DialogsTest::SetUp();
        state.setIncomeDate(today);
        followIncomeDateOnRecordWindow(ctx, &studentLabel);
        followIncomeDateOnRecordWindow(ctx, &familyLabel);
        followIncomeDateOnLedger(ctx, &ledgerLabel);
    }

    // A fixed day keeps the expected dates constant. It must be the day the program itself takes
    // for today, since Esc is expected to set exactly this date.
    const QDate today{2024, 9, 3};
    QWidget opener;
    QLabel studentLabel, familyLabel, ledgerLabel;
};

TEST_F(DateWindowTest, PickingADayAndSavingSetsTheIncomeDateAndTheLabelsFollow) {
    QSignalSpy changed(&state, &ProgramState::incomeDateChanged);
    // Unlike the modal windows, open returns while the window is still up. The disabled opener is
    // what keeps the user from working behind it, so each way out has to enable it again.
    frmSelectDate* w = frmSelectDate::open(ctx, &opener, "S");
    EXPECT_EQ(state.handOver.DateCallerCode, "S");
    EXPECT_FALSE(opener.isEnabled());
    EXPECT_EQ(w->MonthView1->selectedDate(), today);
    EXPECT_TRUE(studentLabel.isHidden());

    // Emits the calendar's signal directly, so no mouse position is needed. The date changes at
    // the pick itself, before OK, and the signal count of 1 shows that one pick announces one
    // change.
    emit w->MonthView1->clicked(QDate(2024, 9, 2));
    EXPECT_EQ(state.incomeDate(), QDate(2024, 9, 2));
    EXPECT_EQ(changed.count(), 1);
    for (QLabel* l : {&studentLabel, &familyLabel}) {
        EXPECT_EQ(l->text(), "Income Date = Sep 02 2024");
        EXPECT_FALSE(l->isHidden());
    }
    EXPECT_EQ(ledgerLabel.text(), "Income Date\nSep 02 2024");

    // The window deletes itself after closing. A QPointer turns null when that happens, where the
    // raw pointer w would dangle.
    QPointer<frmSelectDate> alive(w);
    w->OKButton->click();
    // Deferred deletion waits for an event loop, which a test body does not run by itself, so
    // those events are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opener.isEnabled());
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(state.incomeDate(), QDate(2024, 9, 2));

    // Picking today again hides the labels.
    w = frmSelectDate::open(ctx, &opener, "L");
    emit w->MonthView1->clicked(today);
    w->OKButton->click();
    EXPECT_TRUE(studentLabel.isHidden());
    EXPECT_EQ(studentLabel.text(), "");
    EXPECT_EQ(ledgerLabel.text(), "");
}

TEST_F(DateWindowTest, EscSetsTodayAndEnablesTheCaller) {
    // The Esc key, and a close box a window manager adds all the same.
    const std::function<void(frmSelectDate*)> leaves[] = {
        [](frmSelectDate* w) { QTest::keyClick(w->MonthView1, Qt::Key_Escape); },
        [](frmSelectDate* w) { w->close(); },
    };
    for (const auto& leave : leaves) {
        // An earlier date and then a pick of August 1 come before leaving, so today can only be
        // the result of leaving: neither the old date nor the picked one may survive.
        state.setIncomeDate(QDate(2024, 8, 30));
        EXPECT_FALSE(familyLabel.isHidden());
        frmSelectDate* w = frmSelectDate::open(ctx, &opener, "F");
        emit w->MonthView1->clicked(QDate(2024, 8, 1));
        leave(w);
        EXPECT_EQ(state.incomeDate(), today);
        EXPECT_TRUE(opener.isEnabled());
        EXPECT_TRUE(familyLabel.isHidden());
        EXPECT_EQ(ledgerLabel.text(), "");
    }
}

TEST_F(DateWindowTest, TypedDatesAreReadInTheFixedForms) {
    const struct {
        QString typed;
        QDate expected; // invalid: refused
    } cases[] = {{"Sep 01 2024", QDate(2024, 9, 1)},
                 {"8/15/2024", QDate(2024, 8, 15)},
                 {"13/45/2024", QDate()},
                 {"Smarch 1", QDate()}};
    for (const auto& c : cases) {
        state.setIncomeDate(today);
        frmSelectDate* w = frmSelectDate::open(ctx, &opener, "M");
        // A refused date costs exactly one beep and leaves the income date at today; an accepted
        // one is silent. The typed characters gather in lblTyped, and Enter is what has them read.
        const int beeps = fakes.dialogs.beeps();
        QTest::keyClicks(w->MonthView1, c.typed);
        EXPECT_EQ(w->lblTyped->text(), c.typed);
        QTest::keyClick(w->MonthView1, Qt::Key_Return);
        EXPECT_EQ(state.incomeDate(), c.expected.isValid() ? c.expected : today)
            << c.typed.toStdString();
        EXPECT_EQ(fakes.dialogs.beeps() - beeps, c.expected.isValid() ? 0 : 1);
        w->OKButton->click();
    }
}

// A keyboard user moves the highlight with the keys X sends and leaves by Save
// (Alt+S, or Space or Enter on the button), Enter on a day, or Esc: the income
// date is always the day the calendar showed when the window was left.
TEST_F(DateWindowTest, TheDayTheKeysMoveToIsTakenAndSaveKeepsIt) {
    using Keys = std::vector<Qt::Key>;
    // The dates count from Tuesday, September 3: two days left is September 1, and End is the last
    // day of the month, September 30. Up goes a week back to August 27, and Page Down then a month
    // on to September 27. Esc gives up the day reached and sets today.
    const struct {
        const char* what;
        Keys onCalendar;
        bool enterPicks; // Enter on the calendar after the keys: the focus goes to Save
        std::function<void(frmSelectDate*)> leave;
        QDate expected;
    } cases[] = {
        {"Left, Left, Alt+S", {Qt::Key_Left, Qt::Key_Left}, false,
         [](frmSelectDate* w) { ChordAsX(w->focusWidget(), Qt::Key_S, Qt::AltModifier); },
         QDate(2024, 9, 1)},
        {"Right, Enter, Space on Save", {Qt::Key_Right}, true,
         [](frmSelectDate* w) { KeyAsX(w->OKButton, Qt::Key_Space); }, QDate(2024, 9, 4)},
        {"End, Enter, Enter on Save", {Qt::Key_End}, true,
         [](frmSelectDate* w) { KeyAsX(w->OKButton, Qt::Key_Return); }, QDate(2024, 9, 30)},
        {"Up, Page Down, Alt+S", {Qt::Key_Up, Qt::Key_PageDown}, false,
         [](frmSelectDate* w) { ChordAsX(w->focusWidget(), Qt::Key_S, Qt::AltModifier); },
         QDate(2024, 9, 27)},
        {"Down, Esc", {Qt::Key_Down}, false,
         [](frmSelectDate* w) { KeyAsX(w->focusWidget(), Qt::Key_Escape); }, today},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.setIncomeDate(today);
        QPointer<frmSelectDate> w = frmSelectDate::open(ctx, &opener, "S");
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // The keys go to the widget inside the calendar that holds the focus, as a real keyboard's
        // would. The checks below make sure that it belongs to the calendar and is not, say, the
        // Save button.
        QWidget* calendar = w->focusWidget();
        ASSERT_NE(calendar, nullptr);
        ASSERT_TRUE(w->MonthView1->isAncestorOf(calendar));
        for (Qt::Key key : c.onCalendar)
            KeyAsX(calendar, key);
        // The day moved to is the income date at once, and the labels say so.
        EXPECT_EQ(state.incomeDate(), w->MonthView1->selectedDate());
        // The label is hidden exactly when the day reached is today, so this one comparison covers
        // both states.
        EXPECT_EQ(studentLabel.isHidden(), w->MonthView1->selectedDate() == today);
        EXPECT_EQ(w->focusWidget(), calendar);
        // Enter on a day hands the focus to Save, which is why these rows leave by a key on the
        // button. In the other rows the focus is still on the calendar.
        if (c.enterPicks) {
            KeyAsX(calendar, Qt::Key_Return);
            EXPECT_EQ(w->focusWidget(), w->OKButton);
        }
        c.leave(w);
        // An access key clicks its button a moment later, as a button shows the press.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_TRUE(opener.isEnabled());
        EXPECT_EQ(state.incomeDate(), c.expected);
        EXPECT_EQ(studentLabel.text(), c.expected == today
                                           ? QString()
                                           : "Income Date = " + incomeDateText(c.expected));
    }
}

// The window opens on the income date in force: Save without a pick keeps
// that day, which is the day shown.
TEST_F(DateWindowTest, SaveWithoutAPickKeepsTheDayShown) {
    // A date in another month than today's, so that the month shown is tested along with the
    // selected day.
    state.setIncomeDate(QDate(2024, 8, 20));
    EXPECT_EQ(familyLabel.text(), "Income Date = Aug 20 2024");
    frmSelectDate* w = frmSelectDate::open(ctx, &opener, "F");
    EXPECT_EQ(w->MonthView1->selectedDate(), QDate(2024, 8, 20));
    EXPECT_EQ(w->MonthView1->monthShown(), 8);
    w->OKButton->click();
    EXPECT_EQ(state.incomeDate(), QDate(2024, 8, 20));
    EXPECT_EQ(familyLabel.text(), "Income Date = Aug 20 2024");
    EXPECT_FALSE(familyLabel.isHidden());
}
