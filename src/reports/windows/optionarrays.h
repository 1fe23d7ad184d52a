#pragma once

#include <QRadioButton>
#include <array>

namespace bv {

// Option buttons of a control array that the window keeps exclusive itself:
// index -1 chooses none.
template <std::size_t N> void ChooseOption(const std::array<QRadioButton*, N>& options, int index) {
    for (std::size_t i = 0; i < N; ++i)
        options[i]->setChecked(int(i) == index);
}

// The chosen option, -1 when none is.
template <std::size_t N> int ChosenOption(const std::array<QRadioButton*, N>& options) {
    for (std::size_t i = 0; i < N; ++i)
        if (options[i]->isChecked())
            return int(i);
    return -1;
}

} // namespace bv
