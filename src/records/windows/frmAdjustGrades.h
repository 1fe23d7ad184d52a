#pragma once

#include "core/appcontext.h"
#include "records/globalchanges.h"

#include <QWidget>

class QPushButton;

namespace bv {

class Navigator;

// "Adjust Grade": every student's grade up or down one, or estimated from the
// age. Opened from the student window, which waits disabled until it is left.
class frmAdjustGrades : public QWidget {
    Q_OBJECT
public:
    explicit frmAdjustGrades(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmAdjustGrades", loaded afresh on every opening.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void cmdPlus_Click();
    void cmdMinus_Click();
    void cmdEstimate_Click();
    void cmdEscape_Click();

    QPushButton* cmdPlus = nullptr;
    QPushButton* cmdMinus = nullptr;
    QPushButton* cmdEstimate = nullptr;
    QPushButton* cmdEscape = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void ApplyGradeChange();

    AppContext& ctx_;
    GradeChange GradeChangeKind = GradeChange::None;
    bool left_ = false;
};

} // namespace bv
