#pragma once

#include "support/typing.h"

#include <QLineEdit>
#include <QString>
#include <functional>
#include <vector>

namespace bv::test {

// The first code of either program's CODES.DAT defined with 20 letters, as the
// file keeps it.
inline const QString AdvancedBalletLine = QStringLiteral("& Advanced Ballet Tues");

// Keys pressed in the Define A Code box over that definition, and the line of
// "&" the file holds afterwards.
struct DefinitionKeys {
    const char* name;
    std::function<void(QLineEdit*)> keys;
    QString line;
};

inline std::vector<DefinitionKeys> DefinitionKeyCases() {
    const auto typed = [](const QString& text) {
        return [text](QLineEdit* box) {
            TypeInto(box, text);
            KeyAsX(box, Qt::Key_Return);
        };
    };
    return {
        {"Enter", [](QLineEdit* box) { KeyAsX(box, Qt::Key_Return); }, AdvancedBalletLine},
        {"typed over", typed(QStringLiteral("Jazz Wednesdays")),
         QStringLiteral("& Jazz Wednesdays").leftJustified(22)},
        {"typed past 20", typed(QStringLiteral("Contemporary Thursdays 6pm")),
         QStringLiteral("& Contemporary Thursda")},
        {"emptied",
         [](QLineEdit* box) {
             KeyAsX(box, Qt::Key_Backspace);
             KeyAsX(box, Qt::Key_Return);
         },
         QStringLiteral("&").leftJustified(22)},
        {"Esc", [](QLineEdit* box) { KeyAsX(box, Qt::Key_Escape); }, AdvancedBalletLine},
    };
}

} // namespace bv::test
