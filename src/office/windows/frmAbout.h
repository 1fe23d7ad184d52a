#pragma once

#include "core/appcontext.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "About Brelvano": the version, and links to the support site's pages.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(AppContext& ctx, QWidget* parent = nullptr);
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void lblURL1_Click();
    void lblURL2_Click();
    void lblURL3_Click();
    void Label3_Click();
    void cmdOK_Click();

    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDescription2 = nullptr;
    QLabel* lblURL1 = nullptr;
    QLabel* lblURL2 = nullptr;
    QLabel* lblURL3 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* lblAuthor = nullptr;
    QLabel* lblHours = nullptr;
    QPushButton* cmdOK = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The page opened in the browser, then the window closes as "Esc" does.
    void openPage(const QString& url);

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    bool leaving_ = false;
};

} // namespace bv
