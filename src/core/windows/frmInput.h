#pragma once

#include "core/appcontext.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <array>

class QPushButton;

namespace bv {

// A multi-line text box that counts a line break as the two characters it is
// stored as, refuses typing past its limit, moves the focus on with Enter and
// takes a line break with Ctrl+Enter.
class MemoTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoTextEdit(QWidget* parent = nullptr);
    void setMaxLength(int length) { maxLength_ = length; } // 0 = no limit
    int maxLength() const { return maxLength_; }
    // The text as stored: line breaks as CR LF.
    QString storedText() const;
    void setStoredText(const QString& text);
    static int storedLength(const QString& plain);
    // A text to insert (line breaks as line feeds) cut to the room left, the
    // selection replaced.
    QString fitted(QString text) const;

signals:
    // Enter has moved the focus on from the text.
    void movedOnByEnter();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int room() const; // characters that may still be added, the selection replaced
    void clampToLimit();

    int maxLength_ = 0;
    bool clamping_ = false;
};

// "Enter Memo/Message:": the caller sets CallerCode and HandOverText and shows it
// modally; afterwards HandOverText holds the text saved, or "." when the user
// chose not to save. A memo ("S", "F") left without saving stays as it was.
class frmInput : public QDialog {
    Q_OBJECT
public:
    explicit frmInput(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the window modally with the caller code and text given; saved tells
    // whether the text was saved (a saved "." is the user's own).
    static QString edit(AppContext& ctx, const QString& callerCode, const QString& text,
                        bool* saved = nullptr);
    QString lastMessagePath() const;

    MemoTextEdit* txt1 = nullptr;
    std::array<QPushButton*, 2> cmdCommand{};
    QPushButton* cmdMessageLength = nullptr;

    void cmdCommand_Click(int index);
    void cmdMessageLength_Click();

protected:
    void reject() override; // Esc: do not save
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& ctx_;
    bool saved_ = false;
    // Where Enter moved the focus from the text, while it stays there: what is
    // typed there goes on at the end of the text.
    QPointer<QWidget> movedOnTo_;
};

} // namespace bv
