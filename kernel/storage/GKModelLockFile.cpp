#include "kernel/storage/GKModelLockFile.h"

#include "kernel/core/GKSystem.h"

#include <QDebug>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {
// A lock line holds two short names and a time; anything longer is not read whole.
constexpr qint64 maxLockLineLength = 4096;

QString lockFileNameOf(const QString& projectFileName)
{
    return projectFileName + ".lck";
}

/// The parts of the lock file's first line, split at tabs; false when the file cannot be opened.
bool readLockLine(const QString& fileName, QStringList& parts)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream stream(&file);
    parts = stream.readLine(maxLockLineLength).split('\t', Qt::KeepEmptyParts);
    return true;
}

/// The time of a lock line; says so on the debug channel when it is not a time.
QDateTime lockTimeOf(const QString& text, const QString& fileName)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        qDebug("The lock file %s holds no valid time", qPrintable(fileName));
    return time;
}
}

GKModelLockFile::GKModelLockFile() = default;
GKModelLockFile::~GKModelLockFile() = default;

void GKModelLockFile::writeLockFile(const QString& projectFileName)
{
    lockFileName = lockFileNameOf(projectFileName);
    QFile file(lockFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug("Cannot create a lock file for network %s", qPrintable(projectFileName));
        return;
    }
    locked = true;
    const GKSystem& system = GKSystem::getSystem();
    userName = system.getUserName();
    computerName = system.getComputerName();
    lockTime = QDateTime::currentDateTime();
    // The default codec of a text stream is the system's local 8-bit one; no line end follows.
    QTextStream stream(&file);
    stream << userName << '\t' << computerName << '\t' << lockTime.toString(Qt::ISODate);
}

void GKModelLockFile::readLock(const QString& projectFileName)
{
    lockFileName = lockFileNameOf(projectFileName);
    if (!QFile::exists(lockFileName))
        return;
    QStringList parts;
    if (!readLockLine(lockFileName, parts)) {
        qDebug("Cannot read a lock file for network %s", qPrintable(projectFileName));
        return;
    }
    if (parts.size() >= 3) {
        userName = parts.at(0);
        computerName = parts.at(1);
        lockTime = lockTimeOf(parts.at(2), lockFileName);
    } else {
        qDebug("The lock file %s does not name a user, a computer and a time", qPrintable(lockFileName));
    }
    // Whatever it holds, the file's presence is the lock.
    locked = true;
}

void GKModelLockFile::rereadLock(const QString& projectFileName)
{
    newLockUserName.clear();
    lockFileName = lockFileNameOf(projectFileName);
    if (QFile::exists(lockFileName)) {
        QStringList parts;
        if (!readLockLine(lockFileName, parts)) {
            qDebug("Cannot reread a lock file for network %s", qPrintable(projectFileName));
        } else if (parts.size() >= 3) {
            newLockUserName = parts.at(0);
            newComputerName = parts.at(1);
            newLockTime = lockTimeOf(parts.at(2), lockFileName);
        } else {
            qDebug("The lock file %s does not name a user, a computer and a time", qPrintable(lockFileName));
        }
    }
    // A vanished or unreadable file names nobody, so it counts as taken over too.
    if (newLockUserName != userName)
        broken = true;
}

void GKModelLockFile::unlock()
{
    if (lockFileName.isEmpty() || !QFile::exists(lockFileName))
        return;
    QFile::remove(lockFileName);
    if (QFile::exists(lockFileName))
        qDebug("Cannot remove the lock file %s", qPrintable(lockFileName));
}
