#pragma once

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/windows/navigator.h"
#include "office/windows/frmMainMenu.h"
#include "officewindows.h"
#include "records/studentschool.h"
#include "reports/windows/frmLists.h"
#include "support/fakeservices.h"
#include "support/families.h"
#include "support/fixture.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace bv::test {

// A student with its codes, family and classes.
inline StudentRecord pupil(int number, const char* name, const char* codes, int family = 0,
                           std::initializer_list<int> classes = {}) {
    StudentRecord r = makeStudent(number, QString::fromLatin1(name));
    r.Codes = legacy::padTo(QString::fromLatin1(codes), 4);
    r.FamilyNumber = int16_t(family);
    int slot = 1;
    for (int c : classes)
        r.Classes[std::size_t(slot++)] = int16_t(c);
    return r;
}

// The office program's main window on a practice-year school, with every
// window registered, ready to open the lists window.
class ListsOfficeTest : public ::testing::Test {
protected:
    explicit ListsOfficeTest(int location = 1) : school("0000-00", location) {}

    // After the test has written its files: they are opened and the main window
    // shown. The families its students name are on file, as in any school.
    void startOffice() {
        keepFamiliesOfStudents(school);
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(ctx), Flow::Continue);
        main = std::make_unique<frmMainMenu>(ctx);
        RegisterOfficeWindows(ctx, *main, {});
        main->updateMenuStates();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    // The lists window as the main window's button opens it.
    frmLists* open() {
        main->Command1[7]->click();
        auto* w = qobject_cast<frmLists*>(nav.window("frmLists"));
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void run(frmLists* w, const char* item) {
        QAction* a = w->action(item);
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }
    static QStringList items(const QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    void TearDown() override {
        for (const char* w : {"frmLists", "frmSRD", "frmFRD"})
            nav.unload(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SchoolFixture school;
    FakeServices fakes;
    ProgramState state;
    Navigator nav{state};
    AppContext ctx{state, fakes.services(), &nav};
    std::unique_ptr<frmMainMenu> main;
};

} // namespace bv::test
