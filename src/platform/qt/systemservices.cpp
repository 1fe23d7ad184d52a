#include "platform/qt/systemservices.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <algorithm>

namespace bv::platform {

bool isWebLink(const QString& url) {
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative() || parsed.host().isEmpty()) {
        return false;
    }
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QDate SystemClock::today() const {
    return QDate::currentDate();
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

void SystemClock::wait(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 left = milliseconds - timer.elapsed();
        if (left > 0) {
            // A short nap between rounds keeps the wait from burning a core.
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 10)));
        }
    }
}

void QtClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

namespace {

// The clipboard's text in one mode, or nothing. The text lives with the
// program that put it there: one that left (or a clipboard tool that cleared
// it) leaves no data, or data that goes away while it is read.
QString clipboardText(QClipboard::Mode mode) {
    const QPointer<const QMimeData> data = QGuiApplication::clipboard()->mimeData(mode);
    const bool hasText = data && data->hasText();
    // Each question goes to the owner, which may have left in between.
    const QString text = hasText && data ? data->text() : QString();
    return data ? text : QString();
}

} // namespace

QString QtClipboard::text() const {
    return clipboardText(QClipboard::Clipboard);
}

std::optional<QString> QtClipboard::selectionText() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return std::nullopt;
    return clipboardText(QClipboard::Selection);
}

bool QtShell::openUrl(const QString& url) {
    if (!isWebLink(url)) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl(url.trimmed(), QUrl::StrictMode));
}

bool QtShell::openPath(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace bv::platform
