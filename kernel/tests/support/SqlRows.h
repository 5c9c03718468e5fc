#pragma once
// Rows of a query, read through an open connection; a failed query fails the test.

#include "kernel/storage/GKDataBaseInfo.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <QVector>

#include <gtest/gtest.h>

inline QVector<QVariantList> sqlRows(QSqlDatabase& db, const QString& statement)
{
    QVector<QVariantList> result;
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
        return result;
    }
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); i++)
            row.append(query.value(i));
        result.append(row);
    }
    return result;
}

/// A connection of the test's own to the database of a description (a file path or a server database),
/// opened; a failed opening fails the test. The caller removes the connection name when done.
inline QSqlDatabase openSqlReader(const GKDataBaseInfo& info, const QString& connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(info.getDriverName(), connectionName);
    db.setDatabaseName(info.getDatabaseName(nullptr));
    db.setHostName(info.getHostName());
    db.setUserName(info.getUserName());
    if (info.getPort() > 0)
        db.setPort(info.getPort());
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    return db;
}
