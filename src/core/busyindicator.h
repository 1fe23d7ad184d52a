#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace bv {

// The busy window as the rules code sees it: shown for a long operation, with a
// progress bar whose range and value the operation sets, closed at its end.
// The windows library supplies the real one (frmBusy); rules-only tests run without.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    // callerCode picks the text ("CL", "EM"); empty follows the program's CallerCode.
    virtual void showFor(const QString& callerCode = QString(), int minimum = 0,
                         int maximum = 100) = 0;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setProgress(int value) = 0;
    virtual void closeBusy() = 0;
};

using BusyFactory = std::function<std::unique_ptr<BusyIndicator>()>;

} // namespace bv
