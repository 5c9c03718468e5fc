#pragma once
// Helpers for the system object's tests: restarting the kernel with other arguments and
// writing small files.

#include "kernel/core/GKSystem.h"
#include "kernel/tests/support/VemoraTestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace GKSystemTestSupport {

/// The arguments with which the test environment starts the kernel.
inline QStringList environmentArgs()
{
    return {QCoreApplication::applicationFilePath(), "-home", VemoraTestEnvironment::instance()->homeFolder()};
}

/// Shuts the kernel down and starts it again, without Python.
inline GKSystem& restart(const QStringList& args, bool withGui = false)
{
    GKSystem::deleteSystem();
    GKSystem& system = GKSystem::getSystem();
    system.setEnablePython(false);
    system.init(args.size(), args, nullptr, withGui);
    return system;
}

/// Restarts with the environment's arguments; every test that restarts ends with it.
inline GKSystem& restartAsEnvironment()
{
    return restart(environmentArgs());
}

inline bool writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(contents) == contents.size();
}

/// Whether the system log holds an entry of the type whose text starts with prefix.
inline bool logHas(GKLogEntry::GKLogEntryType type, const QString& prefix)
{
    for (const GKLogEntry* entry : GKSystem::getSystem().getLog().getEntries()) {
        if (entry->getType() == type && entry->getText().startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace GKSystemTestSupport
