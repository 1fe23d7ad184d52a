/*
 * Turns a table of menu rows into live Qt menus, and makes the named controls that windows are put
 * together from. BuildMenus walks the rows in order, hangs each on a menu it has already built,
 * and wires a click so that the box in hand is left and the guard asked before the action runs.
 * The factories return plain pointers to controls that the given parent owns. The two list helpers
 * treat Qt's current row and its selection as separate things.
 */
#include "core/windows/windowtables.h"

#include "core/windows/controlevents.h"
#include "core/windows/twips.h"
#include "platform/qt/desktopkeys.h"

#include <QAction>
#include <QFontDatabase>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <utility>

namespace bv {

// An empty undo leaves the item disabled, as BuildMenus does with a row that has nothing to run.
MenuRow UndoMenuRow(const QString& parent, std::function<void()> undo) {
    return {.name = QStringLiteral("mnuUndo"),
            .parent = parent,
            .caption = QStringLiteral("&Undo"),
            .shortcut = QStringLiteral("Alt+Backspace"),
            .action = std::move(undo),
            .keepsBoxInHand = true};
}

// The first pass collects the names used as parents, so that a row is known as a menu before its
// items are read. A menu's row must come before its items: otherwise set.menus has no entry for it
// yet, an item lands on the bar itself and a separator is dropped.
MenuSet BuildMenus(QMenuBar* bar, const std::vector<MenuRow>& rows, ShowHelpFn showHelp) {
    QSet<QString> parents;
    for (const MenuRow& r : rows)
        if (!r.parent.isEmpty())
            parents.insert(r.parent);

    MenuSet set;
    for (const MenuRow& r : rows) {
        QMenu* parent = r.parent.isEmpty() ? nullptr : set.menus.value(r.parent);
        if (r.caption == QLatin1String("-")) {
            if (parent)
                parent->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (parents.contains(r.name)) {
            QMenu* m = parent ? parent->addMenu(r.caption) : bar->addMenu(r.caption);
            m->setObjectName(r.name);
            set.menus.insert(r.name, m);
            action = m->menuAction();
            if (r.action)
                platform::MenuOpening::connect(m, m, r.action);
        } else {
            action = parent ? parent->addAction(r.caption) : bar->addAction(r.caption);
            std::function<void()> run = r.action;
            if (!run && r.helpFirst > 0 && showHelp)
                run = [showHelp, first = r.helpFirst, last = r.helpLast, title = r.helpTitle] {
                    showHelp(first, last, title);
                };
            if (run) {
                // Everything is captured by copy, so a click does not need the rows to exist any
                // more. The box is left before the guard is asked, so the guard judges the state
                // after the leave rule has run.
                QObject::connect(action, &QAction::triggered, action,
                                 [run, guard = r.guard, keeps = r.keepsBoxInHand, bar] {
                                     if (!keeps && !ControlEvents::LeaveBoxInHand(bar))
                                         return;
                                     if (!guard || guard())
                                         run();
                                 });
            } else {
                action->setEnabled(false);
            }
        }
        action->setObjectName(r.name);
        if (!r.shortcut.isEmpty())
            action->setShortcut(QKeySequence(r.shortcut));
        set.actions.insert(r.name, action);
    }
    return set;
}

QString LabelCaption(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        // Skipping the ampersand and taking the next character at once keeps the second of a pair
        // from counting as a new mark: "Save && E&xit" gives "Save & Exit", and "R & D" stays as
        // it is.
        if (c == QLatin1Char('&') && i + 1 < caption.size() && caption[i + 1] != QLatin1Char(' '))
            ++i; // the access key, or the second of "&&"
        shown += caption[i];
    }
    return shown;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* l = new QLabel(LabelCaption(text), parent);
    l->setObjectName(name);
    if (!tip.isEmpty())
        l->setToolTip(tip);
    return l;
}

QLineEdit* MakeTextBox(QWidget* parent, const QString& name, const QString& tip) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    if (!tip.isEmpty())
        t->setToolTip(tip);
    return t;
}

QListWidget* MakeList(QWidget* parent, const QString& name, const QString& tip) {
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    if (!tip.isEmpty())
        l->setToolTip(tip);
    return l;
}

void GiveListTheKeys(QListWidget* list) {
    // NoUpdate moves the current row without selecting it, so currentRowChanged fires here but no
    // selection change does. An empty list only gets the focus.
    if (list->currentRow() < 0 && list->count() > 0)
        list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    list->setFocus();
}

void ChooseNoLine(QListWidget* list) {
    // Clearing the current row and clearing the selection are separate steps in Qt, so both are
    // done.
    list->setCurrentRow(-1);
    list->clearSelection();
    list->scrollToTop();
}

QTreeWidget* MakeReportView(QWidget* parent, const QString& name, const QStringList& headings,
                            const std::vector<int>& widthsTwips) {
    auto* v = new QTreeWidget(parent);
    v->setObjectName(name);
    v->setRootIsDecorated(false);
    v->setUniformRowHeights(true);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setColumnCount(int(headings.size()));
    v->setHeaderLabels(headings);
    // Columns beyond the widths given keep Qt's default width. 1200 twips become (1200 + 7) / 15 =
    // 80 pixels.
    for (int c = 0; c < int(widthsTwips.size()); ++c)
        v->setColumnWidth(c, twipsToPixels(widthsTwips[std::size_t(c)]));
    v->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return v;
}

QIcon HelpPictureIcon(const QWidget* w) {
    return w->style()->standardIcon(QStyle::SP_MessageBoxQuestion);
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& tip, std::function<void()> click) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    // In a dialog Qt makes push buttons auto-default, and Enter could then press whichever has the
    // focus.
    b->setAutoDefault(false);
    // Calling an empty std::function throws, so a button without a click handler is left
    // unconnected.
    if (click)
        QObject::connect(b, &QPushButton::clicked, b, std::move(click));
    return b;
}

} // namespace bv
