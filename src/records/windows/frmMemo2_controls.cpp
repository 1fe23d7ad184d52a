/*
 * Builds the controls of the dated notes window and ties them to its handlers. The constructor
 * sets the window up and calls buildControls, which makes the list, the two input boxes, the
 * buttons and the menus and then attaches the key and focus handlers. The list stays empty and the
 * inputs unhidden until Form_Load runs.
 */
#include "core/windows/controlevents.h"
#include "core/windows/windowtables.h"
#include "records/windows/frmMemo2.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bv {

// Closing deletes the window, so it must be created with new and not used after closed() has led
// to its end. No file is touched here; that waits for Form_Load.
frmMemo2::frmMemo2(AppContext& ctx, int studentNumber, const QString& studentName,
                   QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), studentNumber_(studentNumber), studentName_(studentName) {
    setObjectName(QStringLiteral("frmMemo2"));
    // No control box: the window is left by Esc or Exit.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
}

void frmMemo2::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    ListView1 = new QTreeWidget(central);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QString(), QStringLiteral("Date"), QStringLiteral("Intitals"),
                                QStringLiteral("Note . . .")});
    // The note is the last column and takes whatever width the three fixed ones leave.
    ListView1->header()->setStretchLastSection(true);
    ListView1->setColumnWidth(0, 60);
    ListView1->setColumnWidth(1, 100);
    ListView1->setColumnWidth(2, 70);
    layout->addWidget(ListView1);

    auto* inputs = new QGridLayout;
    const std::array<const char*, 2> captions{"Initials", "Memo 2 . . ."};
    // Longest entries for initials and note. The 3 matches the width to which addItem pads or cuts
    // the initials, so nothing typed is lost in the list.
    const std::array<int, 2> widths{3, 62};
    // Index 0 is the initials and 1 the note, here and in every handler that takes an index.
    // Captions go in grid row 0, boxes in row 1.
    for (std::size_t i = 0; i < 2; ++i) {
        lblMemo2[i] = new QLabel(QString::fromLatin1(captions[i]), central);
        lblMemo2[i]->setObjectName(QStringLiteral("lblMemo2_%1").arg(i));
        txtMemo2[i] = new QLineEdit(central);
        txtMemo2[i]->setObjectName(QStringLiteral("txtMemo2_%1").arg(i));
        txtMemo2[i]->setMaxLength(widths[i]);
        inputs->addWidget(lblMemo2[i], 0, int(i));
        inputs->addWidget(txtMemo2[i], 1, int(i));
    }
    inputs->setColumnStretch(1, 1);
    txtMemo2[0]->setMaximumWidth(60);
    cmdSave = MakeButton(central, QStringLiteral("cmdSave"), QStringLiteral("&Save"), QString(),
                         [this] { cmdSave_Click(); });
    inputs->addWidget(cmdSave, 1, 2);
    cmdEsc = MakeButton(central, QStringLiteral("cmdEsc"), QStringLiteral("Esc"), QString(),
                        [this] { cmdEsc_Click(); });
    inputs->addWidget(cmdEsc, 1, 3);
    layout->addLayout(inputs);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEsc_Click(); });

    const std::vector<MenuRow> rows{
        {"mnuAdd", "", "&Add", "", [this] { mnuAdd_Click(); }},
        {"mnuDelete", "", "&Delete", "", [this] { mnuDelete_Click(); }},
        {"mnuExit", "", "E&xit", "", [this] { mnuExit_Click(); }},
        {"mnuHelpMemo2", "", "&Help", "", [this] { mnuHelpMemo2_Click(); }},
    };
    BuildMenus(menuBar(), rows, {});

    events_ = new ControlEvents(this, ctx_);
    // The function is given each box's index and captures it by value, so one set of handlers
    // serves both boxes.
    events_->attach(txtMemo2, [this](int i) {
        return ControlHandlers{.gotFocus = [this, i] { txtMemo2_GotFocus(i); },
                               .lostFocus = [this, i] { txtMemo2_LostFocus(i); },
                               .keyPress = [this, i](int c) { return txtMemo2_KeyPress(i, c); },
                               .takes = NoteCharacterAllowed};
    });
    // Space ticks the note the keys stand on, or takes the tick away, as a
    // click in its box does: Delete acts on the ticked note.
    events_->attach(ListView1, {.keyDown = [this](int key, Qt::KeyboardModifiers held) {
                        QTreeWidgetItem* line = ListView1->currentItem();
                        // The keypad flag is masked out; with Shift, Ctrl or Alt held, Space is
                        // left to the list. An empty list has no current item, and the test for it
                        // guards the calls below.
                        if (key != Qt::Key_Space || (held & ~Qt::KeypadModifier) || !line)
                            return false;
                        line->setCheckState(0, line->checkState(0) == Qt::Checked ? Qt::Unchecked
                                                                                  : Qt::Checked);
                        line->setSelected(true);
                        return true;
                    }});
    // Gives both boxes their resting colours before any focus event has come.
    for (int i = 0; i < 2; ++i)
        txtMemo2_LostFocus(i);
}

} // namespace bv
