// Opening a database connection described by a GKDataBaseInfo.
#include "kernel/core/GKKernelUtils.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/storage/GKDataBaseInfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

namespace {
// An ODBC attribute value in braces, so that a path can never add attributes of its own.
QString odbcQuoted(QString value)
{
    value.replace("}", "}}");
    return "{" + value + "}";
}

// Makes sure the database file exists: an automatic database starts as a copy of the
// empty template; a model may find a moved file. False when the file is to be given up.
bool acceptDatabaseFile(GKModel* model, GKDataBaseInfo* info, QString& path, const char* emptyTemplate,
                        const char* caption)
{
    if (info->isAutomatic() && !QFileInfo::exists(path))
        GKCopyFile(GKSystem::getSystem().getResourcesHome() + emptyTemplate, path);
    if (!model)
        return true;
    return model->checkAndFixPath(path, QCoreApplication::translate("GKKernelUtils", caption));
}
}

QSqlDatabase GKAddDatabase(GKModel* model, GKDataBaseInfo* info, const QString& connectionName)
{
    QSqlDatabase database;
    if (!info)
        return database;

    const QString driver = info->getDriverName().toUpper();
    if (driver == "ACCESS") {
        QString path = info->getDatabaseName(model);
        if (acceptDatabaseFile(model, info, path, "/shared/dbs/empty.mdb", "Missing Access Database")) {
            if (path != info->getDatabaseName(model))
                info->setDatabaseName(path);
            database = QSqlDatabase::addDatabase("QODBC3", connectionName);
            database.setDatabaseName("DRIVER={Microsoft Access Driver (*.mdb)};DBQ=" + odbcQuoted(path));
        } else {
            qDebug("GKAddDatabase: Missing Access File <%s>", path.toLocal8Bit().constData());
        }
    } else if (driver.contains("SQLITE")) {
        QString path = info->getDatabaseName(model);
        const bool accepted = path == ":memory:" ||
                              acceptDatabaseFile(model, info, path, "/shared/dbs/empty.sqlite", "Missing SQLite Database");
        if (accepted) {
            if (path != info->getDatabaseName(model))
                info->setDatabaseName(path);
            database = QSqlDatabase::addDatabase(info->getDriverName(), connectionName);
            database.setDatabaseName(info->getDatabaseName(model));
        } else {
            qDebug("GKAddDatabase: Missing SQLite File <%s>", path.toLocal8Bit().constData());
        }
    } else if (driver.contains("ODBC")) {
        database = QSqlDatabase::addDatabase("QODBC3", connectionName);
        database.setDatabaseName(info->getDatabaseName(model));
    } else {
        database = QSqlDatabase::addDatabase(info->getDriverName(), connectionName);
        database.setDatabaseName(info->getDatabaseName(model));
    }

    if (!database.isValid())
        qDebug("GKAddDatabase: DB is not valid");
    return database;
}
