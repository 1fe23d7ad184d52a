/*
 * Builds the controls of the class ledger window and ties them to its handlers. The constructor
 * makes the event helper first, then the controls, then lays them out in rows: help, class entry,
 * buttons. The help label stays blank here, since Form_Load fills it.
 */
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/windowtables.h"
#include "income/windows/frmStudentFamilyLedgers.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace bv {

frmStudentFamilyLedgers::frmStudentFamilyLedgers(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmStudentFamilyLedgers"));
    setWindowTitle(QStringLiteral("Print Student/Family Ledgers"));
    // Makes it a window of its own even when a parent is given.
    setWindowFlag(Qt::Window);
    // Must come before buildControls, which attaches the class box to it.
    events_ = new ControlEvents(this, ctx_);
    buildControls();
}

void frmStudentFamilyLedgers::buildControls() {
    lblHelp = MakeLabel(this, QStringLiteral("lblHelp"));
    // A fixed-width font keeps the leading spaces of the help lines in step.
    lblHelp->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtClass = MakeTextBox(this, QStringLiteral("txtClass"));
    // Four characters at most, so 9999 is the highest number that fits.
    txtClass->setMaxLength(4);
    cmdFontSelection = MakeButton(this, QStringLiteral("cmdFontSelection"),
                                  QStringLiteral("&Font Selection"), QString(),
                                  [this] { cmdFontSelection_Click(); });
    cmdPrint = MakeButton(this, QStringLiteral("cmdPrint"), QString(), QStringLiteral(" Print "),
                          [this] { cmdPrint_Click(); });
    // The style's own icon stands in when the icon theme has no print icon.
    cmdPrint->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                       style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    CancelButton = MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Esc"),
                              QString(), [this] { CancelButton_Click(); });
    // The key and the button call the same method, whose leaving_ flag makes a second call
    // harmless.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { CancelButton_Click(); });
    // A class number: a paste is taken only when it is a number.
    events_->attach(txtClass, NumberBox(ctx_, windowTitle(), EntryBoxHandlers(txtClass, {})));

    auto* entry = new QHBoxLayout;
    entry->addWidget(MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Ledgers for Class:")));
    entry->addWidget(txtClass);
    entry->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdFontSelection);
    buttons->addWidget(cmdPrint);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    // Given this as parent, the layout becomes the window's own, and Qt frees the nested rows with
    // it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHelp);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    SetTabOrder({txtClass, cmdFontSelection, cmdPrint, CancelButton});
}

} // namespace bv
