/*
 * Tests the explorer window on a small folder tree: browsing, the recursive search with its two
 * button captions, cancelling, import mode and what closing does to another window. The search
 * tests build the window directly and call its click slots, while the import test goes through
 * pickImportFile() and a modal handler. cmdSearch and cmdExit change their meaning with the state
 * of the search, so the captions are checked after each step.
 */
#include "core/windows/frmExplorer.h"

#include "core/windows/navigator.h"
#include "support/schoolenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

struct ExplorerEnv : test::SchoolEnv {
    // Built after the base class, so state already exists; ctx keeps a pointer to this member, so
    // a window using ctx has to be destroyed before the environment.
    Navigator nav{state};
    QString find;
    ExplorerEnv() {
        ctx.navigator = &nav;
        find = school.inData("Find");
        for (const char* d : {"sub1/deep", "sub2", "Locked"})
            QDir().mkpath(find + "/" + d);
        for (const char* f : {"a.csv", "sub1/b.csv", "sub1/deep/c.CSV", "sub2/d.txt", "Locked/e.csv"})
            school.writeFile(find + "/" + f, "x");
        // A link back up the tree is not followed, and an unreadable folder is passed over.
        QFile::link(find, find + "/sub2/up");
        // With no permissions left, an ordinary user cannot list this folder, but the superuser
        // can, which is why the search test accepts two results.
        QFile::setPermissions(find + "/Locked", QFileDevice::Permissions{});
        QDir().mkpath(school.inData("Import Data"));
        school.writeFile(school.inData("Import Data/List.TXT"), "x");
        school.writeFile(school.inData("Import Data/Students.csv"), "x");
    }
    // Runs before the base class is destroyed, so the folder can be read and emptied again by
    // then.
    ~ExplorerEnv() { QFile::setPermissions(find + "/Locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
    // Gives paths relative to the search folder with forward slashes, so expected lists hold
    // wherever the school folder lies.
    QStringList found(frmExplorer& w) const {
        QStringList out;
        for (int i = 0; i < w.lstFoundFiles->count(); ++i)
            out << QDir(find).relativeFilePath(QDir::fromNativeSeparators(w.lstFoundFiles->item(i)->text()));
        return out;
    }
};

} // namespace

TEST(frmExplorer, SearchResetAndCaptions) {
    ExplorerEnv env;
    frmExplorer w(env.ctx);
    EXPECT_EQ(w.windowTitle(), "Brelvano Explorer");
    EXPECT_EQ(w.cmdSearch->text(), "&Search");
    EXPECT_EQ(w.cmdExit->text(), "Esc");
    EXPECT_EQ(w.txtSearchSpec->text(), "*.*");
    EXPECT_EQ(w.lblCriteria->text(), "Search &Criteria:");
    EXPECT_EQ(w.lblfound->text(), "&Files Found:");
    EXPECT_FALSE(w.picResults->isVisibleTo(&w));
    EXPECT_EQ(w.dirPath(), QDir::currentPath());

    w.setDirPath(env.find);
    w.txtSearchSpec->setText("*.csv");
    // The file list shows matches directly in the current folder only; those in sub-folders appear
    // through the search.
    ASSERT_EQ(w.filList->count(), 1);
    EXPECT_EQ(w.filList->item(0)->text(), "a.csv");
    w.filList_DblClick(w.filList->item(0)); // outside import mode: nothing
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());

    w.cmdSearch_Click();
    // sub2 comes first and adds nothing, since d.txt does not match; sub1 gives deep/c.CSV before
    // its own b.csv; Locked follows if readable; a.csv comes last. That c.CSV is found shows that
    // the pattern ignores case.
    const QStringList all = env.found(w);
    // Each folder's sub-folders from the last to the first, then its own files.
    const QStringList expected{"sub1/deep/c.CSV", "sub1/b.csv", "a.csv"};
    if (all.contains("Locked/e.csv")) // the superuser reads every folder
        EXPECT_EQ(all, (QStringList{"sub1/deep/c.CSV", "sub1/b.csv", "Locked/e.csv", "a.csv"}));
    else
        EXPECT_EQ(all, expected);
    EXPECT_EQ(w.lblCount->text(), QString::number(all.size()));
    EXPECT_EQ(w.cmdSearch->text(), "&Reset");
    EXPECT_EQ(w.cmdExit->text(), "E&xit");
    EXPECT_TRUE(w.picResults->isVisibleTo(&w));
    EXPECT_FALSE(w.picControls->isVisibleTo(&w));

    // The same button now clears the results, but the exit button keeps "E&xit" and does not go
    // back to "Esc".
    w.cmdSearch_Click(); // reset
    EXPECT_EQ(w.lstFoundFiles->count(), 0);
    EXPECT_EQ(w.lblCount->text(), "0");
    EXPECT_EQ(w.cmdSearch->text(), "&Search");
    EXPECT_EQ(w.cmdExit->text(), "E&xit");
    EXPECT_FALSE(w.picResults->isVisibleTo(&w));
    EXPECT_TRUE(w.picControls->isVisibleTo(&w));
}

TEST(frmExplorer, CancelStopsDescendingAndASelectedFolderOpensFirst) {
    ExplorerEnv env;
    frmExplorer w(env.ctx);
    w.setDirPath(env.find);
    w.txtSearchSpec->setText("*.csv");
    // Another folder selected in the list: the first click opens it.
    for (int i = 0; i < w.dirList->count(); ++i)
        if (w.dirList->item(i)->text().trimmed() == "sub1")
            w.dirList->setCurrentRow(i);
    w.cmdSearch_Click();
    EXPECT_EQ(w.dirPath(), env.find + "/sub1");
    // That click is used up by opening the folder: sub1 holds b.csv, yet nothing is listed and the
    // button still offers a search.
    EXPECT_EQ(w.lstFoundFiles->count(), 0);
    EXPECT_EQ(w.cmdSearch->text(), "&Search");

    w.setDirPath(env.find);
    QString exitDuring;
    // A zero timer fires only when events are processed, so this runs in the middle of the search
    // started below, the one moment when the exit button reads "Cancel".
    QTimer::singleShot(0, &w, [&] {
        exitDuring = w.cmdExit->text();
        w.cmdExit_Click();
    });
    w.cmdSearch_Click();
    EXPECT_EQ(exitDuring, "Cancel");
    // The sub-folders are skipped, but the starting folder's own files are still listed, which
    // leaves a.csv alone.
    EXPECT_EQ(env.found(w), QStringList{"a.csv"});
    EXPECT_EQ(w.cmdSearch->text(), "&Reset");
    EXPECT_EQ(w.result(), 0); // Cancel only stopped the search
}

TEST(frmExplorer, ImportModeHandsBackACsvFile) {
    ExplorerEnv env;
    env.fakes.dialogs.expectMessage("Import Data", Answer::OK,
                                    "Select (double-click) the File in the Import Data Folder you want to import.")
        .expectMessage("Wrong Selection", Answer::OK, "That is not a .CSV file");
    env.fakes.dialogs.setModalHandler([&](QWidget* window) {
        auto& w = *qobject_cast<frmExplorer*>(window);
        // The value is set only while the picker is open; it is checked to be 0 again after
        // pickImportFile() returns.
        EXPECT_EQ(env.state.handOver.HandOverValue, 65);
        EXPECT_EQ(w.dirPath(), env.school.inData("Import Data"));
        auto item = [&](const QString& name) { return w.filList->findItems(name, Qt::MatchExactly).value(0); };
        w.filList_DblClick(item("List.TXT"));
        EXPECT_EQ(w.result(), 0);
        EXPECT_TRUE(w.ImportFileName.isEmpty());
        w.filList_DblClick(item("Students.csv"));
        // The field holds the bare name in capitals, while the path returned by pickImportFile()
        // keeps the case of the file on disk.
        EXPECT_EQ(w.ImportFileName, "STUDENTS.CSV");
        return w.result();
    });
    const QString chosen = frmExplorer::pickImportFile(env.ctx);
    EXPECT_EQ(chosen, env.school.inData("Import Data/Students.csv"));
    EXPECT_EQ(env.state.handOver.HandOverValue, 0);

    // The opening message comes each time import mode starts, so it has to be queued again for
    // this second run.
    env.fakes.dialogs.expectMessage("Import Data");
    env.fakes.dialogs.setModalHandler([](QWidget* window) {
        qobject_cast<frmExplorer*>(window)->cmdExit_Click();
        return 0;
    });
    EXPECT_EQ(frmExplorer::pickImportFile(env.ctx), QString());
}

TEST(frmExplorer, LeavingEnablesTheListsWindow) {
    ExplorerEnv env;
    env.nav.registerWindow("frmLists", [] { return new QWidget; });
    QWidget* lists = env.nav.window("frmLists");
    lists->setEnabled(false);
    frmExplorer w(env.ctx);
    w.show();
    w.close();
    EXPECT_TRUE(lists->isEnabled());
    env.nav.unload("frmLists");
    // No event loop runs in this test, so deletions put off until later happen only when they are
    // sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
