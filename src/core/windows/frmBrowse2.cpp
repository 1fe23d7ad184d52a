/*
 * Lets the user pick one file to go with an e-mail and leaves its full path in the shared
 * hand-over state. Choosing a folder in the tree fills the file list and notes whether its files
 * need the card right; activating a file checks that right and the file name, stores the path, and
 * in modes 1 and 2 asks for confirmation. An empty ChosenAttachment means no choice, so declining
 * the question and leaving by Esc both clear it.
 */
#include "core/windows/frmBrowse2.h"

#include "core/access.h"
#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/foldertree.h"
#include "core/windows/waitcursor.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

frmBrowse2::frmBrowse2(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmBrowse2"));
    setWindowTitle(QStringLiteral("Select A File to E-Mail"));
    // No control box: the window closes through Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = new QLabel(QStringLiteral(" Click The Folder Containing The File "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral(" Double-Click The File You Want To Send "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setToolTip(QStringLiteral(" Click The Folder "));
    TreeView1->setHeaderHidden(true);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral(" Double-Click The File You Want To E-Mail "));
    SetUpFileList(ListView1);
    cmdEscape = new QPushButton(QStringLiteral("Esc"), this);
    cmdEscape->setObjectName(QStringLiteral("cmdEscape"));
    cmdEscape->setToolTip(QStringLiteral("Close Window"));
    // Enter in the file list activates the file and then travels on to the dialog, where an
    // auto-default button would answer the same key and cancel the choice.
    cmdEscape->setAutoDefault(false);

    auto* labels = new QHBoxLayout;
    labels->addWidget(Label1);
    labels->addWidget(Label2);
    auto* lists = new QHBoxLayout;
    lists->addWidget(TreeView1, 2);
    lists->addWidget(ListView1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdEscape);
    auto* v = new QVBoxLayout(this);
    v->addLayout(labels);
    v->addLayout(lists, 1);
    v->addLayout(bottom);
    resize(760, 420);

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { TreeView1_NodeClick(n); });
    // Keys move through the tree as clicks do.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n) {
        if (n)
            TreeView1_NodeClick(n);
    });
    // Activation covers Enter as well as the double-click, so a file can be chosen from the
    // keyboard.
    connect(ListView1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* i) { ListView1_DblClick(i); });
    connect(cmdEscape, &QPushButton::clicked, this, &frmBrowse2::cmdEscape_Click);

    // Load: the tree of the location folder.
    WaitCursor wait;
    // The names-file program has no card or EFT right: it does not offer those folders.
    FillFolderTree(TreeView1, ctx_.state.folders.YearStudioFolder,
                   ctx_.state.profile.namesFile()
                       ? QStringList{QStringLiteral("EFT Transactions"), QStringLiteral("CC Transactions")}
                       : QStringList{});
    centreOnScreen(this);
}

void frmBrowse2::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node)
        return;
    const QString folder = EntryPath(node);
    // A mouse click on another node arrives twice, as a change of the current item and as a click;
    // the second call stops here, so the folder is read once. Clicking the listed folder again
    // does not refresh it.
    if (folder == listedFolder_)
        return;
    listedFolder_ = folder;
    const QString name = node->text(0).toUpper();
    // ListView1_DblClick relies on this flag for the access check, so it must change together with
    // the listed folder.
    cardFolder_ = name == QLatin1String("EFT TRANSACTIONS") || name == QLatin1String("CC TRANSACTIONS");
    ListFolderFiles(ListView1, folder, QStringLiteral("M/d/yyyy"));
    Label2->show();
}

void frmBrowse2::ListView1_DblClick(QTreeWidgetItem* item) {
    if (!item)
        return;
    if (cardFolder_ && !ctx_.state.access.CardEftAccess) {
        NoCardAccessMessage(ctx_);
        return;
    }
    const QString name = item->text(0);
    // Compared in upper case, so "fees.dat" is refused like "FEES.DAT".
    if (name.toUpper().endsWith(QLatin1String("DAT"))) {
        DataEntryProblem(ctx_, QStringLiteral("Sorry, you can't E-Mail Brelvano Data Files."));
        return;
    }
    const QString path = QDir::toNativeSeparators(EntryPath(item));
    // Stored before the question is asked, so a No has to clear it again; the window then stays
    // open for another choice.
    ctx_.state.handOver.ChosenAttachment = path;
    const int mode = ctx_.state.handOver.HandOverValue;
    // The mode picks the wording here; a value other than 1 or 2 accepts the file without a
    // question.
    if (mode == 1 || mode == 2) {
        const QString crLf = ctx_.state.CrLf;
        const QString first = mode == 1 ? QStringLiteral("The selected HTML file is:")
                                         : QStringLiteral("The selected file to attach to your E-Mail is:");
        const Answer a = ctx_.dialogs().message(
            QStringLiteral("Selected File"),
            first + crLf + path + crLf + crLf + QStringLiteral("Are you absolutely certain this is the correct file?"),
            Icon::None, Buttons::YesNo);
        if (a != Answer::Yes) {
            ctx_.dialogs().beep();
            ctx_.state.handOver.ChosenAttachment.clear();
            return;
        }
    }
    accept();
}

void frmBrowse2::cmdEscape_Click() {
    ctx_.dialogs().beep();
    ctx_.state.handOver.ChosenAttachment.clear();
    // The base class is named outright: a plain reject() would reach the override, which calls
    // this method again without end.
    QDialog::reject();
}

void frmBrowse2::reject() {
    cmdEscape_Click();
}

QString frmBrowse2::pick(AppContext& ctx, int mode, QWidget* parent) {
    // Both values must be set before the window runs: the mode is read when a file is activated,
    // and a path left from an earlier pick would otherwise pass for a new choice.
    ctx.state.handOver.HandOverValue = mode;
    ctx.state.handOver.ChosenAttachment.clear();
    frmBrowse2 window(ctx, parent);
    ctx.dialogs().execModal(&window);
    return ctx.state.handOver.ChosenAttachment;
}

} // namespace bv
