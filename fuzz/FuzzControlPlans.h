#pragma once
// Control plans kept outside the project: the table of timings in an SQLite file reached through the SQLite
// ODBC driver, as the plan's own reader reaches an external database. The record fixture's node carries
// the external id and the signal groups the rows name. Shared by the target and its seed.

#include "fuzz/FuzzRecords.h"

#include "kernel/control/GKControlPlan.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/storage/GKDataBaseInfo.h"

#include <QDir>
#include <QFileInfo>

namespace VemoraFuzzControlPlans {
constexpr const char* nodeId = "N1";
constexpr const char* planKey = "7";
constexpr const char* const groups[] = { "1", "2", "3" };

/// The SQLite ODBC driver's library, or empty when it is not installed.
inline QString driverLibrary()
{
    QStringList folders = { QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"),
        QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc"), QStringLiteral("/usr/lib/odbc"),
        QStringLiteral("/usr/lib64/odbc"), QStringLiteral("/usr/local/lib/odbc") };
    for (const QFileInfo& entry :
        QDir(QStringLiteral("/usr/lib")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders.append(entry.absoluteFilePath() + QStringLiteral("/odbc"));
    for (const QString& folder : folders) {
        const QString candidate = folder + QStringLiteral("/libsqlite3odbc.so");
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

/// The model's external database: a connection string naming the driver's library, so that no source
/// needs configuring.
inline GKDataBaseInfo source(const QString& driver, const QString& fileName)
{
    GKDataBaseInfo info;
    info.setDriverName(QStringLiteral("QODBC3"));
    info.setAutomatic(false);
    info.setDatabaseName(QStringLiteral("DRIVER=%1;Database=%2;Timeout=1000").arg(driver, fileName));
    return info;
}

/// The record fixture with the node's external id and three signal groups, and a plan kept outside the
/// project under the key the rows carry; null when the system cannot make the objects.
inline GKControlPlan* newPlan(GKModel* model, const VemoraFuzzRecords::Fixture& fixture)
{
    if (!fixture.node)
        return nullptr;
    fixture.node->setExternalId(QLatin1String(nodeId));
    for (const char* name : groups) {
        auto* signal = VemoraFuzzRecords::make<GKControlPlanSignal>(model, "GKControlPlanSignal");
        if (!signal)
            return nullptr;
        signal->setName(QLatin1String(name));
        fixture.node->addSignal(signal);
    }
    auto* plan = VemoraFuzzRecords::make<GKControlPlan>(model, "GKControlPlan");
    if (!plan)
        return nullptr;
    plan->setStoreType(GKControlPlan::eStoreExternal);
    plan->setLocation(QLatin1String(planKey));
    return plan;
}
} // namespace VemoraFuzzControlPlans
