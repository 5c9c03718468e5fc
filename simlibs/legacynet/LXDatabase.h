#pragma once
// An open ODBC database of the old network format, and the library's logging flag that chooses
// the form of its inserts.

#include "simlibs/legacynet/legacynet_export.h"

/// The handles of one open old-format database; the storers of the statistics tables use the
/// ODBC connection handle. No password is kept here once the database is open.
struct LEGACYNET_EXPORT LXDBConnection
{
    void* environment = nullptr;
    /// The ODBC connection handle (SQLHDBC).
    void* connection = nullptr;
    char dataSource[256] = {};
};

/// The process-wide logging flag; on until first set.
LEGACYNET_EXPORT bool LXIsEnableOracleLogging();
LEGACYNET_EXPORT void LXEnableOracleLogging(bool on);
