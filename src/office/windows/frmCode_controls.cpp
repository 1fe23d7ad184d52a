/*
 * Builds the window of student codes and fills it at once. A double click, the list's choose event
 * and the Define button lead to the same DefineCode, while Escape shares its handler with the Esc
 * button. Loading comes after the widgets and layout exist, and centring after loading.
 */
#include "core/windows/centring.h"
#include "core/windows/codeslist.h"
#include "core/windows/windowtables.h"
#include "core/windows/controlevents.h"
#include "office/windows/frmCode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv {

frmCode::frmCode(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx) {
    setObjectName(QStringLiteral("frmCode"));

    lstCodes = MakeList(this, QStringLiteral("lstCodes"));
    SetUpCodesList(lstCodes);
    connect(lstCodes, &QListWidget::itemDoubleClicked, this, [this] { DefineCode(); });
    (new ControlEvents(this, ctx_))->attach(lstCodes, {.choose = [this] { DefineCode(); }});

    Label1 = MakeLabel(this, QStringLiteral("Label1"),
                       QStringLiteral("Select the codes you wish to define, then Double Click or "
                                      "use the &Define Button."),
                       QStringLiteral(" See Appendix G "));
    // Plain text keeps the ampersand and other signs of the caption from being read as rich text.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);

    cmdDefine = MakeButton(this, QStringLiteral("cmdDefine"), QStringLiteral("&Define"), {},
                           [this] { DefineCode(); });
    cmdPrint = MakeButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"),
                          QStringLiteral(" Print The Codes "), [this] { cmdPrint_Click(); });
    cmdEsc = MakeButton(this, QStringLiteral("cmdEsc"), QStringLiteral("Esc"),
                        QStringLiteral("Close Window"), [this] { cmdEsc_Click(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &frmCode::cmdEsc_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDefine);
    buttons->addWidget(cmdPrint);
    buttons->addStretch();
    buttons->addWidget(cmdEsc);
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives spare height to the list, not to the label or the buttons.
    layout->addWidget(lstCodes, 1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    // Needs lstCodes, which it fills, and the finished layout, as it ends by fitting the window to
    // its contents.
    Form_Load();
    centreOnScreen(this, 890);
}

} // namespace bv
