#include "microkernel/resultsdb/YXDBStorer.h"

#include "microkernel/resultsdb/YXDBConnection.h"
#include "simlibs/basecontainers/RAZeziObject.h"
#include "simlibs/legacynet/LXDatabase.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <vector>

QString GetInsertPrefix()
{
    return LXIsEnableOracleLogging() ? QStringLiteral("INSERT INTO")
                                     : QStringLiteral("INSERT /*+ APPEND */ INTO");
}

YXDBStorer::YXDBStorer(YXDBConnection* connection, int rowSize)
    : connection(connection)
    , rowSize(std::max(rowSize, 1))
    , buffer(new unsigned char[static_cast<size_t>(capacity) * static_cast<size_t>(std::max(rowSize, 1))]())
{
    if (!attached())
        return;
    auto* database = static_cast<SQLHDBC>(connection->getOldFormatDatabase()->connection);
    SQLHSTMT handle = SQL_NULL_HSTMT;
    const SQLRETURN code = SQLAllocHandle(SQL_HANDLE_STMT, database, &handle);
    if (CheckErrorDB(code, SQL_HANDLE_DBC, database, "SQLAllocHandle") == 0)
        statement = handle;
}

YXDBStorer::~YXDBStorer()
{
    if (statement)
        SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(statement));
}

bool YXDBStorer::attached() const
{
    const LXDBConnection* database = connection ? connection->getOldFormatDatabase() : nullptr;
    return database && database->connection;
}

void YXDBStorer::BeginStore()
{
    rows = 0;
}

void* YXDBStorer::GetItem()
{
    while (rows >= capacity)
        Commit();
    unsigned char* record = row(rows++);
    // Rows are reused: a field the caller leaves out must not carry an earlier row's value.
    std::memset(record, 0, static_cast<size_t>(rowSize));
    return record;
}

void YXDBStorer::EndStore()
{
    Commit();
}

void YXDBStorer::Commit()
{
    if (rows <= 0)
        return;
    // Every parameter points into the first record: each later row is copied over it in turn.
    CommitSingle();
    for (int i = 1; i < rows; ++i) {
        std::memcpy(row(0), row(i), static_cast<size_t>(rowSize));
        CommitSingle();
    }
    rows = 0;
}

void YXDBStorer::CommitSingle()
{
    ++executed;
    if (!statement || !attached())
        return;
    const SQLRETURN code = SQLExecute(static_cast<SQLHSTMT>(statement));
    CheckErrorDB(code, SQL_HANDLE_STMT, statement, "CommitSingle");
}

void YXDBStorer::Prepare(const QString& text)
{
    if (!statement || !attached())
        return;
    const QString full = GetInsertPrefix() + text;
    std::vector<SQLWCHAR> wide(full.utf16(), full.utf16() + full.size());
    wide.push_back(0);
    const SQLRETURN code
        = SQLPrepareW(static_cast<SQLHSTMT>(statement), wide.data(), static_cast<SQLINTEGER>(full.size()));
    CheckErrorDB(code, SQL_HANDLE_STMT, statement, "SQLPrepareA");
}

namespace {
// Numbers carry a length indicator of 0, texts the null-terminated one; both live as long as
// the binding does.
SQLLEN numberIndicator = 0;
SQLLEN textIndicator = SQL_NTS;
} // namespace

void YXDBStorer::BindParameter(int index, int* value)
{
    if (!statement || !attached())
        return;
    const SQLRETURN code
        = SQLBindParameter(static_cast<SQLHSTMT>(statement), static_cast<SQLUSMALLINT>(index),
            SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, value, 0, &numberIndicator);
    CheckErrorDB(code, SQL_HANDLE_STMT, statement, "SQLBindParameter");
}

void YXDBStorer::BindParameter(int index, double* value)
{
    if (!statement || !attached())
        return;
    const SQLRETURN code
        = SQLBindParameter(static_cast<SQLHSTMT>(statement), static_cast<SQLUSMALLINT>(index),
            SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_REAL, 0, 0, value, 0, &numberIndicator);
    CheckErrorDB(code, SQL_HANDLE_STMT, statement, "SQLBindParameter");
}

void YXDBStorer::BindParameter(int index, char* text, int size)
{
    if (!statement || !attached())
        return;
    const SQLRETURN code
        = SQLBindParameter(static_cast<SQLHSTMT>(statement), static_cast<SQLUSMALLINT>(index),
            SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, static_cast<SQLULEN>(size), 0, text, 0, &textIndicator);
    CheckErrorDB(code, SQL_HANDLE_STMT, statement, "SQLBindParameter");
}

int YXDBStorer::CheckErrorDB(short code, short handleType, void* handle, const char* label)
{
    if (code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO)
        return 0;
    if (code == SQL_INVALID_HANDLE) {
        giprint("checkError function was called with an invalid handle!!\n");
        return 1;
    }
    // The diagnostics of the handle the call failed on: a statement's errors stay on it.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLCHAR message[200] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN found = SQLGetDiagRec(handleType, handle, record, state, &native, message,
            static_cast<SQLSMALLINT>(sizeof(message)), &length);
        if (found != SQL_SUCCESS && found != SQL_SUCCESS_WITH_INFO)
            break;
        giprint("ERROR - %d:  %s : %s \n", static_cast<int>(native), reinterpret_cast<const char*>(state),
            reinterpret_cast<const char*>(message));
    }
    giprint("%s\n", label);
    return 1;
}
