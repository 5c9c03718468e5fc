#pragma once
// Base of the writers of the statistics tables, registered by table name in a results connection.

#include "microkernel/yxkernel_export.h"

class YXDBConnection;

class YXKERNEL_EXPORT YXDBStorer
{
public:
    explicit YXDBStorer(YXDBConnection* connection)
        : connection(connection)
    {
    }
    virtual ~YXDBStorer() = default;
    // A storer owns a statement handle and a row buffer: a copy would free them twice.
    YXDBStorer(const YXDBStorer&) = delete;
    YXDBStorer& operator=(const YXDBStorer&) = delete;

protected:
    YXDBConnection* connection;
};
