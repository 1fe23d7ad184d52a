#pragma once

#include "core/windows/controlevents.h"

#include <QColor>
#include <QPalette>
#include <functional>
#include <initializer_list>

class QFontMetrics;
class QLineEdit;
class QWidget;

namespace bv {

// The posting windows' entry boxes: light yellow with red text while they
// have the focus, white again when left (dark green text unless told).
void ShowEntryFocus(QLineEdit* box, bool focused, const QColor& leftText = QColor(0, 100, 0));
// A control's colour for a role while it is enabled; disabled, it keeps the
// style's disabled colour, so that a locked box never looks editable.
void SetEnabledColour(QWidget* control, QPalette::ColorRole role, const QColor& colour);
// A box's background and text colours while it is enabled (as above).
void SetBoxColours(QLineEdit* box, const QColor& background, const QColor& text);

// What a field is measured in: digits, so that numbers (phones, postal codes,
// dates) fit exactly and words, whose letters are mostly narrower, fit as
// well; or the font's widest capital, for a field that is typed in capitals
// and must be checked whole (a bank account holder's name).
enum class FieldLetters { Digits, Capitals };
// The width of `chars` characters of the kind in the font.
int FieldTextWidth(const QFontMetrics& metrics, int chars, FieldLetters letters);
// The box is at least wide enough to show a field of `chars` characters whole.
void ShowWholeField(QLineEdit* box, int chars, FieldLetters letters = FieldLetters::Digits);

// A key-press handler: Enter (13) moves the focus on as Tab does and is not typed.
std::function<bool(int charCode)> EnterMovesOn();

// A money box's key press: a typed character no amount holds (a letter), or
// one that would put a figure past the second decimal (a fifth figure after
// "12.34", a point before "345"), beeps and is not typed, and the box keeps
// what it held; every other key goes on to own (Enter moving on, say).
std::function<bool(int charCode)> AmountKeys(AppContext& ctx, QLineEdit* box,
                                             std::function<bool(int charCode)> own);

// A list's key presses: Enter (13) runs choose, as a double-click does, and is not typed.
ControlHandlers EnterRuns(std::function<void()> choose);

// The events of a posting window's entry box: the focus colours around the
// box's own GotFocus and LostFocus, and Enter moving on unless the box takes
// its key presses itself.
ControlHandlers EntryBoxHandlers(QLineEdit* box, ControlHandlers own = {});

// A money box: a paste is taken only when it is a figure (its blanks, tabs and
// line breaks at the ends aside); anything else, a tab between two figures
// included, is refused whole with the box's own message and the box keeps
// what it held. own's other handlers stay.
ControlHandlers FigureBox(std::function<void()> message, ControlHandlers own = {});
bool IsFigure(const QString& text);
// A money box, which keeps cents: typed as AmountKeys lets in (own's key
// press after it); a paste taken as FigureBox takes it and only when it puts
// no figure past the second decimal of what the box then holds, else refused
// whole with message, the box keeping what it held. own's other handlers stay.
ControlHandlers MoneyBox(AppContext& ctx, QLineEdit* box, std::function<void()> message,
                         ControlHandlers own = {});
// A box that asks for a number (a class, a student or a transaction number, a
// year, a count): FigureBox with a box titled as given that says only a
// number can be pasted there.
ControlHandlers NumberBox(AppContext& ctx, QString title, ControlHandlers own = {});
// A box that asks for an amount: MoneyBox with NumberBox's box.
ControlHandlers AmountBox(AppContext& ctx, QLineEdit* box, QString title);
// A box whose key rule lets in figures only: a paste is taken only when it is
// all figures, else refused whole with the box's own message.
ControlHandlers DigitsBox(std::function<void()> message, ControlHandlers own = {});

// Tab goes through the controls in the order given.
void SetTabOrder(std::initializer_list<QWidget*> controls);

} // namespace bv
