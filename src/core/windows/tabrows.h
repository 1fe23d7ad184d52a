#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

namespace bv {

// A strip of tabs that wraps onto as many rows as its width needs, so that
// every caption shows whole where a one-row tab bar would scroll or cut them.
// It answers as a tab bar does: a press on a tab reports tabBarClicked and
// makes it current (currentChanged); with the focus, the arrow keys, Home and
// End move between the tabs.
class TabRows : public QWidget {
    Q_OBJECT
public:
    explicit TabRows(QWidget* parent = nullptr);

    int addTab(const QString& text);
    int count() const { return static_cast<int>(tabs_.size()); }
    QString tabText(int index) const;
    void setTabToolTip(int index, const QString& tip);
    QString tabToolTip(int index) const;
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);

    // Where a tab lies at the present width, and the rows the tabs take there.
    QRect tabRect(int index) const;
    int rowCount() const;
    // The width each tab needs to show its caption whole.
    int tabWidth(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void currentChanged(int index);
    void tabBarClicked(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Tab {
        QString text;
        QString tip;
    };
    struct Layout {
        QVector<QRect> rects;
        QVector<int> row; // the row of each tab
        int rows = 0;
        int height = 0;
    };
    Layout layoutFor(int width) const;
    int tabHeight() const;
    int indexAt(const QPoint& pos) const;
    void relayout();

    QVector<Tab> tabs_;
    Layout layout_;
    int current_ = -1;
};

} // namespace bv
