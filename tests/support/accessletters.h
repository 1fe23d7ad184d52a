#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace bv::test {

namespace detail {

struct Taker {
    QString letter;
    QString caption;
    bool menuTitle = false;
    bool shown = true;   // shown in the window as it stands
    bool enabled = true; // and enabled
};

// Every control of the window that an access letter can reach, shown or not.
inline QList<Taker> takers(QWidget* window) {
    QList<Taker> out;
    auto add = [&](const QString& caption, bool menuTitle, bool shown, bool enabled) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            out.append({key.toString(), caption, menuTitle, shown, enabled});
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue;
        const bool shown = w->isVisibleTo(window);
        const bool enabled = w->isEnabled();
        if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : bar->actions())
                add(a->text(), true, true, true);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(button->text(), false, shown, enabled);
        } else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) {
            add(label->text(), false, shown, enabled);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            add(group->title(), false, shown, enabled);
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i), false, shown, enabled && tabs->isTabEnabled(i));
        }
    }
    return out;
}

// As Qt's shortcuts take letters: a title of the menu bar takes its letter
// always, disabled or hidden, so no control of the window, shown or not, may
// share it; other controls take theirs while they are shown and enabled.
inline QStringList sharedNow(QWidget* window) {
    QMap<QString, QStringList> clashing;
    const QList<Taker> all = takers(window);
    for (int i = 0; i < all.size(); ++i) {
        for (int j = 0; j < all.size(); ++j) {
            const Taker& a = all.at(i);
            const Taker& b = all.at(j);
            if (i == j || a.letter != b.letter)
                continue;
            const bool both = a.shown && a.enabled && b.shown && b.enabled;
            if (a.menuTitle || b.menuTitle || both) {
                clashing[a.letter] << a.caption;
                break;
            }
        }
    }
    QStringList shared;
    for (auto it = clashing.cbegin(); it != clashing.cend(); ++it)
        shared << it.key() + QStringLiteral(": ") + it->join(QStringLiteral(" | "));
    return shared;
}

} // namespace detail

// The access letters that two controls of a window share where Alt and the
// letter then only move the focus between them ("Alt+S: &Save | &Select
// Another Transaction"): in the window as it stands and on each page of each
// of its tab sets.
inline QStringList SharedAccessLetters(QWidget* window) {
    QStringList shared = detail::sharedNow(window);
    // In a drop-down menu a letter that two items share only moves between them,
    // whether or not they are enabled.
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        QMap<QString, QStringList> items;
        for (QAction* a : menu->actions()) {
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            if (a->isVisible() && !a->isSeparator() && !key.isEmpty())
                items[key.toString()] << a->text();
        }
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            if (it->size() > 1)
                shared << menu->title() + QStringLiteral(" ") + it.key() + QStringLiteral(": ") +
                              it->join(QStringLiteral(" | "));
        }
    }
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const QString& s : detail::sharedNow(window)) {
                if (!shared.contains(s))
                    shared << s;
            }
        }
        tabs->setCurrentIndex(was);
    }
    return shared;
}

} // namespace bv::test
