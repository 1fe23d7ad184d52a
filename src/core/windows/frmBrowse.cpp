/*
 * Shows the folders below a root as a tree, the files of the chosen folder beside it, and a text
 * file's contents in a read-only box laid over both. BrowseRules decides what a window may do: its
 * root, the folders whose files may be deleted, the card folders that need access, and the help
 * and return window. Choosing a folder fills the list, clicking a file may turn on Delete, and
 * activating a file opens it. Opening and deleting both judge by the tree's current node, and each
 * makes its own checks instead of relying on the button's state.
 */
#include "core/windows/frmBrowse.h"

#include "core/access.h"
#include "core/files/textfiles.h"
#include "core/helptopics.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/foldertree.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "core/windows/windowtables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bv {

namespace {

bool inList(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

BrowseRules BrowseRules::forYear(const ProgramState& state) {
    const FolderState& f = state.folders;
    BrowseRules r;
    r.root = QDir(f.DataRoot).filePath(f.CurrentYear);
    r.caption = QStringLiteral("Browse Brelvano Files in the Year ") + f.CurrentYear;
    r.locationFolder = f.YearStudioFolder;
    // The name a studio folder must have to be opened: the last part of the year's studio folder
    // or, when none is set, one made from the number, so location 2 gives "STUDIO2".
    r.locationName = f.YearStudioFolder.isEmpty()
                         ? QStringLiteral("STUDIO") + QString::number(f.CurrentLocation)
                         : QDir(f.YearStudioFolder).dirName();
    r.deletable = {QStringLiteral("E-Mails Sent"), QStringLiteral("Bulk E-Mail Sent"),
                   QStringLiteral("Recital Documents")};
    // These need not be repeated in deletable, because isDeletable accepts card folders as well.
    r.cardFolders = {QStringLiteral("EFT Transactions"), QStringLiteral("CC Transactions")};
    r.eftFolder = QStringLiteral("EFT Transactions");
    r.helpFirst = help::BrowseBrelvanoFiles.first;
    r.helpLast = help::BrowseBrelvanoFiles.last;
    r.helpTitle = QStringLiteral("Browse ") + f.CurrentYear + QStringLiteral(" Brelvano Files");
    r.returnTo = QStringLiteral("frmLists");
    return r;
}

// Sets no card folders, help topics or return window, so those stay at the defaults of
// BrowseRules.
BrowseRules BrowseRules::forNamesFile(const QString& nonStudFolder) {
    BrowseRules r;
    r.root = nonStudFolder;
    r.caption = QStringLiteral("Browse Kellory");
    r.deletable = {QStringLiteral("E-Mails Sent"), QStringLiteral("Bulk E-Mail Sent"),
                   QStringLiteral("Recital Documents")};
    // cmdDeleteFile_Click then skips its requireAccess check; its other refusals still apply.
    r.deleteNeedsLevel2 = false;
    return r;
}

// Builds the controls, wires them and then reads the whole tree. The title bar is asked for
// without a close button, so Esc is the way out provided here.
frmBrowse::frmBrowse(AppContext& ctx, BrowseRules rules, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx),
      rules_(std::move(rules)) {
    setObjectName(QStringLiteral("frmBrowse"));
    setWindowTitle(rules_.caption);
    setAttribute(Qt::WA_DeleteOnClose);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    SetUpFileList(ListView1);
    ListView1->setMinimumWidth(twipsToPixels(5400));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral(" Right-Click For Information "));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Text1 is in no layout: it stays hidden until a file is opened, then is placed by hand over
    // the tree and the list.
    Text1->hide();
    cmdCloseTextBox = new QPushButton(QStringLiteral("&Close the Text Box"), this);
    cmdCloseTextBox->setObjectName(QStringLiteral("cmdCloseTextBox"));
    cmdCloseTextBox->setEnabled(false);
    cmdDeleteFile = new QPushButton(QStringLiteral("&Delete this File"), this);
    cmdDeleteFile->setObjectName(QStringLiteral("cmdDeleteFile"));
    cmdDeleteFile->setToolTip(QStringLiteral(" Remove This File From Your Computer "));
    cmdDeleteFile->setEnabled(false);
    cmdHelp = new QPushButton(this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setIcon(HelpPictureIcon(this));
    cmdHelp->setToolTip(QStringLiteral("Help"));
    cmdEscape = new QPushButton(QStringLiteral("Esc"), this);
    cmdEscape->setObjectName(QStringLiteral("cmdEscape"));
    cmdEscape->setToolTip(QStringLiteral("Close Window"));
    for (QPushButton* b : {cmdCloseTextBox, cmdDeleteFile, cmdHelp, cmdEscape})
        b->setAutoDefault(false);

    auto* lists = new QHBoxLayout;
    lists->addWidget(TreeView1, 2);
    lists->addWidget(ListView1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCloseTextBox);
    buttons->addWidget(cmdDeleteFile);
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdEscape);
    auto* v = new QVBoxLayout(this);
    v->addLayout(lists, 1);
    v->addLayout(buttons);
    resizeInTwips(this, 9700, 5600);
    // Text1 is later placed by fixed measures, which fit only while the window keeps this size.
    setFixedSize(size());
    centreOnScreen(this);

    // Needed beside currentItemChanged: clicking the folder that is already current changes
    // nothing there, yet must read it again, as the message after a deletion tells the user to do.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { TreeView1_NodeClick(n); });
    // Serves the arrow keys, which move through the tree without a click.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n) {
        // No node is current once the tree is emptied, and filled_ stays false until the tree is
        // complete, so filling it lists no files.
        if (n && filled_)
            TreeView1_NodeClick(n);
    });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { ListView1_Click(i); });
    // Activation also comes from the keyboard, so a file can be opened without ListView1_Click
    // having run.
    connect(ListView1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* i) { ListView1_DblClick(i); });
    connect(Text1, &QWidget::customContextMenuRequested, this, [this] { Text1_RightClick(); });
    connect(cmdCloseTextBox, &QPushButton::clicked, this, [this] { cmdCloseTextBox_Click(); });
    connect(cmdDeleteFile, &QPushButton::clicked, this, [this] { cmdDeleteFile_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdEscape, &QPushButton::clicked, this, [this] { cmdEscape_Click(); });

    cmdHelp->setVisible(rules_.helpFirst > 0);
    // Every folder below the root is read before the constructor returns, which can take a while.
    WaitCursor wait;
    FillFolderTree(TreeView1, rules_.root);
    filled_ = true;
}

void frmBrowse::registerWith(Navigator& navigator, AppContext& ctx) {
    // The rules are worked out when the window is made, not when it is registered, so they follow
    // the year current at that moment.
    navigator.registerWindow(QStringLiteral("frmBrowse"), [&ctx] {
        return new frmBrowse(ctx, BrowseRules::forYear(ctx.state));
    });
}

bool frmBrowse::isCardFolder(const QString& folder) const {
    return inList(rules_.cardFolders, folder);
}

// Judged by the folder's own name, at whatever depth it lies. A sub-folder of "E-Mails Sent" does
// not inherit the permission, and the root never matches, as its text is a full path.
bool frmBrowse::isDeletable(const QString& folder) const {
    return inList(rules_.deletable, folder) || isCardFolder(folder);
}

// The studio folder a node lies in, or empty when it lies in none. Below the root, "STUDIO2/EFT
// Transactions" gives "STUDIO2", while "E-Mails Sent" and the root itself (".") give an empty
// string.
QString frmBrowse::locationOf(const QTreeWidgetItem* node) const {
    const QString relative = QDir(rules_.root).relativeFilePath(EntryPath(node));
    if (relative.isEmpty() || relative == QLatin1String(".") || relative.startsWith(QLatin1String("..")))
        return QString();
    // As spelled on the disk: the box names the folder the user chose.
    const QString first = relative.section(QLatin1Char('/'), 0, 0);
    return first.startsWith(QLatin1String("STUDIO"), Qt::CaseInsensitive) ? first : QString();
}

// True means go ahead; false means the user has been told and the caller must stop.
bool frmBrowse::refuseOtherLocation(const QTreeWidgetItem* node) {
    const QString location = locationOf(node);
    // Folders outside any studio folder are open to all locations. The whole name is compared, so
    // "STUDIO10" is refused where "STUDIO1" is allowed.
    if (location.isEmpty() || location.compare(rules_.locationName, Qt::CaseInsensitive) == 0)
        return true;
    DataEntryProblem(ctx_, QStringLiteral("You can open and display only ") + rules_.locationName +
                               QStringLiteral(" Files.") + CrLf + QStringLiteral("You selected a ") +
                               location + QStringLiteral(" file."));
    return false;
}

void frmBrowse::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node)
        return;
    // Refilling the list drops the chosen file, so Delete waits for a new click on one.
    cmdDeleteFile->setEnabled(false);
    // The list sorts dates as text, and year, month, day is the order in which text and date
    // sorting agree.
    ListFolderFiles(ListView1, EntryPath(node), QStringLiteral("yyyy-MM-dd"));
}

void frmBrowse::ListView1_Click(QTreeWidgetItem* item) {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!item || !node)
        return;
    const QString folder = node->text(0);
    // Leaving here does not touch the Delete button, which was turned off when the folder was
    // chosen.
    if (isCardFolder(folder) && !hasAccess(ctx_.state, Operation::BrowseTransactionFolders)) {
        NoCardAccessMessage(ctx_);
        return;
    }
    cmdDeleteFile->setEnabled(isDeletable(folder));
}

void frmBrowse::ListView1_DblClick(QTreeWidgetItem* item) {
    QTreeWidgetItem* node = TreeView1->currentItem();
    // The click before may have turned Delete on; it goes off here whichever way the opening ends.
    cmdDeleteFile->setEnabled(false);
    if (!item || !node)
        return;
    // Upper case only for the tests of the ending below; the file is opened by its stored path.
    const QString name = item->text(0).toUpper();
    if (!refuseOtherLocation(node))
        return;
    if (!name.endsWith(QLatin1String("TXT")) && !name.endsWith(QLatin1String("CSV")) &&
        !name.endsWith(QLatin1String("LOG"))) {
        DataEntryProblem(ctx_, QStringLiteral("You can open and display only Text Files, .CSV Files") + CrLf +
                                   QStringLiteral(".LOG files.") + CrLf +
                                   QStringLiteral("The file you selected is not a .TXT or .CSV file."));
        return;
    }
    // Asked again here, because opening from the keyboard does not pass through ListView1_Click.
    if (isCardFolder(node->text(0)) && !hasAccess(ctx_.state, Operation::BrowseTransactionFolders)) {
        NoCardAccessMessage(ctx_);
        return;
    }
    auto reader = LegacyTextReader::fromFile(EntryPath(item));
    if (!reader) {
        ctx_.dialogs().beep();
        return;
    }
    // The whole file is gathered in memory before it is shown, and each line, the last included,
    // gets a line break.
    QString text;
    while (!reader->atEnd())
        text += reader->line() + CrLf;
    Text1->setPlainText(text);
    // Stops more than 1000 twips short of the window's 5600, which leaves the row of buttons, and
    // so the one that closes the text, within reach.
    Text1->setGeometry(rectInTwips(10, 50, 9450, 4500));
    Text1->show();
    Text1->raise();
    cmdCloseTextBox->setEnabled(true);
    Text1->setFocus();
}

// Comes up in place of the usual right-click menu, which the custom menu policy turns off.
// Selecting and copying by keyboard still work, as the box is only read-only.
void frmBrowse::Text1_RightClick() {
    ctx_.dialogs().message(
        QStringLiteral("Note . . ."),
        QStringLiteral("The formatting of the file's contents may not look correct as displayed in this small "
                       "Text Box, especially if the data is designed to fill the width of an entire sheet of "
                       "paper.  You should open this file in Notepad, and use a smaller Courier New font size "
                       "to see the actual format of the data.") +
            CrLf + CrLf +
            QStringLiteral("Or, you can paste the contents into WordPad or some other Word Processing program "
                           "to view a more ideal format.") +
            CrLf + CrLf +
            QStringLiteral("You can copy all or part of the contents of this file into Windows' Clipboard.  "
                           "Simply highlight the portion of the file you want to copy, then press <Ctrl> + "
                           "[C].  You should now be able to paste the copied portion of this file into most "
                           "word processing programs.  To do that, when you are in the word processing "
                           "program, press <Ctrl> + [V], or click Paste.") +
            CrLf + CrLf +
            QStringLiteral("Remember, for data in a tabular format, Courier New is the recommended font "
                           "because it is a fixed font.  You don't want to use proportional fonts."));
}

// The tree and the list were only covered, so they reappear with the same folder and file. Delete
// stays off until a file is clicked again.
void frmBrowse::cmdCloseTextBox_Click() {
    Text1->clear();
    Text1->hide();
    cmdCloseTextBox->setEnabled(false);
}

// Runs every refusal before asking the user, and asks before touching the disk. Folder and file
// are read afresh from the current items.
void frmBrowse::cmdDeleteFile_Click() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!node || !item)
        return;
    if (rules_.deleteNeedsLevel2 && !requireAccess(ctx_, Operation::BrowserDeleteFile))
        return;
    const QString folder = node->text(0);
    const QString name = item->text(0);
    if (!refuseOtherLocation(node))
        return;
    auto refuse = [this](const QString& text) {
        ctx_.dialogs().message(MessageSpec{QStringLiteral("Delete File Message"), text, Icon::None,
                                           Buttons::OK, 1, true});
    };
    // Held back by name in whichever folder it lies, letter case ignored: "aabvw1.txt" is refused
    // too.
    if (name.startsWith(QLatin1String("AAbvw"), Qt::CaseInsensitive)) {
        refuse(QStringLiteral("Sorry, this is a Brelvano Verification File that can not be user-deleted."));
        return;
    }
    // Only files in the EFT folder are held back by this ending; elsewhere a tmp file goes on to
    // the folder test below.
    if (folder.compare(rules_.eftFolder, Qt::CaseInsensitive) == 0 &&
        name.endsWith(QLatin1String("tmp"), Qt::CaseInsensitive)) {
        refuse(QStringLiteral("Sorry, an EFT .tmp file cannot be deleted."));
        return;
    }
    // The button is normally on only for such folders, but the current node decides, not the
    // button. Nothing is said here.
    if (!isDeletable(folder))
        return;
    QString title = QStringLiteral("Delete An E-Mail File?");
    QString reason = QStringLiteral("Click YES to delete this E-Mail file.");
    if (folder.compare(QLatin1String("EFT Transactions"), Qt::CaseInsensitive) == 0) {
        title = QStringLiteral("Delete An EFT Transaction File?");
        reason = QStringLiteral("This is a very important file that contains EFT Transactions!");
    } else if (folder.compare(QLatin1String("CC Transactions"), Qt::CaseInsensitive) == 0) {
        title = QStringLiteral("Delete A CC Transaction File?");
        reason = QStringLiteral("This is a very important file that contains Credit Card Transactions!");
    }
    const Answer a = ctx_.dialogs().message(MessageSpec{
        title,
        QStringLiteral("Are you ABSOLUTELY CERTAIN (100%) that you want Brelvano") + CrLf +
            QStringLiteral("to delete the ") + name + QStringLiteral(" file?") + CrLf + CrLf + reason +
            CrLf + CrLf + QStringLiteral("Should Brelvano delete it?"),
        Icon::Critical, Buttons::YesNo, 2, true});
    // Off whatever the answer, so another deletion has to start with a new click on a file.
    cmdDeleteFile->setEnabled(false);
    if (a != Answer::Yes)
        return;
    // Copied out while the item still exists: clearing the list further down destroys it.
    const QString path = EntryPath(item);
    QFile file(path);
    // Windows will not remove a read-only file, so write permission is added first. If that fails,
    // the removal below fails and is reported there.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    if (!QFileInfo(path).isFile() || !file.remove()) {
        ctx_.dialogs().message(MessageSpec{
            QStringLiteral("File Processing problem"),
            QStringLiteral("Brelvano can not process that file.  Click Help for information about opening "
                           "and deleting files.."),
            Icon::Critical, Buttons::OK, 1, true});
        return;
    }
    // From here on item points to a destroyed row; the message below uses only folder, which is a
    // copy. The list stays empty until a folder is chosen.
    ListView1->clear();
    ctx_.dialogs().message(QStringLiteral("Deleted"),
                           QStringLiteral("The file has been deleted.") + CrLf + CrLf +
                               QStringLiteral("Click the ") + folder +
                               QStringLiteral(" folder on the left to re-display the contents."));
}

void frmBrowse::cmdHelp_Click() {
    cmdDeleteFile->setEnabled(false);
    ShowHelpTopic(ctx_, rules_.helpFirst, rules_.helpLast, rules_.helpTitle);
}

void frmBrowse::cmdEscape_Click() {
    // The return window is optional: with no navigator, no name or a name not registered, this
    // window simply closes.
    if (ctx_.navigator && !rules_.returnTo.isEmpty() && ctx_.navigator->isRegistered(rules_.returnTo)) {
        if (QWidget* w = ctx_.navigator->window(rules_.returnTo)) {
            // Enabled before it is activated, since a disabled window cannot take the user's
            // input.
            w->setEnabled(true);
            w->show();
            w->activateWindow();
        }
    }
    cmdDeleteFile->setEnabled(false);
    // Last, because WA_DeleteOnClose makes closing the window delete it as well.
    close();
}

// Receives Esc when the focused control leaves it unhandled. It closes the whole window, as the
// Esc button does, even while a file's text is showing.
void frmBrowse::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdEscape_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace bv
