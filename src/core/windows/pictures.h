#pragma once

#include <QPixmap>
#include <QSize>

namespace bv {

// The program's own pictures, drawn here rather than shipped as images.

// The main window's picture: a stage with its curtains open and a dancer.
QPixmap stagePicture(const QSize& size);
// The login window's padlock, closed while waiting and open after a login.
QPixmap padlockPicture(const QSize& size, bool open);
// The family button's picture: two grown-ups and a child.
QPixmap familyPicture(const QSize& size);

} // namespace bv
