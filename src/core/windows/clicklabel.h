#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace bv {

// A label that answers a click and a double click, as the main window's labels do.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        event->accept();
        emit doubleClicked();
    }
};

} // namespace bv
