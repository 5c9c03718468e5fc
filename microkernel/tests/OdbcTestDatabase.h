#pragma once
// An SQLite file opened through the ODBC driver manager and the SQLite ODBC driver, as the
// old-format database that the statistics tables are written to.

#include "simlibs/legacynet/LXDatabase.h"

#include <QFile>
#include <QString>

#include <sql.h>
#include <sqlext.h>

class OdbcTestDatabase
{
public:
    explicit OdbcTestDatabase(const QString& file)
    {
        const QString driver = findDriver();
        if (driver.isEmpty() || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
            return;
        SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment, &handle)))
            return;
        // The driver is named by its path: no data source is registered for the test.
        QByteArray text = QStringLiteral("DRIVER=%1;Database=%2").arg(driver, file).toLocal8Bit();
        ready = SQL_SUCCEEDED(SQLDriverConnect(handle, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
            SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
        record.environment = environment;
        record.connection = ready ? handle : nullptr;
    }
    OdbcTestDatabase(const OdbcTestDatabase&) = delete;
    OdbcTestDatabase& operator=(const OdbcTestDatabase&) = delete;
    ~OdbcTestDatabase()
    {
        if (ready)
            SQLDisconnect(handle);
        if (handle)
            SQLFreeHandle(SQL_HANDLE_DBC, handle);
        if (environment)
            SQLFreeHandle(SQL_HANDLE_ENV, environment);
    }

    static QString findDriver()
    {
        for (const char* folder : { "/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                 "/usr/lib/odbc", "/usr/lib64/odbc", "/usr/local/lib/odbc" }) {
            const QString candidate = QString::fromLatin1(folder) + "/libsqlite3odbc.so";
            if (QFile::exists(candidate))
                return candidate;
        }
        return QString();
    }

    bool ready = false;
    LXDBConnection record;

private:
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC handle = SQL_NULL_HDBC;
};
