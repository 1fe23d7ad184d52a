/*
 * Tests the file picker through its static pick() call, with a modal handler playing the user. The
 * handler gets the window that pick() opens, calls the click slots directly on rows looked up by
 * their text, and returns the window's result. Expected messages are queued before pick() runs,
 * because the clicks that raise them happen inside that call.
 */
#include "core/windows/frmBrowse2.h"

#include "support/schoolenv.h"

#include <QDir>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

struct PickerEnv : test::SchoolEnv {
    PickerEnv() {
        QDir(school.yearStudioFolder()).mkpath(QStringLiteral("Bulk E-Mail Sent"));
        QDir(school.yearStudioFolder()).mkpath(QStringLiteral("EFT Transactions"));
        school.writeFile(school.inYearStudio("STUDENTS.DAT"), QByteArray(600, ' '));
        school.writeFile(school.inYearStudio("Flyer.html"), "<p>Recital</p>");
        school.writeFile(school.inYearStudio("EFT Transactions/Upload.csv"), "1,2");
    }
    // Folders hang below the root item, so the search has to be recursive; the result is null when
    // no item has exactly this text.
    QTreeWidgetItem* node(frmBrowse2& w, const QString& text) {
        const auto found = w.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    QTreeWidgetItem* file(frmBrowse2& w, const QString& name) {
        const auto found = w.ListView1->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
};

} // namespace

TEST(frmBrowse2, DataFilesRefusedThenAnHtmlFileChosen) {
    PickerEnv env;
    // One message per double-click, in this order: STUDENTS.DAT is refused, the first try at
    // Flyer.html is answered No, the second Yes.
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "Sorry, you can't E-Mail Brelvano Data Files.")
        .expectMessage("Selected File", Answer::No, "The selected HTML file is:")
        .expectMessage("Selected File", Answer::Yes, "Are you absolutely certain this is the correct file?");
    bool stayedOpen = false;
    env.fakes.dialogs.setModalHandler([&](QWidget* w) {
        auto& b = *qobject_cast<frmBrowse2*>(w);
        EXPECT_EQ(b.windowTitle(), "Select A File to E-Mail");
        EXPECT_FALSE(b.Label2->isVisibleTo(&b));
        QTreeWidgetItem* root = b.TreeView1->topLevelItem(0);
        EXPECT_NE(env.node(b, "Bulk E-Mail Sent"), nullptr);
        b.TreeView1_NodeClick(root);
        EXPECT_TRUE(b.Label2->isVisibleTo(&b));
        b.ListView1_DblClick(env.file(b, "STUDENTS.DAT"));
        b.ListView1_DblClick(env.file(b, "Flyer.html"));
        // Taken between the two tries: after the No the window has no result yet and nothing has
        // been handed over.
        stayedOpen = b.result() == 0 && env.state.handOver.ChosenAttachment.isEmpty();
        b.ListView1_DblClick(env.file(b, "Flyer.html"));
        return b.result();
    });
    const QString chosen = frmBrowse2::pick(env.ctx, 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(QDir::fromNativeSeparators(chosen), env.school.inYearStudio("Flyer.html"));
    EXPECT_EQ(env.fakes.dialogs.beeps(), 2); // the refusal and the No
}

TEST(frmBrowse2, EscChoosesNothingAndCardFilesNeedTheRight) {
    PickerEnv env;
    // A value remaining from an earlier choice must not come back as the result when the user
    // leaves with Esc.
    env.state.handOver.ChosenAttachment = QStringLiteral("left over");
    env.fakes.dialogs.expectMessage("Credit Card / EFT Access", Answer::OK);
    env.fakes.dialogs.setModalHandler([&](QWidget* w) {
        auto& b = *qobject_cast<frmBrowse2*>(w);
        b.TreeView1_NodeClick(env.node(b, "EFT Transactions"));
        b.ListView1_DblClick(env.file(b, "Upload.csv"));
        b.cmdEscape_Click();
        return b.result();
    });
    EXPECT_EQ(frmBrowse2::pick(env.ctx, 2), QString());
    EXPECT_EQ(env.fakes.dialogs.beeps(), 1);
}
