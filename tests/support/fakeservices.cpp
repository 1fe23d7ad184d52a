/*
 * Stands in for the clock and shell by recording each request, without sleeping or opening
 * anything.
 */
#include "support/fakeservices.h"

#include "platform/qt/systemservices.h"

namespace bv::test {

void FakeClock::wait(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    // Time and totals move before the hook runs, so it already sees the later time.
    now_ = now_.addMSecs(milliseconds);
    waited_ += milliseconds;
    waits_ << milliseconds;
    if (onWait_)
        onWait_(milliseconds);
}

bool FakeShell::openUrl(const QString& url) {
    if (!platform::isWebLink(url)) {
        refused_ << url;
        return false;
    }
    urls_ << url;
    return true;
}

bool FakeShell::openPath(const QString& path) {
    paths_ << path;
    return pathResult_;
}

} // namespace bv::test
