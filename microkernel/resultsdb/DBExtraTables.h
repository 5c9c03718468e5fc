#pragma once
// Writes one row per detection of an equipped vehicle into the replication's results database.

#include "microkernel/yxkernel_export.h"

class GKReplication;
class QSqlDatabase;

class YXKERNEL_EXPORT DBExtraTables
{
public:
    DBExtraTables() = default;
    ~DBExtraTables();
    DBExtraTables(const DBExtraTables&) = delete;
    DBExtraTables& operator=(const DBExtraTables&) = delete;

    /// Prepares the table on `shared`, an open connection whose transaction its owner ends; without
    /// one, on a connection of its own in a transaction of its own that `removeDatabase` ends.
    void createDatabaseAndTables(GKReplication* replication, QSqlDatabase* shared = nullptr);
    /// One row; false when nothing could be written (no database, or the insert failed).
    bool insertTableValues(int detector, double time, int vehicle, int vehicleType, int publicLine,
        double speed, double headway);
    /// Closes and forgets the connection; rows on an own connection are kept only with `commit`.
    void removeDatabase(bool commit = false);
    bool isOpen() const { return database != nullptr; }
    /// True once a statement failed.
    bool hasFailed() const { return failed; }

private:
    QSqlDatabase* database = nullptr;
    GKReplication* replication = nullptr;
    bool owned = false;
    bool failed = false;
};
