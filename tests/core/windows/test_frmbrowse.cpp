/*
 * Runs the browse window against a school year's folders on disk and checks its tree, file list,
 * text box, deletion, help and escape. Each test builds a BrowseEnv, which creates the folders and
 * files first; open() then makes the window from the shared state and context. The window's
 * handlers are called directly, in the order a user's clicks would trigger them: a folder first,
 * then a file, then a button. Message boxes are scripted, so an expected box and its answer are
 * queued before the handler that raises it.
 */
#include "core/windows/frmBrowse.h"

#include "core/windows/navigator.h"
#include "core/windows/windowtables.h"
#include "support/schoolenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

// A year of three locations, each with its sent-mail and transaction folders.
struct BrowseEnv : test::SchoolEnv {
    // Takes the inherited state, which already exists here because base classes are constructed
    // before members.
    Navigator nav{state};
    // Empty until open() runs; node() and select() dereference it, so open() has to come first.
    std::unique_ptr<frmBrowse> w;
    // Not owned here: it points to the widget that nav hands out and unloads.
    QWidget* lists = nullptr;

    BrowseEnv() : test::SchoolEnv(QStringLiteral("2024-25")) {
        ctx.navigator = &nav;
        // Full rights by default. Tests that need less change this before they call open().
        state.access = AccessState{2, true};
        for (const char* loc : {"STUDIO1", "STUDIO2", "Studio3"}) // one copied in as spelled elsewhere
            for (const char* sub : {"E-Mails Sent", "EFT Transactions", "Recital Documents", "Account Ledgers"})
                QDir().mkpath(school.inData(QStringLiteral("2024-25/%1/%2").arg(loc, sub)));
        // Name order and date order differ on purpose of the sort checks: by name Notes, Old, Run;
        // by date Old (July), Notes (August), Run (September).
        put("STUDIO1/Notes.TXT", "first line\nsecond line\n", QDate(2024, 8, 1));
        put("STUDIO1/Old.TXT.BAK", "x", QDate(2024, 7, 1));
        put("STUDIO1/Run.log", "ran", QDate(2024, 9, 2));
        put("STUDIO1/E-Mails Sent/AAbvwMark.txt", "m", QDate(2024, 1, 1));
        put("STUDIO1/E-Mails Sent/Letter.tmp", "l", QDate(2024, 1, 2));
        put("STUDIO1/EFT Transactions/Upload.tmp", "u", QDate(2024, 1, 3));
        put("STUDIO1/EFT Transactions/Upload.txt", "u", QDate(2024, 1, 3));
        put("STUDIO1/Account Ledgers/Ledger.txt", "l", QDate(2024, 1, 4));
        put("STUDIO2/Two.TXT", "two", QDate(2024, 1, 5));
        put("STUDIO2/E-Mails Sent/Sent.txt", "sent", QDate(2024, 1, 6));
        put("Studio3/Three.TXT", "three", QDate(2024, 1, 7));
        // A bare widget is enough, since the tests look only at whether it is enabled.
        nav.registerWindow("frmLists", [] {
            auto* l = new QWidget;
            l->setObjectName("frmLists");
            return l;
        });
        lists = nav.window("frmLists");
        // Starts disabled so that the escape test can see it become enabled again.
        lists->setEnabled(false);
    }
    // The browse window goes first, while the navigator and state it was built with are still
    // alive. Deletions requested with deleteLater wait for an event loop, which these tests do not
    // run, so they are flushed by hand.
    ~BrowseEnv() {
        w.reset();
        nav.unload("frmLists");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void put(const QString& relative, const QByteArray& bytes, const QDate& date) {
        const QString path = school.inData("2024-25/" + relative);
        school.writeFile(path, bytes);
        QFile f(path);
        // setFileTime needs an open file, and ReadWrite keeps the bytes just written, whereas
        // WriteOnly alone would truncate them.
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime);
    }
    frmBrowse& open() {
        w = std::make_unique<frmBrowse>(ctx, BrowseRules::forYear(state));
        // The unique_ptr owns the window. If closing deleted it too, reading it after
        // cmdEscape_Click would touch freed memory and w.reset() would delete it twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return *w;
    }
    // Searches below the year's root item with case-sensitive names. An empty sub gives the
    // location's own item; nullptr means that no such folder is in the tree.
    QTreeWidgetItem* node(const QString& location, const QString& sub = QString()) {
        QTreeWidgetItem* root = w->TreeView1->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i) {
            QTreeWidgetItem* l = root->child(i);
            if (l->text(0) != location)
                continue;
            if (sub.isEmpty())
                return l;
            for (int j = 0; j < l->childCount(); ++j)
                if (l->child(j)->text(0) == sub)
                    return l->child(j);
        }
        return nullptr;
    }
    QTreeWidgetItem* select(const QString& location, const QString& sub, const QString& file) {
        QTreeWidgetItem* n = node(location, sub);
        EXPECT_NE(n, nullptr);
        w->TreeView1->setCurrentItem(n);
        // Changing the current item does not count as a click, so the handler that lists the
        // folder's files is called explicitly.
        w->TreeView1_NodeClick(n);
        const auto found = w->ListView1->findItems(file, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << file.toStdString();
        if (found.isEmpty())
            return nullptr;
        // Only makes the file current; callers still call ListView1_Click themselves.
        w->ListView1->setCurrentItem(found.first());
        return found.first();
    }
};

// Reads the rows in display order, so the result reveals the current sorting.
QStringList column(QTreeWidget* list, int c) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

} // namespace

TEST(frmBrowse, TreeOfTheYearDatesAndSorting) {
    BrowseEnv env;
    frmBrowse& w = env.open();
    EXPECT_EQ(w.windowTitle(), "Browse Brelvano Files in the Year 2024-25");
    QTreeWidgetItem* root = w.TreeView1->topLevelItem(0);
    // The tree shows the path with the platform's separators, while inData is compared with
    // forward slashes.
    EXPECT_EQ(QDir::fromNativeSeparators(root->text(0)), env.school.inData("2024-25"));
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(1)->text(0), "STUDIO2");
    EXPECT_EQ(root->child(1)->childCount(), 4);
    EXPECT_FALSE(w.cmdDeleteFile->isEnabled());
    EXPECT_FALSE(w.cmdCloseTextBox->isEnabled());

    // Only the three files directly in STUDIO1 are expected, not its sub-folders or their
    // contents.
    w.TreeView1_NodeClick(env.node("STUDIO1"));
    w.ListView1->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(column(w.ListView1, 0), (QStringList{"Notes.TXT", "Old.TXT.BAK", "Run.log"}));
    // Dates are shown as year-month-day, a form in which text order and date order agree.
    EXPECT_EQ(column(w.ListView1, 1), (QStringList{"2024-08-01", "2024-07-01", "2024-09-02"}));
    w.ListView1->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(column(w.ListView1, 0), (QStringList{"Old.TXT.BAK", "Notes.TXT", "Run.log"}));
}

TEST(frmBrowse, ShowingAFile) {
    struct Case {
        const char* name;
        QString location, sub, file;
        bool card; // the user has the card and EFT right
        QString title; // the box shown, empty: the text is shown
        QString text;
    };
    // The last suffix decides: Old.TXT.BAK is refused although .TXT is in its name. Run.log is
    // accepted, and a location other than STUDIO1 is refused even for a plain .TXT.
    const std::vector<Case> cases{
        {"text file", "STUDIO1", {}, "Notes.TXT", true, {}, "first line\r\nsecond line\r\n"},
        {"log file", "STUDIO1", {}, "Run.log", true, {}, "ran\r\n"},
        {"backup of a text file", "STUDIO1", {}, "Old.TXT.BAK", true, "Brelvano Data Entry Problem",
         "The file you selected is not a .TXT or .CSV file."},
        {"another location", "STUDIO2", {}, "Two.TXT", true, "Brelvano Data Entry Problem",
         "You can open and display only STUDIO1 Files.\r\nYou selected a STUDIO2 file."},
        {"another location's sub-folder", "STUDIO2", "E-Mails Sent", "Sent.txt", true,
         "Brelvano Data Entry Problem", "You selected a STUDIO2 file."},
        {"a location folder spelled otherwise", "Studio3", {}, "Three.TXT", true,
         "Brelvano Data Entry Problem", "You selected a Studio3 file."},
        {"card folder without the right", "STUDIO1", "EFT Transactions", "Upload.txt", false,
         "Credit Card / EFT Access", {}},
        {"card folder with the right", "STUDIO1", "EFT Transactions", "Upload.txt", true, {}, "u\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseEnv env;
        env.state.access.CardEftAccess = c.card;
        frmBrowse& w = env.open();
        QTreeWidgetItem* n = env.node(c.location, c.sub);
        w.TreeView1->setCurrentItem(n);
        w.TreeView1_NodeClick(n);
        const auto found = w.ListView1->findItems(c.file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // Queued after the folder click, so the box is expected from the double click on the file.
        if (!c.title.isEmpty())
            env.fakes.dialogs.expectMessage(c.title, Answer::OK, c.text);
        w.ListView1_DblClick(found.first());
        env.fakes.dialogs.verifyAllUsed();
        // The window itself is never shown here, so isVisible() would be false in every case;
        // isVisibleTo tells whether the box would appear along with its window.
        EXPECT_EQ(w.Text1->isVisibleTo(&w), c.title.isEmpty());
        EXPECT_EQ(w.cmdCloseTextBox->isEnabled(), c.title.isEmpty());
        if (c.title.isEmpty()) {
            // The text box uses bare newlines. A missing final line end is added, so "ran" reads
            // back as "ran\n", while Notes.TXT, which already ends in one, gets no second.
            EXPECT_EQ(w.Text1->toPlainText(), QString(c.text).replace("\r\n", "\n"));
            env.fakes.dialogs.expectMessage("Note . . .", Answer::OK, "Courier New is the recommended font");
            w.Text1_RightClick();
            // Closing must also empty the box, not just hide it and disable the button.
            w.cmdCloseTextBox_Click();
            EXPECT_FALSE(w.Text1->isVisibleTo(&w));
            EXPECT_FALSE(w.cmdCloseTextBox->isEnabled());
            EXPECT_TRUE(w.Text1->toPlainText().isEmpty());
        }
    }
}

TEST(frmBrowse, DeletingAFile) {
    struct Case {
        const char* name;
        QString sub, file;
        int level;
        bool card;
        bool deleteEnabled; // after the click on the file
        QStringList boxes;  // titles, in order
        Answer answer;      // to the question
        bool deleted;
        int beeps;
    };
    // The same suffix is treated differently by folder: Letter.tmp in E-Mails Sent can be deleted,
    // Upload.tmp in EFT Transactions is refused. At level 1 the button is still enabled, and the
    // refusal comes when it is pressed.
    const std::vector<Case> cases{
        {"level 1", "E-Mails Sent", "Letter.tmp", 1, true, true, {"Function Not Available"}, Answer::OK, false, 0},
        {"marker file", "E-Mails Sent", "AAbvwMark.txt", 2, true, true, {"Delete File Message"}, Answer::OK, false, 0},
        {"tmp in E-Mails Sent", "E-Mails Sent", "Letter.tmp", 2, true, true,
         {"Delete An E-Mail File?", "Deleted"}, Answer::Yes, true, 0},
        {"tmp in EFT Transactions", "EFT Transactions", "Upload.tmp", 2, true, true, {"Delete File Message"},
         Answer::OK, false, 0},
        {"EFT file, No", "EFT Transactions", "Upload.txt", 2, true, true, {"Delete An EFT Transaction File?"},
         Answer::No, false, 0},
        {"card folder without the right", "EFT Transactions", "Upload.txt", 2, false, false,
         {"Credit Card / EFT Access"}, Answer::OK, false, 0},
        {"other folder", "Account Ledgers", "Ledger.txt", 2, true, false, {}, Answer::OK, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseEnv env;
        env.state.access = AccessState{c.level, c.card};
        frmBrowse& w = env.open();
        const QString path = env.school.inData("2024-25/STUDIO1/" + c.sub + "/" + c.file);
        QFile::setPermissions(path, QFileDevice::ReadOwner); // read-only is deleted all the same
        // Where the button stays disabled, the box belongs to the click on the file, so it is
        // queued before that click.
        if (!c.deleteEnabled && !c.boxes.isEmpty())
            env.fakes.dialogs.expectMessage(c.boxes.first());
        QTreeWidgetItem* item = env.select("STUDIO1", c.sub, c.file);
        w.ListView1_Click(item);
        EXPECT_EQ(w.cmdDeleteFile->isEnabled(), c.deleteEnabled);
        if (c.deleteEnabled) {
            // Only the questions start with "Delete An" and get the case's answer; "Delete File
            // Message" and "Deleted" are just acknowledged with OK.
            for (const QString& title : c.boxes)
                env.fakes.dialogs.expectMessage(title, title.startsWith("Delete An") ? c.answer : Answer::OK,
                                                title == "Deleted" ? "Click the " + c.sub + " folder on the left" : QString());
            w.cmdDeleteFile_Click();
        }
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(QFileInfo::exists(path), !c.deleted);
        if (c.deleted) {
            // AAbvwMark.txt is still in the folder, so an empty list means the rows were cleared
            // rather than read again; the "Deleted" box tells the user to click the folder.
            EXPECT_EQ(w.ListView1->topLevelItemCount(), 0);
        }
        // Picks the two cases that reach the question, one answered Yes and one No. It is the
        // first box shown in both, and the delete button ends up disabled either way.
        if (c.boxes.size() > 1 || c.answer == Answer::No) {
            EXPECT_FALSE(w.cmdDeleteFile->isEnabled());
            const auto& q = env.fakes.dialogs.shown()[0];
            EXPECT_TRUE(q.text.contains("to delete the " + c.file + " file?"));
            EXPECT_EQ(q.defaultButton, 2);
        }
    }
}

TEST(frmBrowse, HelpAndEscape) {
    BrowseEnv env;
    QStringList help;
    // Records the title at the moment help is opened, so the window must have filled in the help
    // state before this call.
    env.ctx.helpWindow = [&] { help << env.state.help.HelpTitle; };
    frmBrowse& w = env.open();
    w.ListView1_Click(env.select("STUDIO1", "E-Mails Sent", "Letter.tmp"));
    // Without this, the disabled check after help could pass on a button that was never enabled.
    ASSERT_TRUE(w.cmdDeleteFile->isEnabled());
    w.cmdHelp_Click();
    EXPECT_FALSE(w.cmdDeleteFile->isEnabled());
    EXPECT_EQ(help, QStringList{"Browse 2024-25 Brelvano Files"});
    EXPECT_EQ(env.state.help.HelpFirstLine, 2346);
    // Shown first, so that being invisible afterwards proves that escape closed or hid it.
    w.show();
    w.cmdEscape_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(env.lists->isEnabled());
}

// The Help button shows the question mark of every other window's Help button.
TEST(frmBrowse, TheHelpButtonShowsTheCommonHelpPicture) {
    BrowseEnv env;
    frmBrowse& w = env.open();
    const QImage shown = w.cmdHelp->icon().pixmap(32).toImage();
    const QImage common = HelpPictureIcon(&w).pixmap(32).toImage();
    // Two null images compare equal, so a missing picture would otherwise pass the comparison
    // below.
    ASSERT_FALSE(common.isNull());
    EXPECT_EQ(shown, common);
    EXPECT_EQ(w.cmdHelp->toolTip(), "Help");
}
