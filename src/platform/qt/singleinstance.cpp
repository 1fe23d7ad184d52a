#include "platform/qt/singleinstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace bv::platform {

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");

// Socket names have a short length limit; a hash of folder and program fits
// and still tells different folders apart.
QString serverNameFor(const QString& folder, const QString& program) {
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QFileInfo(folder).absoluteFilePath();
    const QByteArray key = (canonical + QLatin1Char('/') + program).toUtf8();
    return QStringLiteral("bv-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24));
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

FolderLock::Result SingleInstance::tryLock(const QString& dataFolder, const QString& program) {
    triedName_ = serverNameFor(dataFolder, program);
    const FolderLock::Result result =
        lock_.tryLock(dataFolder, program + QStringLiteral(".lock"), program);
    if (result == FolderLock::Result::Locked && triedName_ != listeningName_) {
        listeningName_ = triedName_;
        listen();
    }
    return result;
}

void SingleInstance::listen() {
    delete server_;
    server_ = new QLocalServer(this);
    QLocalServer::removeServer(listeningName_); // a socket left by a copy that died
    if (!server_->listen(listeningName_))
        return;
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

bool SingleInstance::notifyRunning(int timeoutMs) {
    if (triedName_.isEmpty() || triedName_ == listeningName_) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(triedName_);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(kActivate);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}

} // namespace bv::platform
