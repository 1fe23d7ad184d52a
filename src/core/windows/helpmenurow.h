#pragma once

#include "core/helptopics.h"
#include "core/windows/windowtables.h"

namespace bv {

// A help item: the menu row that shows a topic of the help file, under the
// topic's title unless the window names it otherwise.
inline MenuRow HelpMenuRow(const QString& name, const QString& parent, const QString& caption,
                           const HelpTopic& topic, const QString& shortcut = {},
                           const QString& title = {}) {
    return {name,        parent,      caption,
            shortcut,    {},          {},
            topic.first, topic.last,  title.isEmpty() ? TitleText(topic) : title};
}

} // namespace bv
