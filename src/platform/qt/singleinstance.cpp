#include "platform/qt/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace bv::platform {

namespace {
const QByteArray kActivate = QByteArrayLiteral("activate\n");
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), folder_(QFileInfo(folder).absoluteFilePath()) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() const {
    // Socket names have a short length limit; a hash of folder and name fits
    // and still tells different folders apart.
    const QByteArray key = (folder_ + QLatin1Char('/') + name_).toUtf8();
    return QStringLiteral("bv-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24));
}

bool SingleInstance::tryLock(const QString& name) {
    if (lock_ && lock_->isLocked()) {
        return name == name_;
    }
    name_ = name;
    QDir().mkpath(folder_);
    lock_ = std::make_unique<QLockFile>(QDir(folder_).filePath(name + QStringLiteral(".lock")));
    lock_->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    server_ = new QLocalServer(this);
    QLocalServer::removeServer(serverName()); // a socket left by a copy that died
    if (server_->listen(serverName())) {
        connect(server_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = server_->nextPendingConnection()) {
                auto read = [this, socket] {
                    while (socket->canReadLine()) {
                        if (socket->readLine() == kActivate) {
                            emit activationRequested();
                        }
                    }
                };
                connect(socket, &QLocalSocket::readyRead, this, read);
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                read(); // the request may have arrived with the connection
            }
        });
    }
    return true;
}

bool SingleInstance::isLocked() const {
    return lock_ && lock_->isLocked();
}

bool SingleInstance::notifyRunning(int timeoutMs) {
    if (name_.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(kActivate);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}

} // namespace bv::platform
