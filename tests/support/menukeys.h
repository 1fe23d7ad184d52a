#pragma once

#include "support/keysbythebus.h"
#include "support/typing.h"

#include <QApplication>
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace bv::test {

// A menu of a window's menu bar opened from a box and closed by Esc, then
// typing, as X sends the keys: Alt+letter in the box, a moment with the menu
// open, Esc, the text, then Tab to leave what has the keys. With `bus` a
// screen reader's bus hands each key on. `typed` runs after the text, before
// the Tab.
inline void TypeAfterEscClosedAMenu(QWidget* box, Qt::Key letter, const QString& text, bool bus,
                                    const std::function<void()>& typed) {
    std::optional<KeysByTheBus> passer;
    if (bus)
        passer.emplace();
    const auto handOn = [&] {
        if (passer)
            passer->passOn();
    };
    ChordAsX(box, letter, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 1000))
        << "no menu opened";
    QTest::qWait(50); // open a moment, as a person sees it
    KeyAsX(KeyboardTarget(), Qt::Key_Escape);
    handOn();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    TypeAsX(text, handOn);
    typed();
    KeyAsX(KeyboardTarget(), Qt::Key_Tab);
    handOn();
}

// The files of a folder, by name, are as they were, but the one named.
inline void ExpectNoOtherFileChanged(const QMap<QString, QByteArray>& before,
                                     const QMap<QString, QByteArray>& after,
                                     const QString& changed) {
    EXPECT_EQ(after.keys(), before.keys());
    for (const QString& name : before.keys()) {
        if (name.compare(changed, Qt::CaseInsensitive) != 0) {
            EXPECT_EQ(after.value(name), before.value(name)) << name.toStdString();
        }
    }
}

} // namespace bv::test
