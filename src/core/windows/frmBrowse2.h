#pragma once

#include "core/appcontext.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace bv {


// "Select A File to E-Mail": a file of the year-and-location folder picked as
// the body (HandOverValue 1, an HTML document) or the attachment (2) of a
// message. Modal; ChosenAttachment holds the full path, empty when none was chosen.
class frmBrowse2 : public QDialog {
    Q_OBJECT
public:
    explicit frmBrowse2(AppContext& ctx, QWidget* parent = nullptr);

    // Sets HandOverValue to mode, runs the window modally, returns ChosenAttachment.
    static QString pick(AppContext& ctx, int mode, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr; // shown once a folder was clicked
    QTreeWidget* TreeView1 = nullptr;
    QTreeWidget* ListView1 = nullptr; // "File Name", "File Date"
    QPushButton* cmdEscape = nullptr;

    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void ListView1_DblClick(QTreeWidgetItem* item);
    void cmdEscape_Click();

protected:
    void reject() override; // Esc

private:
    // The folder whose files the list shows, and whether its files need the card/EFT right.
    QString listedFolder_;
    bool cardFolder_ = false;

    AppContext& ctx_;
};

} // namespace bv
