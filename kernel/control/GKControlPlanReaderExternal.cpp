#include "kernel/control/GKControlPlanReaderExternal.h"

GKControlPlanReaderExternal::GKControlPlanReaderExternal()
    : mode(GKControlPlan::eInternalIds)
{
}

GKControlPlanReaderExternal::~GKControlPlanReaderExternal() = default;

void GKControlPlanReaderExternal::getLocationData(
    const QString& location, QString& driver, QString& user, QString& password, QString& database) const
{
    if (location.isEmpty()) {
        driver = QStringLiteral("INTERNAL");
        return;
    }
    const QString separator = QStringLiteral("://");
    driver = location.section(separator, 0, 0);
    const QString rest = location.section(separator, 1, 1);
    const QString login = rest.section(QLatin1Char('@'), 0, 0);
    user = login.section(QLatin1Char(':'), 0, 0);
    password = login.section(QLatin1Char(':'), 1, 1);
    database = rest.section(QLatin1Char('@'), 1, 1);
}
