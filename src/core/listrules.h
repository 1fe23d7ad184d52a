#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The machinery the lists windows of both programs share: selection by codes,
// the clipboard texts and the sorted scratch lists.
namespace bv {

// The code panel's selection: up to four codes joined by And or Or. Every test
// is a case-sensitive search inside the 4-character code field, so a box of
// several characters selects only where they stand together in that order.
struct CodeSelection {
    // An empty box becomes one filler character: a blank under And (the box
    // is passed over), character 160 under Or (it occurs in no code field).
    static CodeSelection FromBoxes(const std::array<QString, 4>& boxes, bool orChosen);

    // "1" selects the student. Under And every entered code must occur (with
    // four empty boxes everyone is selected); under Or any one of them.
    QString CodeMatch(const QString& codeField) const;
    bool Selects(const QString& codeField) const {
        return CodeMatch(codeField) == QLatin1String("1");
    }

    std::array<QString, 4> SelectedCodes;
    bool orChosen = false;
};

// A clipboard text of the lists windows: fields separated by one tab, every
// line (the last too) ended by a line feed followed by a carriage return.
class ListClipboardText {
public:
    static inline const QString LineEnd = QStringLiteral("\n\r");
    void addLine(const QStringList& fields) { text_ += fields.join(QLatin1Char('\t')) + LineEnd; }
    const QString& text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }
    void clear() { text_.clear(); }

private:
    QString text_;
};

// A hidden list that keeps itself sorted by text without regard to case; an
// item equal to others goes after them. Sorted output follows the first
// characters of each line.
class SortedTextList {
public:
    // The index the item was put at.
    int add(const QString& item);
    void clear() { items_.clear(); }
    int count() const { return int(items_.size()); }
    const QString& item(int index) const { return items_.at(index); }
    const QStringList& items() const { return items_; }

private:
    QStringList items_;
};

} // namespace bv
