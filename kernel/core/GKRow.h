#pragma once
// The attribute values of one object, one entry per column that has a value, in the cheapest form.

#include "kernel/core/GKRowEntry.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKContext;
class GKTSDescription;
class GKTimeDuration;
class QDate;
class QString;
class QTime;

class VRXKERNEL_EXPORT GKRow
{
public:
    GKRow();
    ~GKRow();
    GKRow(const GKRow&) = delete;
    GKRow& operator=(const GKRow&) = delete;

    /// The variant of a variant-held entry, or null.
    QVariant* getEntry(const GKColumn* column) const;
    int getEntryInt(const GKColumn* column, const GKContext& context) const;
    double getEntryDouble(const GKColumn* column, const GKContext& context) const;
    bool getEntryBool(const GKColumn* column, const GKContext& context) const;
    /// A string shared by all rows, valid until the next call.
    const QString& getEntryString(const GKColumn* column, const GKContext& context) const;
    const QDate& getEntryDate(const GKColumn* column, const GKContext& context) const;
    const QTime& getEntryTime(const GKColumn* column, const GKContext& context) const;
    const GKTimeDuration& getEntryTimeDuration(const GKColumn* column, const GKContext& context) const;
    double getEntryTS(const GKColumn* column, unsigned int index, double* deviation) const;
    /// The series of a Time Series entry, or null.
    GKTimeSerie* getEntryTimeSerie(const GKColumn* column) const;

    void setEntryInt(const GKColumn* column, int value);
    void setEntryDouble(const GKColumn* column, double value);
    void setEntry(const GKColumn* column, const QVariant& value);
    void setEntryTS(const GKColumn* column, const GKTimeSerie& series);
    void setEntryTS(const GKColumn* column, int index, double value, double deviation,
                    GKTSDescription* description, int segments);
    void setAggregatedEntryTS(const GKColumn* column, double value, double deviation,
                              GKTSDescription* description);
    void clearEntryTS(const GKColumn* column, GKTSDescription* description);
    /// Empties the value but keeps the entry; integers keep their value.
    void clearEntry(const GKColumn* column);
    void removeEntry(const GKColumn* column);

    int size() const { return entries.size(); }

protected:
    /// The column's real column, or the column itself; null for null.
    static const GKColumn* getRealColumn(const GKColumn* column);
    /// The entry of exactly this column, or null.
    const GKRowEntry* getRowEntry(const GKColumn* column) const;
    GKRowEntry* getRowEntryCreateIfNeeded(const GKColumn* column);

private:
    static void freeSlot(GKRowEntry& entry);

    QVector<GKRowEntry> entries;
};
