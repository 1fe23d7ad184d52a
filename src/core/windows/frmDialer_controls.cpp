/*
 * Builds a modeless dialer window with four number choices, a status line and the Dial, Cancel and
 * Quit buttons, each button wired to its own click handler. The constructor creates the controls,
 * lays them out, runs Form_Load, and only then sizes and places the window, as each stage relies
 * on the one before it.
 */
#include "core/windows/frmDialer.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace bv {

// The window flags give a title bar without a close button. setup is moved into setup_, so the
// body has to read setup_ and not the parameter.
frmDialer::frmDialer(AppContext& ctx, platform::SerialLine* line, DialerSetup setup,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx),
      line_(line), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("frmDialer"));
    setWindowTitle(QStringLiteral("Brelvano Phone Dialer"));
    setModal(false);

    Frame1 = new QGroupBox(QStringLiteral("   Dial What Number?   "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Radio buttons under one parent exclude each other, so creating them all in Frame1 is what
    // makes them a single choice.
    auto option = [this](const char* name, const QString& caption) {
        auto* o = new QRadioButton(caption, Frame1);
        o->setObjectName(QString::fromLatin1(name));
        return o;
    };
    optPhone1 = option("optPhone1", QStringLiteral("Phone 1"));
    optPhone2 = option("optPhone2", QStringLiteral("Phone 2"));
    optPhone3 = option("optPhone3", QStringLiteral("Phone 3"));
    optAnotherNumber = option("optAnotherNumber", QStringLiteral("Another Number"));
    optAnotherNumber->setToolTip(QStringLiteral(" You Want To Enter A Different Phone Number "));
    optPhone1->setChecked(true);
    auto* options = new QVBoxLayout(Frame1);
    for (QRadioButton* o : {optPhone1, optPhone2, optPhone3, optAnotherNumber})
        options->addWidget(o);

    Status = MakeLabel(this, QStringLiteral("Status"));
    // As plain text, a status that contains angle brackets is shown as it stands and not read as
    // markup.
    Status->setTextFormat(Qt::PlainText);
    Status->setMinimumWidth(twipsToPixels(3000));

    DialButton = MakeButton(this, QStringLiteral("DialButton"), QStringLiteral("&Dial"),
                            QStringLiteral(" Dial A Number "), [this] { DialButton_Click(); });
    DialButton->setDefault(true);
    CancelButton = MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("&Cancel"),
                              QStringLiteral(" Cancel The Dialing "), [this] { CancelButton_Click(); });
    CancelButton->setEnabled(false);
    QuitButton = MakeButton(this, QStringLiteral("QuitButton"), QStringLiteral("Esc"),
                            QStringLiteral("Close Window"), [this] { QuitButton_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DialButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(QuitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Status);
    layout->addLayout(buttons);

    // Runs once the controls exist, and before adjustSize so that what it does to them counts in
    // the window's size.
    Form_Load();
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred across, then shifted: on an area 1920 wide from x 0, a frame 400 wide starts at
        // 760 plus the pixels of shiftTwips. The top is measured from the area's top edge and not
        // centred.
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - frameSize().width()) / 2 +
                 twipsToPixels(setup_.shiftTwips),
             area.y() + twipsToPixels(setup_.topTwips));
    }
}

} // namespace bv
