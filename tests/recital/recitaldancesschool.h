/*
 * Builds a small recital school on disk, opens the recital window on performance 1 and gives the
 * window tests helpers to read results back. SetUp writes the student, font, class, performance
 * and dance files before it opens the student file and then the window. The helpers look at two
 * places, the stored dance file and the lists on screen. IdleState captures which menus and
 * buttons are usable, so that two moments can be compared.
 */
#pragma once
// The recital window opened on performance 1 of a small school, for the window tests.

#include "core/data/studentfile.h"
#include "core/files/layouts/printfontrecord.h"
#include "core/windows/navigator.h"
#include "recital/recitalfiles.h"
#include "recital/windows/frmRecital.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

namespace bv::test {

// Dance i of performance 1: "Dance i", number i, of class 1, with no cast yet.
inline DanceRecord classOneDance(int i) {
    DanceRecord d;
    d.DanceName = QStringLiteral("Dance %1").arg(i);
    d.DanceNumber = int16_t(i);
    d.Classes = {0, 1, 0, 0, 0};
    return d;
}

inline StudentRecord aged(StudentRecord r, const char* age) {
    r.Age = legacy::padTo(QString::fromLatin1(age), 2);
    return r;
}

// Abernathy (21) in class 1, Calloway (22) in classes 1 and 2, Brook (23) in
// class 2. Performance 1 has five dances of class 1; dance 3 also holds Brook,
// added by hand.
class RecitalDancesTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmRecital::registerWith(nav, env.ctx);
        mainWindow.show();
        env.school.appendRecords(
            env.school.inYearStudio("STUDENTS.DAT"),
            QList<StudentRecord>{aged(makeStudentInClasses(21, "Abernathy, Lucy", {1}), "8"),
                                 makeStudentInClasses(22, "Calloway, Priya", {2, 1}),
                                 makeStudentInClasses(23, "Brook, Sam", {2})});
        // Every recital printout takes its remembered font without asking.
        QList<PrintFontRecord> fonts;
        for (int job : {21, 22, 23, 24, 25, 26, 27, 28, 76}) {
            PrintFontRecord font;
            // Fonts are stored under the negative job number, so job 21 is saved as -21.
            font.PrintJobId = int16_t(-job);
            font.FontName = "Courier New";
            font.FontSize = job == 21 || job == 26 ? 12 : 10;
            font.HorizontalAdjust = job == 28 ? -5 : 0;
            fonts << font;
        }
        env.school.appendRecords(env.school.inData("LastFont.Dat"), fonts);
        env.school.writeFile(env.school.inYearStudio("CLASS.DAT"), QByteArray(80 * 3, ' '));
        // One 60-character name makes one performance, which is row 0 of the list clicked at the
        // end of SetUp.
        env.school.writeFile(env.school.inYearStudio("PERFORMS.DAT"),
                             legacy::toCp1252(legacy::padTo("Spring Show", 60)));
        QByteArray dances;
        for (int i = 1; i <= 5; ++i) {
            DanceRecord d = classOneDance(i);
            d.Cast[1] = 21;
            d.Cast[2] = 22;
            // Casting starts at slot 1 and 0 marks an empty slot, so dance 3 gets 21, 22, 23 and
            // the others stop after 22.
            d.Cast[3] = i == 3 ? 23 : 0;
            dances += d.encode();
        }
        env.school.writeFile(dancePath(), dances);
        // A failed assertion here ends SetUp, and googletest then skips the test body, so no test
        // runs with w null.
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        w = qobject_cast<frmRecital*>(nav.open(&mainWindow, "frmRecital", "M"));
        ASSERT_NE(w, nullptr);
        w->mnuSelectPerformance_Click();
        w->lstPerformances_Click(0);
    }
    void TearDown() override {
        // The window goes while env and nav still exist, since it was opened on both.
        nav.unload("frmRecital");
        // A tickets window closed by the test goes now, not in a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString dancePath() const { return env.school.inYearStudio("1PERFORM.DAT"); }
    // Reads the file, not the window; position counts from 1 and must name a dance that is there.
    DanceRecord stored(int position) const {
        return *recital::ReadDance(env.school.yearStudioFolder(), 1, position);
    }
    QList<int> storedCast(int position) const {
        QList<int> out;
        const DanceRecord d = stored(position);
        for (int slot = 1; slot <= 80; ++slot)
            if (d.Cast[std::size_t(slot)] != 0)
                out << d.Cast[std::size_t(slot)];
        return out;
    }
    // Takes characters 2 to 31 of each row as the name, leaving out the first character and
    // whatever follows.
    QStringList names() const {
        QStringList out;
        for (int i = 0; i < w->lstDancers->count(); ++i)
            out << w->lstDancers->item(i)->text().mid(1, 30).trimmed();
        return out;
    }
    QStringList miscLines() const {
        QStringList out;
        for (int i = 0; i < w->lstMisc->count(); ++i)
            out << w->lstMisc->item(i)->text();
        return out;
    }
    // Steps with the Next command, so position must be one that Next reaches; otherwise the loop
    // does not end.
    void showDance(int position) {
        while (w->currentDance() != position)
            w->mnuNextDance_Click();
    }

    // Declared before nav, which is built from env.state; members are destroyed in reverse order,
    // so the state outlives it.
    SchoolEnv env;
    Navigator nav{env.state};
    QWidget mainWindow;
    frmRecital* w = nullptr;
};

// A dance whose cast is these numbers, in this order.
inline void castDance(SchoolEnv& env, int position, std::initializer_list<int> numbers) {
    DanceRecord d = *recital::ReadDance(env.school.yearStudioFolder(), 1, position);
    // The old cast is cleared first so that a shorter list leaves no earlier numbers behind; the
    // rest of the record is written back as read.
    d.Cast = {};
    int slot = 0;
    for (int n : numbers)
        d.Cast[std::size_t(++slot)] = int16_t(n);
    ASSERT_TRUE(recital::WriteDance(env.school.yearStudioFolder(), 1, position, d));
}

// What a displayed report list or the performance list leaves behind after Esc.
struct IdleState {
    bool options, performances, goTo, lists, changeShown, change, newButton, next;
};

inline IdleState idleState(frmRecital* w) {
    // One hidden Change button makes this false; the enabled flag below is taken from the first
    // button only.
    bool shown = true;
    for (QPushButton* b : w->cmdChange)
        shown = shown && b->isVisible();
    return {w->menu("mnuOptions")->isEnabled(),      w->menu("mnuPerformances")->isEnabled(),
            w->menu("mnuGoTo")->isEnabled(),         w->menu("mnuLists")->isEnabled(),
            shown,                                   w->cmdChange[0]->isEnabled(),
            w->cmdMenu[0]->isEnabled(),              w->cmdMenu[8]->isEnabled()};
}

inline bool operator==(const IdleState& a, const IdleState& b) {
    return a.options == b.options && a.performances == b.performances && a.goTo == b.goTo &&
           a.lists == b.lists && a.changeShown == b.changeShown && a.change == b.change &&
           a.newButton == b.newButton && a.next == b.next;
}

// googletest finds this by name in the type's own namespace and uses it to print both states when
// a comparison fails.
inline void PrintTo(const IdleState& s, std::ostream* os) {
    *os << "options " << s.options << " performances " << s.performances << " goTo " << s.goTo
        << " lists " << s.lists << " changeShown " << s.changeShown << " change " << s.change
        << " new " << s.newButton << " next " << s.next;
}

} // namespace bv::test
