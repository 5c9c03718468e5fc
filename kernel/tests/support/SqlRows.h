#pragma once
// Rows of a query, read through an open connection; a failed query fails the test.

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
