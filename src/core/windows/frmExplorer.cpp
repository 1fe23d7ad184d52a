/*
 * Browses drives, folders and files in linked lists, searches a folder tree for matching names,
 * and in import mode hands back the path of one CSV file. Choices of drive or folder lead to
 * setDirPath, which sets dirPath_, rebuilds the folder list, moves the drive box and refills the
 * file list. A search runs on the window's own thread inside cmdSearch_Click; searchFlag_ marks it
 * as running, and clearing the flag is how Cancel or closing the window stops it.
 */
#include "core/windows/frmExplorer.h"

#include "core/files/paths.h"
#include "core/messagebox.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/navigator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace bv {

namespace {

const QString kListsWindow = QStringLiteral("frmLists");

// Volumes a person keeps files on; the system's own pseudo file systems are left out.
QStringList driveRoots() {
    static const QStringList pseudo{"proc", "sysfs", "devpts", "cgroup", "cgroup2", "securityfs",
                                    "debugfs", "tracefs", "mqueue", "pstore", "bpf", "configfs",
                                    "fusectl", "hugetlbfs", "autofs", "binfmt_misc", "nsfs", "overlay"};
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || pseudo.contains(QString::fromLatin1(v.fileSystemType())))
            continue;
        // A path mounted more than once is taken once, so a lookup by text in the drive box has a
        // single entry to find.
        if (!roots.contains(v.rootPath()))
            roots << v.rootPath();
    }
    roots.sort();
    return roots;
}

} // namespace

frmExplorer::frmExplorer(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmExplorer"));
    setWindowTitle(QStringLiteral("Brelvano Explorer"));
    // Read once here: the mode stays fixed for the life of the window, so HandOverValue has to be
    // set before the window is built.
    importMode_ = ctx_.state.handOver.HandOverValue == ImportMode;

    lblCriteria = new QLabel(QStringLiteral("Search &Criteria:"), this);
    lblCriteria->setObjectName(QStringLiteral("lblCriteria"));
    txtSearchSpec = new QLineEdit(QStringLiteral("*.*"), this);
    txtSearchSpec->setObjectName(QStringLiteral("txtSearchSpec"));
    lblCriteria->setBuddy(txtSearchSpec);
    picControls = new QWidget(this);
    picControls->setObjectName(QStringLiteral("picControls"));
    drvList = new QComboBox(picControls);
    drvList->setObjectName(QStringLiteral("drvList"));
    dirList = new QListWidget(picControls);
    dirList->setObjectName(QStringLiteral("dirList"));
    filList = new QListWidget(picControls);
    filList->setObjectName(QStringLiteral("filList"));
    picResults = new QWidget(this);
    picResults->setObjectName(QStringLiteral("picResults"));
    lblfound = new QLabel(QStringLiteral("&Files Found:"), picResults);
    lblfound->setObjectName(QStringLiteral("lblfound"));
    lblCount = new QLabel(QStringLiteral("0"), picResults);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lstFoundFiles = new QListWidget(picResults);
    lstFoundFiles->setObjectName(QStringLiteral("lstFoundFiles"));
    lblfound->setBuddy(lstFoundFiles);
    picResults->hide();
    cmdSearch = new QPushButton(QStringLiteral("&Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setDefault(true);
    cmdExit = new QPushButton(QStringLiteral("Esc"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);

    auto* controls = new QHBoxLayout(picControls);
    controls->setContentsMargins(0, 0, 0, 0);
    auto* folders = new QVBoxLayout;
    folders->addWidget(drvList);
    folders->addWidget(dirList, 1);
    controls->addLayout(folders, 1);
    controls->addWidget(filList, 1);
    auto* results = new QVBoxLayout(picResults);
    results->setContentsMargins(0, 0, 0, 0);
    auto* count = new QHBoxLayout;
    count->addWidget(lblfound);
    count->addWidget(lblCount);
    count->addStretch();
    results->addLayout(count);
    results->addWidget(lstFoundFiles, 1);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(lblCriteria);
    criteria->addWidget(txtSearchSpec, 1);
    criteria->addWidget(cmdSearch);
    criteria->addWidget(cmdExit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(criteria);
    v->addWidget(picControls, 1);
    v->addWidget(picResults, 1);
    resizeInTwips(this, 9000, 6000);
    centreOnScreen(this);

    // Connected after the box has its first text, so the first fill comes from setDirPath below,
    // when dirPath_ is known.
    connect(txtSearchSpec, &QLineEdit::textChanged, this, [this] { fillFiles(); });
    txtSearchSpec->installEventFilter(this);
    dirList->installEventFilter(this);
    // activated comes only from the user's own choice. The setCurrentIndex calls in setDirPath and
    // drvList_Change therefore do not lead back into drvList_Change.
    connect(drvList, &QComboBox::activated, this, [this] { drvList_Change(); });
    // The path is copied out of the item before the call, because setDirPath clears the list and
    // deletes that item. The test covers a list with no current item.
    const auto openFolder = [this](QListWidgetItem* i) {
        if (i)
            setDirPath(i->data(Qt::UserRole).toString());
    };
    connect(dirList, &QListWidget::itemActivated, this, openFolder);
    connect(filList, &QListWidget::itemActivated, this, [this](QListWidgetItem* i) { filList_DblClick(i); });
    // Enter chooses in the lists themselves, never pressing Search as well.
    auto* events = new ControlEvents(this, ctx_);
    events->attach(dirList, {.choose = [this, openFolder] { openFolder(dirList->currentItem()); }});
    events->attach(filList, {.choose = [this] { filList_DblClick(filList->currentItem()); }});
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    // The drives come first, since setDirPath looks up the folder's root among them.
    fillDrives();
    if (importMode_) {
        ctx_.dialogs().message(
            QStringLiteral("Import Data"),
            QStringLiteral("Brelvano will display the Brelvano Explorer Window.") + CrLf +
                QStringLiteral("Select (double-click) the File in the Import Data Folder you want to import."));
        const QString importFolder = resolveCase(ctx_.state.folders.DataRoot, QStringLiteral("Import Data"));
        setDirPath(folderExists(importFolder) ? importFolder : ctx_.state.folders.DataRoot);
    } else {
        setDirPath(QDir::currentPath());
    }
}

void frmExplorer::registerWith(Navigator& navigator, AppContext& ctx) {
    // ctx is captured by reference and must outlive the registration. The window is made without a
    // parent, so no parent widget will delete it.
    navigator.registerWindow(QStringLiteral("frmExplorer"), [&ctx] { return new frmExplorer(ctx); });
}

QString frmExplorer::pickImportFile(AppContext& ctx, QWidget* parent) {
    // Set before the window is built, as the constructor takes its mode from it. The inner block
    // copies the path out and destroys the window before the value goes back to 0. A window left
    // without a choice yields an empty path.
    ctx.state.handOver.HandOverValue = ImportMode;
    QString chosen;
    {
        frmExplorer window(ctx, parent);
        ctx.dialogs().execModal(&window);
        chosen = window.ImportFilePath;
    }
    ctx.state.handOver.HandOverValue = 0;
    return chosen;
}

void frmExplorer::fillDrives() {
    drvList->clear();
    drvList->addItems(driveRoots());
}

// Falls back to dirPath_ when nothing is current, so callers that compare the result with dirPath_
// see no new choice.
QString frmExplorer::dirSelected() const {
    const QListWidgetItem* i = dirList->currentItem();
    return i ? i->data(Qt::UserRole).toString() : dirPath_;
}

void frmExplorer::setDirPath(const QString& path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    dirPath_ = clean;
    dirList->clear();
    // The folders from the top down to this one, then its own sub-folders.
    QStringList chain;
    // Climbs until cdUp fails at the root, putting each parent in front. For /srv/data the chain
    // is /, /srv, /srv/data, indented by 0, 2 and 4 spaces, and the sub-folders follow at 6.
    for (QDir d(clean);; ) {
        chain.prepend(d.absolutePath());
        if (!d.cdUp())
            break;
    }
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& p : chain) {
        // A root has no file name, so its path is shown instead of an empty entry.
        const QString name = QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, dirList);
        item->setData(Qt::UserRole, p);
        current = item;
        ++depth;
    }
    const QFileInfoList subs = QDir(clean).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                         QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& s : subs) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + s.fileName(), dirList);
        item->setData(Qt::UserRole, s.absoluteFilePath());
    }
    // current is the last item of the chain, the opened folder itself, so dirSelected equals
    // dirPath_ until the user moves the selection.
    dirList->setCurrentItem(current);
    const QString root = QStorageInfo(clean).rootPath();
    const int at = drvList->findText(root);
    // A root that driveRoots left out is not in the box, and the box then keeps its present entry.
    if (at >= 0)
        drvList->setCurrentIndex(at);
    fillFiles();
}

void frmExplorer::drvList_Change() {
    const QString root = drvList->currentText();
    if (!root.isEmpty() && QDir(root).isReadable()) {
        setDirPath(root);
        return;
    }
    // The drive cannot be read: the folder shown stays, and the box goes back to the drive that
    // folder is on.
    ctx_.dialogs().beep();
    const int at = drvList->findText(QStorageInfo(dirPath_).rootPath());
    if (at >= 0)
        drvList->setCurrentIndex(at);
}

void frmExplorer::dirList_LostFocus() {
    // Leaving the list opens the folder selected in it. The comparison avoids rebuilding the lists
    // when the selection is still the open folder.
    const QString selected = dirSelected();
    if (!selected.isEmpty() && selected != dirPath_)
        setDirPath(selected);
}

QStringList frmExplorer::patterns() const {
    // Splits the criteria at semicolons: "*.csv; *.*" gives "*.csv" and "*", and an empty box
    // gives "*" alone.
    QStringList out;
    for (const QString& p : txtSearchSpec->text().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        // "*.*" stands for every file, with or without a dot in its name.
        out << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    return out.isEmpty() ? QStringList{QStringLiteral("*")} : out;
}

void frmExplorer::fillFiles() {
    filList->clear();
    QDir d(dirPath_);
    d.setNameFilters(patterns());
    filList->addItems(d.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void frmExplorer::filList_DblClick(QListWidgetItem* item) {
    if (!importMode_ || !item)
        return;
    // Upper case makes the test below blind to case. ImportFilePath is built from the item's own
    // text, since the upper-case name may not match a file where case counts.
    ImportFileName = item->text().toUpper();
    if (!ImportFileName.contains(QLatin1String("CSV"))) {
        ctx_.dialogs().message(QStringLiteral("Wrong Selection"), QStringLiteral("That is not a .CSV file"));
        ImportFileName.clear();
        ImportFilePath.clear();
        return;
    }
    ImportFilePath = QDir(dirPath_).filePath(item->text());
    leaving();
    accept();
}

bool frmExplorer::searchFolder(const QString& folder) {
    // Lets waiting events run once per folder, which is how a click on Cancel gets through to
    // clear searchFlag_ while the search is busy.
    QApplication::processEvents();
    if (searchFlag_) {
        const QFileInfoList subs = QDir(folder).entryInfoList(
            QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        // Sub-folders are searched before the folder's own files and in reverse name order: with a
        // and b below it, b's files are listed first, then a's, then its own. Links are not
        // followed, so a link to a parent cannot cause an endless descent. Hidden folders are
        // searched, though setDirPath does not list them.
        for (auto it = subs.crbegin(); it != subs.crend() && searchFlag_; ++it) {
            if (!searchFolder(it->absoluteFilePath()))
                return false;
        }
    }
    QDir d(folder);
    d.setNameFilters(patterns());
    for (const QString& name : d.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
        // Tested before adding, so the list holds 32767 entries at most and the next match ends
        // the search. The false result passes up through all the callers; a cancelled search
        // returns true and merely stops going deeper.
        if (lstFoundFiles->count() >= MostFound) {
            ctx_.dialogs().message(QStringLiteral("Brelvano Explorer"),
                                   QStringLiteral("You've filled the list box. Abandoning search..."));
            return false;
        }
        lstFoundFiles->addItem(QDir::toNativeSeparators(d.filePath(name)));
        lblCount->setText(QString::number(lstFoundFiles->count()));
    }
    return true;
}

void frmExplorer::reset() {
    lstFoundFiles->clear();
    lblCount->setText(QStringLiteral("0"));
    searchFlag_ = false;
    picResults->hide();
    picControls->show();
    cmdSearch->setText(QStringLiteral("&Search"));
    cmdExit->setText(QStringLiteral("E&xit"));
    // Import mode stays in the folder last opened; otherwise the window returns to the program's
    // current folder.
    setDirPath(importMode_ ? dirPath_ : QDir::currentPath());
    txtSearchSpec->setFocus();
}

void frmExplorer::cmdSearch_Click() {
    // Events run during a search, so this button can be pressed in the middle of one; the test
    // keeps a second search from starting inside the first.
    if (searchFlag_)
        return;
    // The caption is the record of what the button does next: it reads "&Reset" from the end of a
    // search until reset puts "&Search" back.
    if (cmdSearch->text() == QLatin1String("&Reset")) {
        reset();
        return;
    }
    const QString selected = dirSelected();
    // With another folder selected, this press only opens it, and the next press searches there.
    if (selected != dirPath_) {
        setDirPath(selected);
        return;
    }
    picControls->hide();
    picResults->show();
    cmdExit->setText(QStringLiteral("Cancel"));
    // Set before the call, as searchFolder goes into sub-folders only while it is true, and
    // cleared afterwards so that the exit button leaves again and not merely cancels.
    searchFlag_ = true;
    searchFolder(dirPath_);
    searchFlag_ = false;
    fillFiles();
    cmdSearch->setText(QStringLiteral("&Reset"));
    cmdSearch->setFocus();
    cmdExit->setText(QStringLiteral("E&xit"));
}

void frmExplorer::cmdExit_Click() {
    // During a search the button only asks it to stop and the window stays open; a further press
    // leaves.
    if (searchFlag_) {
        searchFlag_ = false;
        return;
    }
    leaving();
    // The base class is called by name because this class's reject comes back to cmdExit_Click and
    // would recurse without end.
    QDialog::reject();
}

void frmExplorer::reject() {
    cmdExit_Click();
}

void frmExplorer::leaving() {
    // closeEvent and cmdExit_Click can both get here in one closing, so left_ lets the lists
    // window be enabled and activated only once. An import pick does not touch that window.
    if (left_ || importMode_)
        return;
    left_ = true;
    Navigator* nav = ctx_.navigator;
    if (nav && nav->isRegistered(kListsWindow)) {
        if (QWidget* w = nav->window(kListsWindow)) {
            w->setEnabled(true);
            w->activateWindow();
        }
    }
}

void frmExplorer::closeEvent(QCloseEvent* event) {
    // Cleared first because QDialog::closeEvent calls reject, and so cmdExit_Click, which would
    // only stop the search and keep the window open if the flag were still set.
    searchFlag_ = false;
    leaving();
    QDialog::closeEvent(event);
}

bool frmExplorer::eventFilter(QObject* watched, QEvent* event) {
    // Selecting waits for the event loop, since a mouse press that gives the focus goes on to set
    // the cursor and would drop the selection. The events are only observed here and still go on
    // to their widgets.
    if (watched == txtSearchSpec && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtSearchSpec, [this] { txtSearchSpec->selectAll(); });
    else if (watched == dirList && event->type() == QEvent::FocusOut)
        dirList_LostFocus();
    return QDialog::eventFilter(watched, event);
}

} // namespace bv
