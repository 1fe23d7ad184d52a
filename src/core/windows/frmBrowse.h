#pragma once

#include "core/appcontext.h"

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace bv {

class Navigator;

// What the browser shows and what it lets the user delete: the office
// program browses the year folder; the names-file program its own.
struct BrowseRules {
    QString root;             // the tree's root folder
    QString caption;
    QString locationFolder;   // the current location's folder
    QString locationName;     // the current location's folder name, as spelled on the disk
    QStringList deletable;    // folders whose files may be deleted
    QStringList cardFolders;  // folders whose files need the card and EFT right
    QString eftFolder;        // its ".tmp" files are kept
    int helpFirst = 0;
    int helpLast = 0;
    QString helpTitle;
    QString returnTo;         // the window enabled and shown on leaving
    bool deleteNeedsLevel2 = true;

    static BrowseRules forYear(const ProgramState& state);
    // The names file's own folder; any access level deletes, and it has no help topic.
    static BrowseRules forNamesFile(const QString& nonStudFolder);
};

// "Browse Brelvano Files in the Year ...": the folder tree of the year, each
// folder's files, a text file shown, old sent-mail, recital and transaction
// files deleted.
class frmBrowse : public QWidget {
    Q_OBJECT
public:
    frmBrowse(AppContext& ctx, BrowseRules rules, QWidget* parent = nullptr);

    static void registerWith(Navigator& navigator, AppContext& ctx);

    QTreeWidget* TreeView1 = nullptr;
    QTreeWidget* ListView1 = nullptr; // "File Name", "File Date"
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* cmdCloseTextBox = nullptr;
    QPushButton* cmdDeleteFile = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdEscape = nullptr;

    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void ListView1_Click(QTreeWidgetItem* item);
    void ListView1_DblClick(QTreeWidgetItem* item);
    void Text1_RightClick();
    void cmdCloseTextBox_Click();
    void cmdDeleteFile_Click();
    void cmdHelp_Click();
    void cmdEscape_Click();

    const BrowseRules& rules() const { return rules_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isCardFolder(const QString& folder) const;
    bool isDeletable(const QString& folder) const;
    // The location folder a node lies in ("STUDIO2"), upper case; empty outside one.
    QString locationOf(const QTreeWidgetItem* node) const;
    // Files of another location are neither shown nor deleted: true when the node is not one.
    bool refuseOtherLocation(const QTreeWidgetItem* node);

    AppContext& ctx_;
    BrowseRules rules_;
    bool filled_ = false;
};

} // namespace bv
