#pragma once

#include "core/appcontext.h"
#include "reports/cards.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bv {

class ControlEvents;
class Navigator;

// Student record cards and schedule cards, opened from the lists window.
class frmCards : public QWidget {
    Q_OBJECT
public:
    explicit frmCards(AppContext& ctx, QWidget* parent = nullptr);
    ~frmCards() override;

    // Registers the window as "frmCards", loaded afresh on every opening.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    void cmdCommand_Click(int index);
    void cmdEsc_Click();
    void cmdNudge_Click();
    void cmdHelp_Click();
    void cmdFind_Click();
    void cmdOkWhatStudents_Click();
    void cmdCancelWhatStudents_Click();
    void optType_Click(int index);
    void optWhom_Click(int index);
    void optWhom_RightClick(int index);

    int cardsOnPage() const { return sheet_.CardsOnPage; }
    double lastCardTop() const { return sheet_.LastCardTop; }
    bool holdsCards() const { return sheet_.held; }

    QGroupBox* frameType = nullptr;
    std::array<QRadioButton*, 9> optType{};
    QGroupBox* frameWhom = nullptr;
    std::array<QRadioButton*, 4> optWhom{};
    std::array<QPushButton*, 2> cmdCommand{};
    QLabel* Label1 = nullptr;
    QPushButton* cmdEsc = nullptr;
    QPushButton* cmdNudge = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdFind = nullptr;
    QGroupBox* frameWhatStudents = nullptr;
    QLineEdit* txtFromStudent = nullptr;
    QLineEdit* txtToStudent = nullptr;
    QPushButton* cmdOkWhatStudents = nullptr;
    QPushButton* cmdCancelWhatStudents = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void fitRangeFrame(QLabel* note);
    int cardKind() const;
    int whom() const;
    // Kinds 0 to 7 over the record positions given.
    void printKind(const std::vector<int>& positions, bool oneStudent);
    bool ConfirmScheduleMessage();
    void leave();
    // The question on leaving: false when the user stays with the cards held.
    bool settleHeldCards();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    cards::CardSheet sheet_;
    int CardClassNumber = 0;
    bool left_ = false;
};

} // namespace bv
