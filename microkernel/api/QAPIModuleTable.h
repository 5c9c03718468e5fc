#pragma once
// The table from which the embedded interpreter builds the module `_QAPI`: every scriptable
// function of the API with its C result and argument types, and every plain record with the
// offset and C type of each field. The table is generated with the C header from one source.

#include "microkernel/yxkernel_export.h"

#include <cstddef>

struct QAPIField
{
    const char* name;
    /// The C type as the header spells it ("int", "double", "char" …).
    const char* type;
    std::size_t offset;
    /// Elements of an array field (a text buffer), else 1.
    int count;
};

struct QAPIRecord
{
    const char* name;
    std::size_t size;
    const QAPIField* fields;
    int fieldCount;
};

struct QAPIFunction
{
    using Address = void (*)();
    const char* name;
    Address address;
    const char* result;
    /// The argument types, comma-separated; empty for none.
    const char* arguments;
};

YXKERNEL_EXPORT const QAPIFunction* QAPIFunctions(int* count);
YXKERNEL_EXPORT const QAPIRecord* QAPIRecords(int* count);
