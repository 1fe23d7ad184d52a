/*
 * Builds the e-mail address window and ties its boxes and buttons to their handlers. The
 * constructor makes an empty window; names and addresses come with Form_Load, so the widgets made
 * here must exist before it runs. Each box sends its events with its index, 1 or 2, and the
 * handlers use that index to find the box again.
 */
#include "core/files/layouts/emailaddressrecord.h"
#include "core/messages.h"
#include "core/sendmail.h"
#include "core/windows/controlevents.h"
#include "core/windows/windowtables.h"
#include "records/windows/frmEMailAddresses.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace bv {

frmEMailAddresses::frmEMailAddresses(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmEMailAddresses"));
    setWindowTitle(QStringLiteral("E-Mail Addresses"));
    // A fixed border and no control box: Esc leaves.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The boxes and labels are created here, so Form_Load can fill them as soon as the constructor
    // returns.
    buildControls();
}

void frmEMailAddresses::buildControls() {
    auto* layout = new QVBoxLayout(this);
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    // A name is shown letter for letter; with the default format Qt could take a name holding tags
    // for rich text.
    lblName->setTextFormat(Qt::PlainText);
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    layout->addWidget(lblName);
    auto* grid = new QGridLayout;
    Label3 = new QLabel(QStringLiteral("Address 1"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(QStringLiteral("Address 2"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    // The index runs from 1 to match txtAddress, whose element 0 stays null. The object names
    // follow it: txtAddress_1 and txtAddress_2.
    for (int i = 1; i <= 2; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtAddress_%1").arg(i));
        // The limit is the width of the address field in the record, so a typed address fits the
        // file without being cut.
        t->setMaxLength(EMailAddressRecord::AddressWidth);
        t->setMinimumWidth(320);
        t->setToolTip(QStringLiteral(" Type An E-Mail Address Then Press Enter "));
        txtAddress[static_cast<std::size_t>(i)] = t;
    }
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(txtAddress[1], 0, 1);
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(txtAddress[2], 1, 1);
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    cmdSave = MakeButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                         QStringLiteral(" Save The Address(es) "), [this] { cmdSave_Click(); });
    cmdSendEMail = MakeButton(this, QStringLiteral("cmdSendEMail"), QStringLiteral("Send E-Mail"),
                              QString(), [this] { cmdSendEMail_Click(); });
    cmdHelp = MakeButton(this, QStringLiteral("cmdHelp"), QString(), QStringLiteral("Help"),
                         [this] { cmdHelp_Click(); });
    cmdHelp->setIcon(HelpPictureIcon(this));
    cmdEsc = MakeButton(this, QStringLiteral("cmdEsc"), QStringLiteral("Esc"),
                        QStringLiteral("Close Window"), [this] { cmdEsc_Click(); });
    for (QPushButton* b : {cmdSave, cmdSendEMail, cmdHelp, cmdEsc})
        row->addWidget(b);
    layout->addLayout(row);

    events_ = new ControlEvents(this, ctx_);
    // Esc keeps nothing the boxes hold: one press of it leaves.
    ControlEvents::LeavingForItChecksNothing(cmdEsc);
    // The index is captured by value, as the loop variable is gone when the handlers run. keyPress
    // judges single characters as they are typed, while takesWhole is given the test for a
    // complete address, the same one the window uses on leaving and saving.
    for (int i = 1; i <= 2; ++i)
        events_->attach(txtAddress[static_cast<std::size_t>(i)],
                        ControlHandlers{.gotFocus = [this, i] { txtAddress_GotFocus(i); },
                                        .lostFocus = [this, i] { txtAddress_LostFocus(i); },
                                        .keyPress = [this, i](int c) {
                                            return txtAddress_KeyPress(i, c);
                                        },
                                        .tooLong =
                                            [this, i] {
                                                // The limit in the message is read from the box
                                                // itself, so it follows the width set above.
                                                EMailAddressTooLongMessage(
                                                    ctx_, txtAddress[std::size_t(i)]->maxLength());
                                            },
                                        .takesWhole = IsEMailAddressText,
                                        .refused = [this] { NotAnEMailAddressMessage(ctx_); }});
}

} // namespace bv
