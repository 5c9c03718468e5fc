#include "kernel/statistics/GKStatisticsDatabaseUtils.h"

#include "kernel/core/GKModel.h"
#include "kernel/storage/GKDataBaseInfo.h"

#include <QCoreApplication>
#include <QRegularExpression>

bool GKStatisticsIsIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    return identifier.match(name).hasMatch();
}

QString GKStatisticsHidePassword(QString text, const QString& password)
{
    static const QRegularExpression attribute(QStringLiteral("\\b(PWD|PASSWORD)\\s*=\\s*(\\{[^}]*\\}|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(attribute, QStringLiteral("\\1=****"));
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("****"));
    return text;
}

bool GKStatisticsUsableDescription(GKDataBaseInfo& info, GKModel* model, QString& error)
{
#ifdef Q_OS_WIN
    Q_UNUSED(info);
    Q_UNUSED(model);
    Q_UNUSED(error);
    return true;
#else
    if (!info.getDriverName().toUpper().contains(QLatin1String("ACCESS")))
        return true;
    if (info.isAutomatic() && model && !model->getDocumentFileName().isEmpty()) {
        info.setDriverName(QStringLiteral("QSQLITE"));
        return true;
    }
    error = QCoreApplication::translate("GKSQLStatisticalCalculator",
        "Access databases cannot be opened on this platform (%1); use an SQLite or "
        "ODBC database instead.")
                .arg(GKStatisticsHidePassword(info.getDatabaseName(model), info.getPassword()));
    return false;
#endif
}
