#include "namesfile/windows/frmCode.h"

#include "core/messages.h"
#include "core/windows/centring.h"
#include "namesfile/namescodes.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv::names {

frmCode::frmCode(NamesContext& nc, QWidget* opener)
    : QWidget(opener, Qt::Window), nc_(nc) {
    setObjectName(QStringLiteral("frmCode"));
    setWindowTitle(QStringLiteral("Codes for Kellory"));
    setAttribute(Qt::WA_DeleteOnClose);

    lstCodes = new QListWidget(this);
    lstCodes->setObjectName(QStringLiteral("lstCodes"));
    // Two columns of 27 codes each.
    lstCodes->setFlow(QListView::TopToBottom);
    lstCodes->setWrapping(true);
    lstCodes->setResizeMode(QListView::Adjust);
    lstCodes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstCodes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    lstCodes->setFont(fixed);
    connect(lstCodes, &QListWidget::itemDoubleClicked, this, &frmCode::cmdDefine_Click);

    cmdDefine = new QPushButton(QStringLiteral("&Define"), this);
    cmdDefine->setObjectName(QStringLiteral("cmdDefine"));
    connect(cmdDefine, &QPushButton::clicked, this, &frmCode::cmdDefine_Click);
    cmdPrint = new QPushButton(QStringLiteral("&Print Codes"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    connect(cmdPrint, &QPushButton::clicked, this, &frmCode::cmdPrint_Click);
    cmdEsc = new QPushButton(QStringLiteral("Esc"), this);
    cmdEsc->setObjectName(QStringLiteral("cmdEsc"));
    connect(cmdEsc, &QPushButton::clicked, this, &frmCode::cmdEsc_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDefine);
    buttons->addWidget(cmdPrint);
    buttons->addStretch();
    buttons->addWidget(cmdEsc);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstCodes, 1);
    layout->addLayout(buttons);
    Form_Load();
    centreOnScreen(this);
}

void frmCode::Form_Load() {
    EnsureNamesCodesFile(nc_);
    lines_ = ReadNamesCodes(nc_.names);
    lstCodes->clear();
    lstCodes->addItems(lines_);
    // Two columns of 27 lines: the list is as high as 27 lines.
    const int rows = (int(lines_.size()) + 1) / 2;
    lstCodes->setFixedHeight(rows * lstCodes->sizeHintForRow(0) + 2 * lstCodes->frameWidth() + 2);
    lstCodes->setMinimumWidth(2 * lstCodes->sizeHintForColumn(0) + 2 * lstCodes->frameWidth() + 24);
    adjustSize();
}

void frmCode::cmdDefine_Click() {
    const int index = lstCodes->currentRow();
    if (index <= 0 || !lstCodes->currentItem() || !lstCodes->currentItem()->isSelected()) {
        nc_.app.dialogs().beep();
        return;
    }
    const auto answer = nc_.app.dialogs().input(platform::InputSpec{
        QStringLiteral("Define A Code"),
        QStringLiteral("Enter your Code Definition below.  You are limited to 20 Characters."),
        QString(), false});
    QString line = lines_.value(index);
    switch (DefineCodeLine(line, index, answer)) {
    case DefineResult::Kept:
        return;
    case DefineResult::Refused:
        DataEntryProblem(nc_.app, QStringLiteral("A Code Definition can not hold a double quote (\")."));
        return;
    case DefineResult::Defined:
        break;
    }
    lines_[index] = line;
    lstCodes->item(index)->setText(line);
    WriteNamesCodes(nc_, lines_);
}

void frmCode::cmdPrint_Click() {
    PrintCodes(nc_.app, lines_);
}

void frmCode::cmdEsc_Click() {
    leaving_ = true;
    lstCodes->clear();
    emit closed();
    close();
}

void frmCode::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdEsc_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCode::closeEvent(QCloseEvent* event) {
    // The close box leaves as Esc does.
    if (!leaving_) {
        leaving_ = true;
        emit closed();
    }
    event->accept();
}

} // namespace bv::names
