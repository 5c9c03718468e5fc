#pragma once
// The lock file of an open project: who opened it, on which computer and when.

#include "kernel/vrxkernel_export.h"

#include <QDateTime>
#include <QString>

/// Writes, reads and removes the project's lock file (the project file's name plus ".lck")
/// and keeps what it read. Failures go to the debug channel only and keep the state as it was.
class VRXKERNEL_EXPORT GKModelLockFile
{
public:
    GKModelLockFile();
    ~GKModelLockFile();

    /// Creates or overwrites the lock file with this user, this computer and the current time.
    void writeLockFile(const QString& projectFileName);
    /// Reads an existing lock file; a line of fewer than three parts still counts as a lock.
    void readLock(const QString& projectFileName);
    /// Reads the lock file again; the lock is broken once it no longer names the user read before.
    void rereadLock(const QString& projectFileName);
    /// Removes the lock file last written or read.
    void unlock();

    bool isLocked() const { return locked; }
    bool isReadOnly() const { return readOnly; }
    void setReadOnly(bool value) { readOnly = value; }
    bool lockBroken() const { return broken; }

    const QString& getUserName() const { return userName; }
    const QString& getComputerName() const { return computerName; }
    const QDateTime& getLockTime() const { return lockTime; }
    const QString& getNewLockUserName() const { return newLockUserName; }
    const QString& getNewComputerName() const { return newComputerName; }
    const QDateTime& getNewLockTime() const { return newLockTime; }

private:
    QString lockFileName;
    bool readOnly = false;
    bool locked = false;
    bool broken = false;
    QString userName;
    QString newLockUserName;
    QDateTime lockTime;
    QDateTime newLockTime;
    QString computerName;
    QString newComputerName;
};
