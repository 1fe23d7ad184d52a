#pragma once

#include "platform/folderlock.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace bv::platform {

// One running copy of a program per data folder. The running copy holds its
// lock file in the data folder itself, whatever the user's runtime folder, and
// listens on a local socket; a second copy finds the lock held, learns which
// program holds it, and can ask the running copy to come forward.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes `program`'s lock in the data folder. Held: holder() says who has
    // it (the names-file program holds the office program's lock while it
    // writes a student file). Taking it again on the same folder keeps it.
    FolderLock::Result tryLock(const QString& dataFolder, const QString& program);
    bool isLocked() const { return lock_.isLocked(); }
    const FolderLock& lock() const { return lock_; }
    // From a second copy: asks the running copy of the folder last tried to
    // come forward. False when no running copy answered (it runs in another
    // session or on another machine).
    bool notifyRunning(int timeoutMs = 1000);

signals:
    // On the running copy, when a second copy asked it to come forward.
    void activationRequested();

private:
    void listen();

    FolderLock lock_;
    QString triedName_;     // the socket of the folder last tried
    QString listeningName_; // this copy's own socket
    QLocalServer* server_ = nullptr;
};

} // namespace bv::platform
