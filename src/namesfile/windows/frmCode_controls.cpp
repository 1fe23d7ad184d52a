/*
 * Builds the codes window: makes the controls, ties the double-click, keys and buttons to the
 * click handlers, arranges them, and fills the list last.
 */
#include "core/windows/centring.h"
#include "core/windows/codeslist.h"
#include "core/windows/windowtables.h"
#include "core/windows/controlevents.h"
#include "namesfile/windows/frmCode.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv::names {

frmCode::frmCode(NamesContext& nc, QWidget* opener)
    : QWidget(opener, Qt::Window), nc_(nc) {
    setObjectName(QStringLiteral("frmCode"));
    setWindowTitle(QStringLiteral("Codes for Kellory"));
    // Qt deletes the window once its close is accepted, and closeEvent accepts each one, so a
    // pointer kept by the opener must not be used after closed().
    setAttribute(Qt::WA_DeleteOnClose);

    lstCodes = MakeList(this, QStringLiteral("lstCodes"));
    SetUpCodesList(lstCodes);
    connect(lstCodes, &QListWidget::itemDoubleClicked, this, &frmCode::cmdDefine_Click);
    (new ControlEvents(this, nc_.app))->attach(lstCodes, {.choose = [this] { cmdDefine_Click(); }});

    cmdDefine = MakeButton(this, QStringLiteral("cmdDefine"), QStringLiteral("&Define"), {},
                           [this] { cmdDefine_Click(); });
    cmdPrint = MakeButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print Codes"), {},
                          [this] { cmdPrint_Click(); });
    cmdEsc = MakeButton(this, QStringLiteral("cmdEsc"), QStringLiteral("Esc"), {},
                        [this] { cmdEsc_Click(); });
    // A shortcut of the window works wherever the focus is inside it, the list included.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &frmCode::cmdEsc_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDefine);
    buttons->addWidget(cmdPrint);
    buttons->addStretch();
    buttons->addWidget(cmdEsc);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstCodes, 1);
    layout->addLayout(buttons);
    // Needs lstCodes to exist and be set up. It also fits the window to its contents, so it has to
    // come before the centring, which depends on the size.
    Form_Load();
    centreOnScreen(this);
}

} // namespace bv::names
