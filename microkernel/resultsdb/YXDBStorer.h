#pragma once
// Base of the writers of the statistics tables, registered by table name in a results connection:
// one prepared insert whose parameters stay bound to the first of ten row records, executed once
// per row. Without an old-format database on the connection, rows are handed out and dropped.

#include "microkernel/yxkernel_export.h"

#include <QString>

#include <memory>

class YXDBConnection;

/// "INSERT INTO" while the old-format library's logging flag is on, else the appending form.
YXKERNEL_EXPORT QString GetInsertPrefix();

class YXKERNEL_EXPORT YXDBStorer
{
public:
    /// Rows staged before they are executed.
    static constexpr int capacity = 10;

    YXDBStorer(YXDBConnection* connection, int rowSize);
    virtual ~YXDBStorer();
    // A storer owns a statement handle and a row buffer: a copy would free them twice.
    YXDBStorer(const YXDBStorer&) = delete;
    YXDBStorer& operator=(const YXDBStorer&) = delete;

    /// Prepares the table's insert and binds its parameters; called once, after registration.
    virtual void BindTable() = 0;

    /// Starts a batch: rows not yet executed are dropped.
    void BeginStore();
    /// The next free row record, zero-filled; executes the staged rows first when all are used.
    void* GetItem();
    template <class Row> Row* GetRow() { return static_cast<Row*>(GetItem()); }
    /// Executes the rows staged.
    void EndStore();

    int GetNbRows() const { return rows; }
    /// Rows executed (or, without a database, dropped) so far.
    long GetNbExecuted() const { return executed; }
    bool HasStatement() const { return statement != nullptr; }

protected:
    /// The row record every parameter is bound to.
    void* FirstRow() { return row(0); }
    void Commit();
    void CommitSingle();
    /// Prepares the insert prefix followed by the text.
    void Prepare(const QString& text);
    void BindParameter(int index, int* value);
    void BindParameter(int index, double* value);
    void BindParameter(int index, char* text, int size);
    /// 0 on success; otherwise prints the handle's diagnostics and the label, and returns 1.
    int CheckErrorDB(short code, short handleType, void* handle, const char* label);

    YXDBConnection* connection;

private:
    bool attached() const;
    unsigned char* row(int index) { return buffer.get() + static_cast<size_t>(index) * rowSize; }

    int rows = 0;
    int rowSize;
    std::unique_ptr<unsigned char[]> buffer;
    void* statement = nullptr;
    long executed = 0;
};
