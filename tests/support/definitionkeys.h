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

// Define A Code typed by the keys in the real input box: `Say "hi"` and Enter,
// refused for its double quote; the box that opens again is put right there
// (the two quotes taken out) and Enter. opened holds what each box held as it
// opened. word names the program in the refusal's title.
inline void TypeAQuoteThenPutItRight(FakeDialogs& dialogs, const QString& word,
                                     std::vector<OpenedInputBox>& opened) {
    opened.clear();
    dialogs.setInputHook([&dialogs, &opened](const platform::InputSpec& spec,
                                             std::optional<QString>) {
        const bool first = opened.empty();
        opened.emplace_back();
        return KeysInQtInputBox(
            dialogs, spec,
            [first](QLineEdit* box) {
                if (first) {
                    TypeInto(box, QStringLiteral("Say \"hi\""));
                } else {
                    KeyAsX(box, Qt::Key_End);
                    KeyAsX(box, Qt::Key_Backspace);
                    KeyAsX(box, Qt::Key_Left);
                    KeyAsX(box, Qt::Key_Left);
                    KeyAsX(box, Qt::Key_Backspace);
                }
                KeyAsX(box, Qt::Key_Return);
            },
            &opened.back());
    });
    dialogs.expectInput(QStringLiteral("Define A Code"), QString())
        .expectMessage(word + QStringLiteral(" Data Entry Problem"), platform::Answer::OK,
                       QStringLiteral("double quote"))
        .expectInput(QStringLiteral("Define A Code"), QString());
}

// Define A Code in the real input box: 25 letters typed, then "s" pasted at
// the end and "Thirty" over the first six letters. Typing stops at the 20th
// letter; the paste past the field is refused with the box (titled word), not
// a beep alone, and the box keeps what it held; the one that fits goes in.
// What the box held at OK and the most it takes are kept here.
struct DefinitionPastedPastItsField {
    QString shown;
    int maxLength = 0;

    DefinitionPastedPastItsField(FakeDialogs& dialogs, FakeClipboard& clipboard,
                                 const QString& word) {
        // The box's hook writes here: the object stays where it was made.
        dialogs.setInputHook([this, &dialogs, &clipboard](const platform::InputSpec& spec,
                                                          std::optional<QString> reply) {
            return AnswerInQtInputBox(dialogs, spec, [&](QLineEdit* line) {
                maxLength = line->maxLength();
                TypeInto(line, *reply);
                PasteInto(clipboard, line, QStringLiteral("s"));
                line->setSelection(0, 6);
                PasteInto(clipboard, line, QStringLiteral("Thirty"));
                shown = line->text();
            });
        });
        dialogs.expectInput(QStringLiteral("Define A Code"), QStringLiteral("Twenty-five characters..."))
            .expectMessage(word, platform::Answer::OK,
                           QStringLiteral("What was pasted is longer than this box takes: it holds "
                                          "at most 20 characters."));
    }
    DefinitionPastedPastItsField(const DefinitionPastedPastItsField&) = delete;
    DefinitionPastedPastItsField& operator=(const DefinitionPastedPastItsField&) = delete;
};

} // namespace bv::test
