#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QLocalServer;

namespace bv::platform {

// One running copy of a program per lock folder. The first copy holds a lock
// file and listens on a local socket; a second copy finds the lock taken and
// can ask the first to come forward before it quits.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is now the running one. A lock left by a copy that
    // died is taken over.
    bool tryLock(const QString& name);
    bool isLocked() const;
    // From a second copy: asks the running copy to come forward. False when
    // no running copy answered.
    bool notifyRunning(int timeoutMs = 1000);

signals:
    // On the running copy, when a second copy asked it to come forward.
    void activationRequested();

private:
    QString serverName() const;

    QString folder_;
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace bv::platform
