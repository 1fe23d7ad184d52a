#pragma once

#include <QString>
#include <functional>

class QDialog;

namespace bv::test {

// Acts on a modal window that the code under test runs with its own exec()
// (the mail viewer "DoViewDlg", the compose window "DoSendDlg") once it is on screen.
void WhenShown(const QString& objectName, std::function<void(QDialog*)> act);
// Clicks the named button of a window; fails the test when there is none.
void ClickButton(QDialog* dialog, const char* objectName);

} // namespace bv::test
