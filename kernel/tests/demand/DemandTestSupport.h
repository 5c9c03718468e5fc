#pragma once
// Helpers of the demand tests: the test plug-in loaded for real, log texts, hand-written records.

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraTestEnvironment.h"

#include <QFile>

#include <functional>

namespace DemandTestSupport {

/// Loads the test plug-in library from the plug-ins folder once per process; true when it is installed.
inline bool loadTestPlugin()
{
    static bool loaded = false;
    if (loaded)
        return true;
    GKSystem& system = GKSystem::getSystem();
    const QString plugins = system.getPluginsHome();
    const QString library = QStringLiteral("libvemoratestplugin.so");
    QFile::remove(plugins + "/" + library);
    if (!QFile::copy(VemoraTestEnvironment::testPluginsFolder() + "/" + library, plugins + "/" + library))
        return false;
    const QString description = plugins + QStringLiteral("/demandtest.xml");
    QFile file(description);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("<plugin>\n<name>VemoraTestPlugin</name>\n<lib>vemoratestplugin</lib>\n</plugin>\n");
    file.close();
    system.readPlugins(system.createTask(nullptr, nullptr));
    QFile::remove(description);
    loaded = system.getPlugin(QStringLiteral("VemoraTestPlugin")) != nullptr;
    return loaded;
}

/// Every error text of the log, in order.
inline QStringList errors(GKModel* model)
{
    QStringList texts;
    for (const GKLogEntry* entry : model->getLog().getEntries()) {
        if (entry->getType() == GKLogEntry::eError)
            texts.append(entry->getText());
    }
    return texts;
}

/// The bytes of a record written by write, in the model's stream set-up with the given versions.
inline QByteArray record(GKModel* model, const QMap<QString, unsigned int>& versions,
    const std::function<void(GKDataStream&)>& write)
{
    QByteArray data;
    GKDataStream out(&data, QIODevice::WriteOnly);
    prepareModelStream(out, model, versions);
    write(out);
    return data;
}

} // namespace DemandTestSupport
