#pragma once

#include "core/helptopics.h"
#include "core/windows/windowtables.h"

namespace bv {

// A help item: the menu row that shows a topic of the help file.
inline MenuRow HelpMenuRow(const QString& name, const QString& parent, const QString& caption,
                           const HelpTopic& topic) {
    return {name, parent, caption, {}, {}, {}, topic.first, topic.last, TitleText(topic)};
}

} // namespace bv
