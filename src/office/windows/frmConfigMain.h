#pragma once

#include "core/appcontext.h"
#include "core/flow.h"
#include "records/tuitionscales.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace bv {

class ControlEvents;
class Navigator;
class TabRows;

// "Brelvano Configuration Options": nineteen tabs, one setting each. Every
// change is written at once through the settings; the window keeps nothing
// but the current tab and the card and EFT access password.
class frmConfigMain : public QWidget {
    Q_OBJECT
public:
    explicit frmConfigMain(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmConfigMain", loaded on each opening.
    // endProgram runs when the window ends the program (a saved tuition scale,
    // a login left from the password tab, a record that could not be written).
    static void registerWith(Navigator& navigator, AppContext& ctx,
                             std::function<void()> endProgram);

    static constexpr int TabCount = 19;

    void Form_Load();
    // A tab chosen (1..19), also when it is the current one.
    void TabStrip1_Click(int tab);
    int currentTab() const { return currentTab_; }
    // Esc: the main window back, this window unloaded.
    void Command1_Click();

    TabRows* TabStrip1 = nullptr;
    QStackedWidget* frames = nullptr;
    std::array<QGroupBox*, TabCount + 1> FrameConfig{}; // 1..19
    QLabel* lblSettingsStay = nullptr;
    QPushButton* Command1 = nullptr; // Esc

    // 1 City/State/Code
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtZip = nullptr;
    QPushButton* cmdDefaults = nullptr;
    // 2, 3, 4, 7, 15: a status label and its change button
    QLabel* lblApportion = nullptr;
    QPushButton* cmdApportion = nullptr;
    QLabel* lblReceipt = nullptr;
    QPushButton* cmdReceipt = nullptr;
    QLabel* lblFamilyShare = nullptr;
    QPushButton* cmdFamilyShare = nullptr;
    QLabel* lblClassList = nullptr;
    QPushButton* cmdClassList = nullptr;
    QPushButton* cmdClassListHelp = nullptr;
    QLabel* lblPayAssist = nullptr;
    QPushButton* cmdPayAssist = nullptr;
    // 5 Passwords
    QLabel* lblAccessLevel = nullptr;
    QPushButton* cmdChangePassword = nullptr;
    QPushButton* cmdCardPassword = nullptr;
    QLineEdit* txtCCPassWord = nullptr;
    // 6 Pictures
    QLineEdit* txtPicturePath = nullptr;
    QPushButton* cmdPicturePath = nullptr;
    QPushButton* cmdPictureHelp = nullptr;
    // 8 Fonts
    QPushButton* cmdFonts = nullptr;
    QCheckBox* chkCopies = nullptr;
    // 9 Help
    QPushButton* cmdGeneralHelp = nullptr;
    // 10 Skip E-Mail Addresses
    QCheckBox* chkSkipLabels = nullptr;
    QCheckBox* chkSkipStatements = nullptr;
    QPushButton* cmdSkipSave = nullptr;
    // 11 Communication
    QLineEdit* txtCommPort = nullptr;
    QPushButton* cmdCommSave = nullptr;
    // 12 Phone Labels
    std::array<QLineEdit*, 3> txtPhoneLabel{};
    QPushButton* cmdPhoneLabels = nullptr;
    // 13 E-Mail
    QLineEdit* txtEMailAddress = nullptr;
    QLineEdit* txtEMailSMTPServer = nullptr;
    QLineEdit* txtPort = nullptr;
    QCheckBox* chkServerAuthentication = nullptr;
    QLineEdit* txtEMailAccountName = nullptr;
    QLineEdit* txtEMailPassword = nullptr;
    QCheckBox* chkOptionFlags = nullptr;
    QLineEdit* txtPOPServer = nullptr;
    QLineEdit* txtPopPort = nullptr;
    QCheckBox* chkAPOP = nullptr;
    QLineEdit* txtMaxEMails = nullptr;
    QLineEdit* txtPauseTime = nullptr;
    QLineEdit* txtReplyTo = nullptr;
    QPushButton* cmdEMailSave = nullptr;
    QPushButton* cmdEMailPrint = nullptr;
    QPushButton* cmdEMailHelp = nullptr;
    void cmdEMailSave_Click();
    void cmdEMailPrint_Click();
    // Right-click help of a label or check box of the tab, by its objectName.
    void mailLabel_RightClick(const QString& name);
    // 14 EFT/Credit Card
    QRadioButton* optSps = nullptr;
    QRadioButton* optAch = nullptr;
    QPushButton* cmdEftSave = nullptr;
    // 16 and 17 Tuition scales
    std::array<QLineEdit*, 8> txtTuitionStudAmntPerClass{}; // 1..7
    std::array<QLineEdit*, 9> txtTuitionFamAmntPerClass{};  // 2..8
    std::array<QLineEdit*, 15> txtTuitionHourly{};          // 1..14
    std::array<QPushButton*, 3> cmdScaleSave{};             // [1], [2]
    std::array<QPushButton*, 3> cmdScaleClear{};
    std::array<QPushButton*, 3> cmdScaleDelete{};
    std::array<QPushButton*, 3> cmdScalePrint{};
    std::array<QPushButton*, 3> cmdScaleHelp{};
    // 18 AR Lists
    QLabel* lblCreditBalances = nullptr;
    QPushButton* cmdCreditYes = nullptr;
    QPushButton* cmdCreditNo = nullptr;
    // 19 Theme
    QRadioButton* optStandard = nullptr;
    QRadioButton* optVista = nullptr;
    QPushButton* cmdThemeSave = nullptr;

    // The scale's boxes in file order and the texts they hold.
    std::array<QLineEdit*, 14> scaleBoxes(int scale) const;
    ScaleTexts scaleTexts(int scale) const;

signals:
    void programEnd();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Construction (frmConfigMain_controls.cpp).
    void buildControls();
    QGroupBox* buildFrame(int tab);
    void buildMailTab(QGroupBox* frame);
    void loadMailTab();
    void mailBox_LostFocus(QLineEdit* box);
    void txtPopPort_Click();
    void buildScale1(QGroupBox* frame);
    void buildScale2(QGroupBox* frame);
    void buildScaleButtons(QGroupBox* frame, int scale);
    QLineEdit* textBox(QWidget* parent, const char* name, int maxLength = 0);
    QLineEdit* rateBox(QWidget* parent, const QString& name, RateColumn column, int n);
    QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                        void (frmConfigMain::*handler)());

    // Behaviour.
    void connectHandlers();
    void showScale(int scale);
    void cmdDefaults_Click();
    void cmdApportion_Click();
    void cmdReceipt_Click();
    void cmdFamilyShare_Click();
    void cmdChangePassword_Click();
    void cmdCardPassword_Click();
    void txtCCPassWord_LostFocus();
    void cmdPicturePath_Click();
    void cmdClassList_Click();
    void cmdFonts_Click();
    void chkCopies_Click();
    void cmdSkipSave_Click();
    void cmdCommSave_Click();
    void cmdPhoneLabels_Click();
    void cmdEftSave_Click();
    void cmdPayAssist_Click();
    void cmdCreditYes_Click();
    void cmdCreditNo_Click();
    void cmdThemeSave_Click();
    void cmdScaleSave_Click(int scale);
    void cmdScaleClear_Click(int scale);
    void cmdScaleDelete_Click(int scale);
    void cmdScalePrint_Click(int scale);
    // The text boxes' events: focus colours, the leave rules, Enter as Tab.
    void box_GotFocus(QLineEdit* box);
    void box_LostFocus(QLineEdit* box);
    bool box_KeyPress(QLineEdit* box, int charCode);
    void rateBox_LostFocus(QLineEdit* box);
    void endProgram(Flow flow);
    // Edits not saved: each tab's boxes and choices as last loaded or saved.
    // Leaving the window or the tab with an edit asks first.
    QList<QWidget*> tabEdits(int tab) const;
    QStringList tabValues(int tab) const;
    void setTabValues(int tab, const QStringList& values);
    void markSaved(int tab);
    bool tabEdited(int tab) const;
    // The tab's own Save with all its checks; true when the settings were written.
    bool saveTab(int tab);
    // True: the tab may be left (nothing edited, saved, or discarded).
    bool settleTab(int tab);
    bool saveMailTab();

    struct BoxInfo {
        bool rate = false;
        RateColumn column = RateColumn::Student;
        int n = 0;
        bool commPort = false;
        bool mail = false;
    };
    void setBoxColours(QLineEdit* box, bool focused);

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    QHash<QObject*, BoxInfo> boxes_;
    int currentTab_ = 1;
    std::optional<QString> cardPassword_;
    bool cardPasswordDerived_ = false;
    std::array<QStringList, TabCount + 1> savedValues_{};
    bool closing_ = false;
    bool ended_ = false;
};

} // namespace bv
