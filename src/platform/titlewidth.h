#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

namespace bv::platform {

// The width a window needs to show a title whole: the title in bold, as title
// bars draw it, beside the frame's icon and buttons.
inline int TitleWidth(const QWidget& window, const QString& title) {
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + 140;
}

} // namespace bv::platform
