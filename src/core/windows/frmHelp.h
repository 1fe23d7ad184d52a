#pragma once

#include "core/appcontext.h"
#include "core/helptopics.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace bv {

// "Brelvano Version 8.1 Help": shows the lines HelpFirstLine to HelpLastLine of
// BV81Help.txt under the title HelpTitle. A click or any key closes it, but
// for the keys that move through the text.
class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(AppContext& ctx, QWidget* parent = nullptr);

    // Sets the topic and shows the window modally; topTwips > 0 places its top edge.
    static void showTopic(AppContext& ctx, int firstLine, int lastLine, const QString& title,
                          int topTwips = 0);
    static void showTopic(AppContext& ctx, const HelpTopic& topic, int topTwips = 0);
    // The list lines for the topic in the program state (a blank line first and
    // last), up to its last line of text.
    static QStringList topicLines(const ProgramState& state, const QString& helpFile);
    static QString helpFilePath(const ProgramState& state);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstHelp = nullptr;
    QLabel* Image1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void moveThrough(int key);

    AppContext& ctx_;
    int topTwips_ = 0;
};

} // namespace bv
