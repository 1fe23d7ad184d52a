/*
 * Builds the backup and restore window and turns its buttons, double-clicks and keys into calls on
 * the Click handlers. The constructor creates the controls, lays them out, runs Form_Load and only
 * then sizes and centres the window. The patience label, folder list and progress bar start
 * hidden. Backspace goes through eventFilter, because the list has the keyboard focus when it is
 * pressed there.
 */
#include "core/windows/centring.h"
#include "core/windows/windowtables.h"
#include "core/windows/controlevents.h"
#include "office/windows/frmBackUp.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace bv {

frmBackUp::frmBackUp(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx) {
    setObjectName(QStringLiteral("frmBackUp"));

    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral(" Brelvano BackUp "));
    QFont title = Label1->font();
    title.setPointSize(title.pointSize() + 6);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignCenter);
    Label5 = MakeLabel(this, QStringLiteral("Label5"));
    // Plain text keeps the label from reading tag-like characters in its caption as markup.
    Label5->setTextFormat(Qt::PlainText);
    lblAdvice = MakeLabel(this, QStringLiteral("lblAdvice"),
                          QStringLiteral("Backing up on a regular schedule - excellent insurance!"));
    lblAdvice->setTextFormat(Qt::PlainText);
    lblAdvice->setAlignment(Qt::AlignCenter);
    lblPatient = MakeLabel(this, QStringLiteral("lblPatient"), PatientText);
    lblPatient->setAlignment(Qt::AlignCenter);
    lblPatient->hide();

    lstFolders = MakeList(this, QStringLiteral("lstFolders"));
    lstFolders->setMinimumHeight(220);
    lstFolders->installEventFilter(this);
    // The handler takes a row number, not an item, so that it can look the row up in listed_,
    // which runs parallel to the list.
    connect(lstFolders, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstFolders_DblClick(lstFolders->row(item)); });
    (new ControlEvents(this, ctx_))->attach(lstFolders, {.choose = [this] {
                                                // currentRow is -1 when no row is current, so the
                                                // handler must cope with that value.
                                                lstFolders_DblClick(lstFolders->currentRow());
                                            }});
    lstFolders->hide();

    pbr = new QProgressBar(this);
    pbr->setObjectName(QStringLiteral("pbr"));
    pbr->setRange(0, 100);
    pbr->hide();

    cmdBackUp = MakeButton(this, QStringLiteral("cmdBackUp"), QStringLiteral("Start &BackUp"),
                           QStringLiteral(" BackUp Files "), [this] { cmdBackUp_Click(); });
    cmdRestore = MakeButton(this, QStringLiteral("cmdRestore"), QStringLiteral("Start &Restore"),
                            QStringLiteral(" Restore Files "), [this] { cmdRestore_Click(); });
    cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel (Esc)"),
                           QStringLiteral("Close Window"), [this] { cmdCancel_Click(); });
    Command1 = MakeButton(this, QStringLiteral("Command1"), QString(), QStringLiteral("Help"),
                          [this] { Command1_Click(); });
    Command1->setIcon(HelpPictureIcon(this));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the window, not the button, so it would still fire with Cancel
        // hidden. This test keeps Escape from leaving at such times.
        if (cmdCancel->isVisible())
            cmdCancel_Click();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBackUp);
    buttons->addWidget(cmdRestore);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label5);
    layout->addWidget(lblAdvice);
    layout->addWidget(lblPatient);
    // While the list shows, it gets eight parts of the spare height to the stretch's one.
    layout->addWidget(lstFolders, 8);
    layout->addWidget(pbr);
    // Takes the list's room while the list is hidden, so the labels stay together.
    layout->addStretch(1);
    layout->addLayout(buttons);
    Form_Load();
    // Hidden widgets take no room in the size hint, so the window opens without space for the
    // list.
    resize(640, sizeHint().height());
    centreOnScreen(this);
}

// Backspace in the folder list gives the Cancel button back.
bool frmBackUp::eventFilter(QObject* watched, QEvent* event) {
    // The type test must come before the cast, since only key events are QKeyEvent objects.
    // Returning true stops the list from handling the key as well.
    if (watched == lstFolders && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        lstFolders_Backspace();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace bv
