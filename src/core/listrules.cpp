/*
 * Holds the rules of the lists: matching a record's code field against four chosen codes, and
 * keeping text items sorted as they are added.
 */
#include "core/listrules.h"

#include <algorithm>

namespace bv {

CodeSelection CodeSelection::FromBoxes(const std::array<QString, 4>& boxes, bool orChosen) {
    CodeSelection s;
    s.orChosen = orChosen;
    // In "or" mode an ordinary space would match any code field containing a blank, so an empty
    // box becomes character 160 instead.
    const QString filler = orChosen ? QString(QChar(160)) : QStringLiteral(" ");
    for (std::size_t k = 0; k < 4; ++k)
        s.SelectedCodes[k] = boxes[k].isEmpty() ? filler : boxes[k];
    return s;
}

// "Or" gives "1" or an empty string. "And" gives a digit per non-blank code, so A and B against
// "AC" give "10"; all hits, or no codes at all, give "1".
QString CodeSelection::CodeMatch(const QString& codeField) const {
    QString match;
    if (orChosen) {
        for (const QString& code : SelectedCodes) {
            if (codeField.contains(code, Qt::CaseSensitive))
                match = QStringLiteral("1");
        }
        return match;
    }
    for (const QString& code : SelectedCodes) {
        if (code == QLatin1String(" "))
            continue;
        match += codeField.contains(code, Qt::CaseSensitive) ? QLatin1Char('1') : QLatin1Char('0');
    }
    if (!match.contains(QLatin1Char('0')))
        match = QStringLiteral("1");
    return match;
}

int SortedTextList::add(const QString& item) {
    // upper_bound puts an item after its equals, ignoring case, so duplicates stay in the order
    // they were added.
    const auto at = std::upper_bound(items_.begin(), items_.end(), item,
                                     [](const QString& a, const QString& b) {
                                         return QString::compare(a, b, Qt::CaseInsensitive) < 0;
                                     });
    const int index = int(at - items_.begin());
    items_.insert(index, item);
    return index;
}

} // namespace bv
