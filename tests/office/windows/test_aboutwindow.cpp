/*
 * Checks the about window by opening it through a Navigator and clicking in it. The fixture
 * registers a plain widget as the caller and has the window register itself, so opening disables
 * the caller and closing enables it again, which both tests read as the sign that the window has
 * gone. Links are seen in the fake shell's list of opened addresses.
 */
#include "core/windows/navigator.h"
#include "office/windows/frmAbout.h"
#include "support/schoolenv.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;

namespace {

struct AboutWindow : test::SchoolEnv {
    QWidget opener;
    Navigator nav{state};
    AboutWindow() {
        ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &opener; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmAbout::registerWith(nav, ctx);
    }
    // The unload has to come while nav, opener and the context still live. With no event loop
    // running here, deferred deletes are sent by hand before those members go.
    ~AboutWindow() {
        nav.unload("frmAbout");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmAbout* open() { return qobject_cast<frmAbout*>(nav.open(&opener, "frmAbout", "M")); }
};

} // namespace

TEST(AboutWindow, ShowsTheVersion) {
    AboutWindow e;
    frmAbout* w = e.open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "About Brelvano");
    EXPECT_EQ(w->lblTitle->text(), "Brelvano");
    EXPECT_EQ(w->lblDescription->text(), "Version 8.10.01 [07.23.09.07:40]");
    EXPECT_TRUE(w->lblDescription2->text().endsWith("Build = [month.day.year.hour:minute]."));
    EXPECT_TRUE(w->lblURL3->text().startsWith("Internet Support: https://"));
    EXPECT_FALSE(e.opener.isEnabled());
    w->cmdOK->click();
    EXPECT_TRUE(e.opener.isEnabled());
    EXPECT_TRUE(e.fakes.shell.urls().isEmpty());
}

// Each link opens its page in the browser and closes the window; nothing is
// written into the data folder and no command is run.
TEST(AboutWindow, LinksOpenTheirPages) {
    // The label is a pointer to member, since the window it belongs to is made anew for each case.
    struct Case {
        QLabel* frmAbout::*label;
        QString url;
    };
    const Case cases[] = {{&frmAbout::lblURL1, "https://www.brelvano.example/"},
                          {&frmAbout::lblURL2, "https://www.brelvano.example/updates/"},
                          {&frmAbout::lblURL3, "https://www.brelvano.example/support/"},
                          {&frmAbout::Label3, "https://www.brelvano.example/support/"}};
    for (const Case& c : cases) {
        AboutWindow e;
        frmAbout* w = e.open();
        const QStringList before = QDir(e.school.dataRoot()).entryList(QDir::Files);
        QTest::mouseClick(w->*c.label, Qt::LeftButton);
        EXPECT_EQ(e.fakes.shell.urls(), QStringList{c.url});
        EXPECT_TRUE(e.opener.isEnabled());
        EXPECT_EQ(QDir(e.school.dataRoot()).entryList(QDir::Files), before);
    }
}
