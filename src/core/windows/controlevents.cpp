#include "core/windows/controlevents.h"

#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/frmInput.h"
#include "platform/services.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidgetItem>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTableView>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace bv {

namespace {

// The text box a watched object types into: a line box, a box of several
// lines, the viewport of one, or the text box of an editable combo box (which
// has the focus and hands its keys to that box unwatched); null for any other
// control.
QWidget* textBoxOf(QObject* watched) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return nullptr;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
        return w;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    QWidget* parent = w->parentWidget();
    if (parent && (qobject_cast<QPlainTextEdit*>(parent) || qobject_cast<QTextEdit*>(parent)) &&
        static_cast<QAbstractScrollArea*>(parent)->viewport() == w)
        return parent;
    return nullptr;
}

// A list of lines; a grid keeps its caret on a cell, where its typing goes.
QAbstractItemView* listOfLines(QWidget* control) {
    auto* view = qobject_cast<QAbstractItemView*>(control);
    return view && !qobject_cast<QTableView*>(view) ? view : nullptr;
}

bool isMultiLine(QWidget* box) {
    return qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QTextEdit*>(box);
}

bool isEditable(QWidget* box) {
    if (!box->isEnabled())
        return false;
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return !e->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        return !p->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(box))
        return !t->isReadOnly();
    return false;
}

// A point of the watched widget (a box or its viewport) in another of them.
QPoint pointIn(QWidget* target, QWidget* watched, const QPoint& at) {
    return target == watched ? at : target->mapFromGlobal(watched->mapToGlobal(at));
}

QWidget* viewportOf(QWidget* box) {
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    return area ? area->viewport() : box;
}

// Moves the box's cursor to a point in it (a middle-click, a drop).
void placeCursor(QWidget* box, QWidget* watched, const QPoint& at) {
    const QPoint p = pointIn(viewportOf(box), watched, at);
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->deselect();
        e->setCursorPosition(e->cursorPositionAt(p));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        plain->setTextCursor(plain->cursorForPosition(p));
    } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        rich->setTextCursor(rich->cursorForPosition(p));
    }
}

// The Paste item of a text box's own menu, found by the caption the box
// gives it (its menu names no items).
QAction* pasteAction(QMenu* menu, QWidget* box) {
    const char* context = qobject_cast<QLineEdit*>(box) ? "QLineEdit" : "QWidgetTextControl";
    const QString caption = QCoreApplication::translate(context, "&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == caption)
            return action;
    }
    return nullptr;
}

// Whose menu the box's is: an editable combo box shows its text box's menu
// itself (past any watcher of that box), the text box having none of its own.
QWidget* menuOwner(QWidget* box) {
    auto* combo = qobject_cast<QComboBox*>(box->parentWidget());
    return combo && combo->lineEdit() == box ? combo : box;
}

QMenu* standardMenu(QWidget* box, QWidget* watched, const QPoint& at) {
    const QPoint p = pointIn(viewportOf(box), watched, at);
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->createStandardContextMenu();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->createStandardContextMenu(p);
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->createStandardContextMenu(p);
    return nullptr;
}

// What the user does that may change a box's text: a key that types or edits
// (not a modifier pressed alone, an arrow or Tab), a text or a drop put in,
// the middle button's paste, the box's own menu.
bool mayChangeText(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return ControlEvents::CharCode(*key) >= 0 || ControlEvents::IsEditingKey(*key);
    }
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton;
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

ControlEvents::ControlEvents(QWidget* window, AppContext& ctx)
    : QObject(window), window_(window), ctx_(ctx) {
    // Its text boxes are held as it shows, whichever were built after this.
    window->installEventFilter(this);
}

void ControlEvents::hold(QWidget* box, ControlHandlers handlers) {
    if (!box || byObject_.contains(box))
        return;
    attach(box, std::move(handlers));
    controls_.back().heldOnly = true;
}

void HoldTextBox(AppContext& ctx, QWidget* box, ControlHandlers handlers) {
    if (!box)
        return;
    (new ControlEvents(box->window(), ctx))->hold(box, std::move(handlers));
}

void ControlEvents::holdBoxesAndLists() {
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (w->window() != window_)
            continue; // a box's own window, a combo box's popup list
        QWidget* box = textBoxOf(w);
        if ((box && (box == w || qobject_cast<QComboBox*>(w))) || listOfLines(w))
            hold(w);
    }
}

QString ControlEvents::PastedText(const QString& text, bool lineBreaks) {
    return platform::PastedText(text, lineBreaks);
}

bool ControlEvents::refusesLetter(const QString& text) {
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    const QString letter = legacy::firstCharacterNotCp1252(text);
    if (letter.isEmpty())
        return false;
    LetterNotStoredMessage(ctx_, letter);
    return true;
}

namespace {

// The length a line box would have with text put in place of its selection.
qsizetype lengthWith(const QLineEdit* edit, const QString& text) {
    return edit->text().size() - edit->selectedText().size() + text.size();
}

// What is put in at the caret (in place of the selection) would end the box's text.
bool endsTheText(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        return (edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition()) >=
               edit->text().size();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->textCursor().selectionEnd() >= plain->document()->characterCount() - 1;
    return false;
}

} // namespace

bool ControlEvents::pasteWhole(std::size_t slot, QLineEdit* edit, const QString& pasted) {
    const ControlHandlers h = controls_[slot].handlers;
    if (!h.takesWhole && !h.typedAs)
        return false;
    const QString trimmed = pasted.trimmed();
    if (trimmed.isEmpty())
        return true;
    std::optional<QString> text;
    if (h.typedAs)
        text = h.typedAs(trimmed);
    else if (h.takesWhole(trimmed))
        text = trimmed;
    if (!text) {
        if (h.refused)
            h.refused();
        return true;
    }
    if (lengthWith(edit, *text) > edit->maxLength()) {
        // A value that does not fit is refused for its length, never called no value.
        if (h.tooLong)
            h.tooLong();
        else if (h.typedAs)
            PasteTooLongMessage(ctx_, edit->maxLength());
        else
            AmountTooLongMessage(ctx_, edit->maxLength());
        return true;
    }
    edit->insert(*text);
    return true;
}

void ControlEvents::paste(std::size_t slot, QWidget* box, const QString& pasted) {
    if (!isEditable(box))
        return;
    const bool multiLine = isMultiLine(box);
    QString text = PastedText(pasted, multiLine);
    // A letter the files cannot hold refuses the whole paste: the box keeps what it held.
    const QString letter = legacy::firstCharacterNotCp1252(text);
    if (!letter.isEmpty()) {
        LetterNotStoredMessage(ctx_, letter);
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(box);
    // A value is judged as it came: a tab inside it refuses it, never joins its parts.
    if (edit && pasteWhole(slot, edit, pasted))
        return;
    // A character the box's key rule refuses refuses the whole paste: what
    // comes in is never altered, and the box keeps what it held.
    if (const auto& takes = controls_[slot].handlers.takes) {
        for (QChar c : text) {
            if (!(multiLine && c == QLatin1Char('\n')) && !takes(c)) {
                PasteNotTakenMessage(ctx_, c);
                return;
            }
        }
    }
    if (text.isEmpty())
        return;
    auto* memo = qobject_cast<MemoTextEdit*>(box);
    const auto fits = [edit, memo](const QString& t) {
        return edit ? lengthWith(edit, t) <= edit->maxLength() : !memo || memo->fitted(t) == t;
    };
    // Blanks and line breaks that would only end the box's text (a copied
    // cell ends in a line break) are what the field's padding holds there
    // anyway: the paste may fit without them.
    if (!fits(text) && endsTheText(box)) {
        qsizetype end = text.size();
        while (end > 0 && (text.at(end - 1) == QLatin1Char(' ') || text.at(end - 1) == QLatin1Char('\n')))
            --end;
        if (fits(text.left(end)))
            text.truncate(end);
        if (text.isEmpty())
            return;
    }
    // What does not fit is refused whole, never cut: the box keeps what it held.
    if (!fits(text)) {
        if (controls_[slot].handlers.tooLong)
            controls_[slot].handlers.tooLong();
        else
            PasteTooLongMessage(ctx_, edit ? edit->maxLength() : memo->maxLength());
        return;
    }
    if (edit) {
        edit->insert(text);
    } else if (memo) {
        memo->textCursor().insertText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        plain->textCursor().insertText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        rich->textCursor().insertText(text);
    }
}

namespace {

// The text selected in a box, as the box itself would copy it: nothing from a
// box that hides what it holds.
QString selectedText(QWidget* box) {
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->echoMode() == QLineEdit::Normal ? e->selectedText() : QString();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->textCursor().selection().toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->textCursor().selection().toPlainText();
    return {};
}

void removeSelection(QWidget* box) {
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->del();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        plain->textCursor().removeSelectedText();
    } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        rich->textCursor().removeSelectedText();
    }
}

bool isKey(const QKeyEvent& key, QKeySequence::StandardKey shortcut, Qt::Key own) {
    return key.matches(shortcut) || key.key() == own;
}

} // namespace

bool ControlEvents::clipboardKey(std::size_t slot, QWidget* box, const QKeyEvent& key) {
    platform::Clipboard* clipboard = ctx_.services.clipboard;
    // A paste comes in as typing would let it.
    if (isKey(key, QKeySequence::Paste, Qt::Key_Paste)) {
        if (clipboard)
            paste(slot, box, clipboard->text());
        return true;
    }
    const bool cut = isKey(key, QKeySequence::Cut, Qt::Key_Cut);
    if (!cut && !isKey(key, QKeySequence::Copy, Qt::Key_Copy))
        return false;
    const QString selected = selectedText(box);
    if (selected.isEmpty())
        return true;
    if (clipboard)
        clipboard->setText(selected);
    if (cut && isEditable(box))
        removeSelection(box);
    return true;
}

namespace {

bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// Enter or Space with no key held (the keypad's Enter counts as Enter).
bool isPlainEnterOrSpace(const QKeyEvent& key) {
    return !(key.modifiers() & ~Qt::KeypadModifier) &&
           (isEnter(key) || key.key() == Qt::Key_Space);
}

// The focus gone into the list a combo box opens.
bool inOwnList(QWidget* control, const QWidget* focus) {
    const auto* combo = qobject_cast<QComboBox*>(control);
    return combo && focus && (focus == combo->view() || combo->view()->isAncestorOf(focus));
}

// Set on a button that takes away what the boxes hold.
constexpr const char* ChecksNothingProperty = "leavingForItChecksNothing";

// A list whose arrows highlight the line they reach, one chosen at a time (in
// a list of marks, Space marks the line the caret stands on).
bool arrowsHighlight(const QAbstractItemView* list) {
    return list->selectionModel() &&
           (list->selectionMode() == QAbstractItemView::SingleSelection ||
            list->selectionMode() == QAbstractItemView::ExtendedSelection);
}

// The current line highlighted, as a click or the arrows leave it; in a list
// that highlights nothing, the current line itself.
bool currentHighlighted(const QAbstractItemView* list) {
    const QModelIndex current = list->currentIndex();
    if (!current.isValid())
        return false;
    if (list->selectionMode() == QAbstractItemView::NoSelection || !list->selectionModel())
        return true;
    return list->selectionModel()->isSelected(current);
}

// Set on a list line that heads the lines under it.
constexpr int HeadingLineRole = Qt::UserRole + 0x4844;

bool rowHidden(const QAbstractItemView* list, int row) {
    if (const auto* lines = qobject_cast<const QListView*>(list))
        return lines->isRowHidden(row);
    if (const auto* tree = qobject_cast<const QTreeView*>(list))
        return tree->isRowHidden(row, list->rootIndex());
    return false;
}

// A line the keys pass over: a heading, or blank in every column (the blank
// entry before a picker's first class, a gap between a heading and its lines).
bool keysPassOver(const QAbstractItemView* list, int row) {
    const QAbstractItemModel* model = list->model();
    const QModelIndex root = list->rootIndex();
    if (rowHidden(list, row) || model->index(row, 0, root).data(HeadingLineRole).toBool())
        return true;
    for (int column = 0; column < model->columnCount(root); ++column) {
        if (!model->index(row, column, root).data(Qt::DisplayRole).toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

bool passesOverAny(const QAbstractItemView* list) {
    const int count = list->model()->rowCount(list->rootIndex());
    for (int row = 0; row < count; ++row) {
        if (keysPassOver(list, row))
            return true;
    }
    return false;
}

// The first line from `row` on, going by `step` (1 down, -1 up), that the
// keys may highlight; -1 when there is none that way.
int choosableFrom(const QAbstractItemView* list, int row, int step) {
    const int count = list->model()->rowCount(list->rootIndex());
    for (; row >= 0 && row < count; row += step) {
        if (!keysPassOver(list, row))
            return row;
    }
    return -1;
}

// No line of a list highlighted for Enter to act on: in a list of one choice
// its current line is not (the caret only stands there), in a list of marks
// none is marked.
bool noneHighlighted(const QAbstractItemView* list) {
    const auto mode = list->selectionMode();
    if (!list->selectionModel() || mode == QAbstractItemView::NoSelection ||
        mode == QAbstractItemView::SingleSelection)
        return !currentHighlighted(list);
    return !list->selectionModel()->hasSelection();
}

// A dialog whose Enter presses a default button shown.
bool hasDefaultButton(const QWidget* window) {
    if (!qobject_cast<const QDialog*>(window))
        return false;
    const auto buttons = window->findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const QPushButton* b) { return b->isDefault() && b->isVisible(); });
}

} // namespace

int ControlEvents::ChosenLine(const QAbstractItemView* list) {
    return list && currentHighlighted(list) ? list->currentIndex().row() : -1;
}

bool ControlEvents::chooseByKey(std::size_t slot, const QKeyEvent& key) {
    auto* view = qobject_cast<QAbstractItemView*>(controls_[slot].widget.data());
    if (!view)
        return false;
    // Enter on a list with no line highlighted chooses nothing: it goes on to
    // the dialog's default button, or else says so with a beep, so that the
    // key is not taken for dead. So in every list, whatever it does on a line.
    const bool enter = !(key.modifiers() & ~Qt::KeypadModifier) && isEnter(key);
    if (enter && listOfLines(view) && noneHighlighted(view)) {
        if (hasDefaultButton(view->window()))
            return false;
        ctx_.dialogs().beep();
        return true;
    }
    const std::function<void()> choose =
        controls_[slot].handlers.choose ? controls_[slot].handlers.choose
                                        : controls_[slot].handlers.dblClick;
    if (!choose)
        return false;
    if (!view->currentIndex().isValid())
        return false;
    // Space keeps its own use in a list where several lines are selected.
    const bool oneLine = view->selectionMode() == QAbstractItemView::SingleSelection ||
                         view->selectionMode() == QAbstractItemView::NoSelection;
    if (!isPlainEnterOrSpace(key) || (key.key() == Qt::Key_Space && !oneLine))
        return false;
    if (listOfLines(view) && arrowsHighlight(view)) {
        // A line the caret only stands on is no choice (in a list of marks,
        // Enter acts on the lines marked).
        if (!currentHighlighted(view))
            return false;
    } else if (view->selectionMode() == QAbstractItemView::SingleSelection &&
               view->selectionModel() &&
               !view->selectionModel()->isSelected(view->currentIndex())) {
        // A grid's row is chosen where its caret stands, selected as a double-click selects it.
        view->selectionModel()->select(view->currentIndex(), QItemSelectionModel::ClearAndSelect);
    }
    choose();
    return true;
}

bool ControlEvents::arrowHighlights(std::size_t slot, QKeyEvent& key) {
    QAbstractItemView* list = listOfLines(controls_[slot].widget.data());
    if (!list || !arrowsHighlight(list) || !list->model() ||
        (key.modifiers() & ~Qt::KeypadModifier))
        return false;
    int step = 1; // the way a line passed over is left: on as the key went
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_End:
    case Qt::Key_PageUp:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_PageDown:
        break;
    default:
        return false;
    }
    const bool highlighted = currentHighlighted(list);
    // A list with a line highlighted and none to pass over moves as it would.
    if (highlighted && !passesOverAny(list))
        return false;
    if (key.key() == Qt::Key_Down && !list->selectionModel()->hasSelection()) {
        // From nothing highlighted the first Down highlights the line the
        // caret frame stands on (the first as the keys enter, or the one a
        // window put it on): it is one key away, not passed over.
        if (!list->currentIndex().isValid()) {
            QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, key.modifiers());
            static_cast<QObject*>(list)->event(&home);
        }
    } else {
        if (!list->currentIndex().isValid()) {
            // From no line the list goes to its first line itself, highlighted;
            // End goes on to the last, as from the first.
            if (key.key() != Qt::Key_End)
                return false;
            list->selectionModel()->setCurrentIndex(
                list->model()->index(0, 0, list->rootIndex()), QItemSelectionModel::NoUpdate);
        }
        // The list moves its caret as it would; the line it stays on is highlighted.
        static_cast<QObject*>(list)->event(&key);
    }
    const QModelIndex reached = list->currentIndex();
    if (reached.isValid() && keysPassOver(list, reached.row())) {
        // On past a blank or heading line; where none lies that way, back to
        // the nearest the other way (the line the key left, or one nearer).
        int row = choosableFrom(list, reached.row(), step);
        if (row < 0)
            row = choosableFrom(list, reached.row(), -step);
        if (row < 0) {
            list->selectionModel()->clearSelection();
            return true;
        }
        const QModelIndex line = list->model()->index(row, 0, list->rootIndex());
        list->selectionModel()->setCurrentIndex(line, QItemSelectionModel::NoUpdate);
        list->scrollTo(line);
    }
    if (list->currentIndex().isValid() && !currentHighlighted(list))
        list->selectionModel()->select(list->currentIndex(), QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
    return true;
}

void ControlEvents::MarkHeadingLine(QListWidgetItem* line) {
    line->setData(HeadingLineRole, true);
}

void ControlEvents::TakeKeysAsClicks(QLabel* label) {
    label->setFocusPolicy(Qt::StrongFocus);
}

bool ControlEvents::clickByKey(std::size_t slot, const QKeyEvent& key) {
    auto* label = qobject_cast<QLabel*>(controls_[slot].widget.data());
    if (!label || !controls_[slot].handlers.click || !(label->focusPolicy() & Qt::TabFocus) ||
        !isPlainEnterOrSpace(key))
        return false;
    controls_[slot].handlers.click();
    return true;
}

namespace {

// A label has no look of its own for the focus: a plain frame shows it.
void showLabelFocus(QWidget* control, bool focused) {
    auto* label = qobject_cast<QLabel*>(control);
    if (!label || !(label->focusPolicy() & Qt::TabFocus))
        return;
    const char* kept = "frameStyleWithoutFocus";
    if (focused && !label->property(kept).isValid()) {
        label->setProperty(kept, label->frameStyle());
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    } else if (!focused && label->property(kept).isValid()) {
        label->setFrameStyle(label->property(kept).toInt());
        label->setProperty(kept, QVariant());
    }
}

} // namespace

bool ControlEvents::spaceSelects(std::size_t slot, const QKeyEvent& key) {
    auto* list = qobject_cast<QAbstractItemView*>(controls_[slot].widget.data());
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    if (!list || key.key() != Qt::Key_Space || (held & ~Qt::ControlModifier) ||
        !list->selectionModel() ||
        (list->editTriggers() & QAbstractItemView::AnyKeyPressed)) // a cell Space edits
        return false;
    // With no line under the caret there is none to highlight: nor does the
    // list search for a line beginning with a blank.
    if (!list->currentIndex().isValid())
        return listOfLines(list) && arrowsHighlight(list);
    // Nor is a blank or heading line highlighted by the keys.
    if (listOfLines(list) && list->model() && keysPassOver(list, list->currentIndex().row())) {
        ctx_.dialogs().beep();
        return true;
    }
    // The list would go on to search for the next line beginning with a blank,
    // and lines set out in columns all do: the caret stays on the line chosen.
    QItemSelectionModel::SelectionFlags how;
    switch (list->selectionMode()) {
    case QAbstractItemView::NoSelection:
        return true;
    case QAbstractItemView::SingleSelection:
        how = QItemSelectionModel::ClearAndSelect;
        break;
    case QAbstractItemView::MultiSelection:
        how = QItemSelectionModel::Toggle;
        break;
    default: // extended: Space adds the line, Ctrl+Space turns it over
        how = held ? QItemSelectionModel::Toggle : QItemSelectionModel::Select;
        break;
    }
    if (list->selectionBehavior() == QAbstractItemView::SelectRows)
        how |= QItemSelectionModel::Rows;
    else if (list->selectionBehavior() == QAbstractItemView::SelectColumns)
        how |= QItemSelectionModel::Columns;
    list->selectionModel()->select(list->currentIndex(), how);
    return true;
}

bool ControlEvents::dropDownByKey(std::size_t slot, QWidget* box, const QKeyEvent& key) {
    const std::function<void()>& open = controls_[slot].handlers.dropDown;
    if (!open)
        return false;
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    const bool typing = box && isEditable(box);
    const bool opens =
        (key.key() == Qt::Key_F4 && held == Qt::NoModifier) ||
        (key.key() == Qt::Key_Down && held == Qt::AltModifier) ||
        (!typing && isPlainEnterOrSpace(key));
    if (!opens)
        return false;
    open();
    return true;
}

// The ways text comes into a text box other than a typed key; watched is the
// box or its viewport, to which the event's position belongs.
bool ControlEvents::textEvent(std::size_t slot, QWidget* watched, QWidget* box, QEvent* event) {
    switch (event->type()) {
    case QEvent::InputMethod: {
        const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
        return refusesLetter(text);
    }
    case QEvent::ContextMenu: {
        if (menuOwner(box)->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        auto* e = static_cast<QContextMenuEvent*>(event);
        QMenu* menu = standardMenu(box, watched, e->pos());
        if (!menu)
            return false;
        // Its Paste pastes as every other way does.
        if (QAction* action = pasteAction(menu, box)) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            QPointer<QWidget> target(box);
            connect(action, &QAction::triggered, this, [this, slot, target] {
                if (target && ctx_.services.clipboard)
                    paste(slot, target, ctx_.services.clipboard->text());
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // X11 pastes the selection with the middle button.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton || !ctx_.services.clipboard || !isEditable(box))
            return false;
        const std::optional<QString> selection = ctx_.services.clipboard->selectionText();
        if (!selection)
            return false;
        placeCursor(box, watched, mouse->position().toPoint());
        paste(slot, box, *selection);
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData() || !drop->mimeData()->hasText() || !isEditable(box))
            return false;
        placeCursor(box, watched, drop->position().toPoint());
        paste(slot, box, drop->mimeData()->text());
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return false;
    }
}
void ControlEvents::attach(QWidget* control, ControlHandlers handlers) {
    if (!control)
        return;
    const std::size_t slot = controls_.size();
    controls_.push_back(Control{control, std::move(handlers)});
    const ControlHandlers& h = controls_.back().handlers;
    byObject_.insert(control, slot);
    control->installEventFilter(this);
    // A list or grid hears the mouse on its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        byObject_.insert(area->viewport(), slot);
        area->viewport()->installEventFilter(this);
    }
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
        // The typing happens in the combo box's own text box.
        byObject_.insert(combo->lineEdit(), slot);
        combo->lineEdit()->installEventFilter(this);
        if (h.change)
            connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                    [this, slot] { controls_[slot].handlers.change(); });
    } else if (edit && h.change) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, slot] { controls_[slot].handlers.change(); });
    }
}

bool ControlEvents::IsWindowActivation(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

bool ControlEvents::IsEditingKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Delete: // Shift+Delete cuts, Ctrl+Delete deletes a word
    case Qt::Key_Copy:
    case Qt::Key_Cut:
    case Qt::Key_Paste:
    case Qt::Key_Undo:
    case Qt::Key_Redo:
        return true;
    default:
        break;
    }
    // Ctrl+Insert and Shift+Insert among them.
    for (const auto shortcut : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo}) {
        if (key.matches(shortcut))
            return true;
    }
    return false;
}

int ControlEvents::CharCode(const QKeyEvent& key) {
    if (IsEditingKey(key))
        return -1;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return -1; // they move the focus or leave the window; nothing is typed
    default:
        break;
    }
    if (!key.text().isEmpty())
        return key.text().at(0).unicode();
    // Some platforms give Ctrl+letter no text; the system types its control code.
    const bool control = key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (control && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
        return key.key() - Qt::Key_A + 1;
    return -1;
}

ControlEvents::Control* ControlEvents::find(QObject* watched) {
    const auto it = byObject_.constFind(watched);
    if (it == byObject_.constEnd())
        return nullptr;
    return &controls_[*it];
}

bool ControlEvents::isMenuKey(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    for (QAction* a : window_->findChildren<QAction*>()) {
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed)
            return true;
    }
    return false;
}

// A control counts as entered until its leave has run. Entering another while
// one still counts (the focus moved while the window was not active) leaves
// that one first.
void ControlEvents::enter(Control& control) {
    if (entered_ == control.widget)
        return;
    if (Control* previous = find(entered_)) {
        entered_ = nullptr;
        if (previous->handlers.lostFocus)
            previous->handlers.lostFocus();
    }
    entered_ = control.widget;
    if (control.handlers.gotFocus)
        control.handlers.gotFocus();
}

void ControlEvents::LeavingForItChecksNothing(QAbstractButton* button) {
    button->setProperty(ChecksNothingProperty, true);
}

void ControlEvents::leave(Control& control) {
    // The focus that a leave rule moves (back into its box, or on) passes
    // controls it never entered: none of them is left.
    if (leaving_ && entered_ != control.widget)
        return;
    if (entered_ == control.widget)
        entered_ = nullptr;
    // The focus goes to a button that takes what the box holds away: checking
    // it first would hold that button up for nothing.
    const QWidget* to = QApplication::focusWidget();
    if (to && to != control.widget && to->property(ChecksNothingProperty).toBool())
        return;
    if (control.handlers.lostFocus) {
        const QPointer<ControlEvents> self(this); // a leave may close the window
        const QPointer<QWidget> box = control.widget;
        const bool was = std::exchange(leaving_, true);
        control.handlers.lostFocus();
        if (!self)
            return;
        leaving_ = was;
        // The leave took the focus back into its box while a box of its own
        // held the window inactive: the box is in hand again when the window
        // comes back, as one clicked into.
        if (box && window_->focusWidget() == box && !box->hasFocus())
            takenBack_ = box;
    }
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show) {
        holdBoxesAndLists();
        holdAccessKeys();
    }
    if (commandHeld(watched, event))
        return true;
    Control* control = find(watched);
    if (!control || !control->widget)
        return QObject::eventFilter(watched, event);
    // Handlers may attach more controls; hold the slot, not the pointer.
    const std::size_t slot = static_cast<std::size_t>(control - controls_.data());
    auto handlers = [this, slot]() -> ControlHandlers& { return controls_[slot].handlers; };
    const bool tracksFocus = handlers().gotFocus || handlers().lostFocus;
    // Changed again after a command left it (or showed other data in it): in hand again.
    if (tracksFocus && !entered_ && mayChangeText(event) && controls_[slot].widget->hasFocus())
        entered_ = controls_[slot].widget;
    // The keys' right button: the focused control hears it (not a control that
    // holds it, to which an unanswered menu passes on), then its menu comes as
    // the mouse's does.
    if (event->type() == QEvent::ContextMenu && handlers().rightClick &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard &&
        byObject_.value(window_->focusWidget(), controls_.size()) == slot) {
        handlers().rightClick();
        if (!controls_[slot].widget)
            return true;
    }
    QWidget* box = textBoxOf(watched);
    if (box && textEvent(slot, static_cast<QWidget*>(watched), box, event))
        return true;

    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The window's menu keys (Ctrl+X, Ctrl+Z, ...) win over the control's own.
        if (!controls_[slot].heldOnly && isMenuKey(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::FocusIn: {
        showLabelFocus(controls_[slot].widget, true);
        if (!tracksFocus)
            break;
        // A field clicked into, or taken back by its leave, counts as entered
        // whatever the order in which its window became active.
        const bool clickedInto =
            clicked_ == controls_[slot].widget || takenBack_ == controls_[slot].widget;
        clicked_ = nullptr;
        takenBack_ = nullptr;
        if (!restoring_ &&
            (clickedInto || !IsWindowActivation(static_cast<QFocusEvent*>(event)->reason())))
            enter(controls_[slot]);
        break;
    }
    case QEvent::FocusOut: {
        showLabelFocus(controls_[slot].widget, false);
        // A combo box's own list, opened by its arrow, F4 or Alt+Down, takes the
        // focus while it is open: the box is still in hand.
        const bool away = !IsWindowActivation(static_cast<QFocusEvent*>(event)->reason()) &&
                          !inOwnList(controls_[slot].widget, QApplication::focusWidget());
        if (tracksFocus && away)
            leave(controls_[slot]);
        // Its leave took the focus back (it refused what the box holds): the
        // box itself never lost it, and keeps what the leave selected there.
        if (tracksFocus && away && window_->focusWidget() == controls_[slot].widget)
            return true;
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handlers().keyDown && handlers().keyDown(key->key(), key->modifiers()))
            return true;
        if (dropDownByKey(slot, box, *key))
            return true;
        // The clipboard's keys are no typed characters; nor are the other editing keys.
        if (box && clipboardKey(slot, box, *key))
            return true;
        // A letter the files cannot hold is refused before any rule of the box.
        if (box && isEditable(box) && refusesLetter(key->text()))
            return true;
        const int code = CharCode(*key);
        if (code >= 0 && handlers().keyPress && handlers().keyPress(code))
            return true;
        if (!box && (chooseByKey(slot, *key) || spaceSelects(slot, *key) ||
                     arrowHighlights(slot, *key) || clickByKey(slot, *key)))
            return true;
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (handlers().dblClick) {
            handlers().dblClick();
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && handlers().rightClick) {
            // The line pressed on is the current line, as the keys' right button acts on it;
            // what is selected stays.
            if (auto* list = qobject_cast<QAbstractItemView*>(controls_[slot].widget.data())) {
                const QModelIndex line = list->indexAt(
                    pointIn(list->viewport(), static_cast<QWidget*>(watched), mouse->position().toPoint()));
                if (line.isValid() && list->selectionModel())
                    list->selectionModel()->setCurrentIndex(line, QItemSelectionModel::NoUpdate);
            }
            handlers().rightClick();
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            if (handlers().click) {
                handlers().click();
                return true;
            }
            // In a window not yet active the focus comes later, as an activation.
            if (tracksFocus && !controls_[slot].widget->hasFocus())
                clicked_ = controls_[slot].widget;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// --- commands that leave the box in hand first ----------------------------------------------

ControlEvents::Control* ControlEvents::inHand() {
    Control* control = find(entered_);
    return control && control->widget && !control->heldOnly ? control : nullptr;
}

bool ControlEvents::leaveFor(QWidget* to, Qt::FocusReason reason) {
    Control* control = inHand();
    if (!control || control->widget == to)
        return true;
    const QPointer<QWidget> box = control->widget;
    if (window_->focusWidget() != box || !window_->isActiveWindow() || !to->isEnabled()) {
        // No focus event would leave it (the window is not active): the leave runs as such.
        leave(*control);
        return true;
    }
    to->setFocus(reason); // the box's FocusOut runs its leave
    if (!box || window_->focusWidget() == box)
        return false;
    if (to == window_ && window_->focusWidget() == window_) {
        // A command leaves the box without moving from it: the caret stays there,
        // or, where its leave closed it (a list onto its box), goes to what
        // stands in its place, else on as Tab would take it.
        const QScopedValueRollback<bool> quiet(restoring_, true);
        if (box->isVisible()) {
            box->setFocus(Qt::OtherFocusReason);
            return true;
        }
        auto takesCaret = [this](const QWidget* w) {
            return w && w->window() == window_ && w->isVisible() && w->isEnabled() &&
                   (w->focusPolicy() & Qt::TabFocus);
        };
        QWidget* parent = box->parentWidget();
        QWidget* back = parent ? parent->childAt(box->geometry().center()) : nullptr;
        for (QWidget* next = box->nextInFocusChain(); !takesCaret(back) && next != box;
             next = next->nextInFocusChain())
            back = next;
        if (takesCaret(back))
            back->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool ControlEvents::leaveInHand(QWidget* window, QWidget* to, Qt::FocusReason reason) {
    for (ControlEvents* events : window->findChildren<ControlEvents*>(Qt::FindDirectChildrenOnly)) {
        if (events->window_ == window && events->inHand())
            return events->leaveFor(to, reason);
    }
    return true;
}

bool ControlEvents::LeaveBoxInHand(QWidget* window) {
    if (!window)
        return true;
    window = window->window();
    return leaveInHand(window, window, Qt::OtherFocusReason);
}

void ControlEvents::leaveBefore(QShortcut* escape) {
    if (escape)
        escape->installEventFilter(this);
}

void ControlEvents::holdAccessKeys() {
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
        if (button->window() == window_)
            button->installEventFilter(this); // once: a second install only moves it first
    }
}

bool ControlEvents::commandHeld(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        // The close box, or a close standing for it, on the window shown.
        if (watched != window_ || !closeLeaves_ || !window_->isVisible() || LeaveBoxInHand(window_))
            return false;
        event->ignore();
        return true;
    }
    if (event->type() != QEvent::Shortcut)
        return false;
    // Held only where the box left took the focus back; a leave that hands
    // the focus on (a list closing onto its box) lets the button act.
    if (auto* button = qobject_cast<QAbstractButton*>(watched))
        return !leaveInHand(window_, button, Qt::ShortcutFocusReason);
    return qobject_cast<QShortcut*>(watched) && !LeaveBoxInHand(window_);
}

} // namespace bv
