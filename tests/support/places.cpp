/*
 * Records where a window's named controls are, and checks that choosing an option moves none of
 * them. A snapshot is taken only after the layouts have settled, and two snapshots are then
 * compared control by control. Two further helpers fill in a pair of boxes by moving the focus,
 * and check the colours of a disabled box.
 */
#include "support/places.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace bv::test {

namespace {

// As text such as "10,20 300x40", a failed comparison is easy to read.
std::string Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// Layouts run on posted requests: a few rounds let nested ones finish.
void SettleLayouts(QWidget* window) {
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (window->layout())
            window->layout()->activate();
        QApplication::processEvents();
    }
}

} // namespace

WindowPlaces PlacesOf(QWidget* window) {
    SettleLayouts(window);
    WindowPlaces out;
    out.window = window->geometry();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // isVisibleTo also holds when the window itself isn't shown. Names with "qt_" are Qt's own
        // inner widgets, and a child that is a window has its own place on the screen.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !w->isVisibleTo(window) ||
            w->isWindow())
            continue;
        // Measured from the window, not the parent, so a control counts as moved when the group
        // around it moves.
        out.controls.insert(name, QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
    }
    return out;
}

void ExpectSamePlaces(const WindowPlaces& before, const WindowPlaces& after,
                      const QStringList& moving) {
    EXPECT_EQ(Text(after.window), Text(before.window)) << "the window moved or changed its size";
    for (auto it = before.controls.begin(); it != before.controls.end(); ++it) {
        // A control hidden since the first snapshot is missing from the second and isn't compared.
        if (moving.contains(it.key()) || !after.controls.contains(it.key()))
            continue;
        EXPECT_EQ(Text(after.controls.value(it.key())), Text(it.value())) << it.key().toStdString();
    }
}

void ExpectOptionsMoveNothing(QWidget* window, std::initializer_list<QRadioButton*> options) {
    const WindowPlaces start = PlacesOf(window);
    for (QRadioButton* option : options) {
        SCOPED_TRACE(option->objectName().toStdString());
        option->click();
        // Each option is compared with the start, not with the option before it.
        ExpectSamePlaces(start, PlacesOf(window));
    }
}

void TypeTotalAndReference(QLineEdit* total, QLineEdit* reference, QLineEdit* next) {
    for (auto [box, text] : {std::pair{total, "100.00"}, std::pair{reference, "1001"}}) {
        box->setFocus();
        QApplication::processEvents();
        box->setText(QString::fromLatin1(text));
    }
    // Moving the focus on makes the reference box lose it, as the loop did for the total, so
    // whatever runs on leaving a box sees its finished text.
    next->setFocus();
    QApplication::processEvents();
}

void ExpectLooksLocked(QLineEdit* box) {
    SCOPED_TRACE(box->objectName().toStdString());
    EXPECT_FALSE(box->isEnabled());
    // The palette the application gives this kind of widget, so colours set on the box itself show
    // up as a difference.
    const QPalette style = QApplication::palette(box);
    for (const auto role : {QPalette::Base, QPalette::Text})
        EXPECT_EQ(box->palette().color(QPalette::Disabled, role),
                  style.color(QPalette::Disabled, role));
}

} // namespace bv::test
