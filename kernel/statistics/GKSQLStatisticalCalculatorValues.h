#pragma once
// Store of one type's gathered statistics: value, deviation and count per position, attribute and slot.

#include "kernel/vrxkernel_export.h"

class GKSQLStatisticalCalculator;

/// Positions, attributes and slots outside the sizes taken at initForType are ignored by writes;
/// reads there give -1 for a value and 0 for a deviation or count. In compact mode only slot 0 is
/// kept: writes to other slots are dropped and every read answers slot 0.
class VRXKERNEL_EXPORT GKSQLStatisticalCalculatorValues
{
public:
    explicit GKSQLStatisticalCalculatorValues(GKSQLStatisticalCalculator* calculator);
    virtual ~GKSQLStatisticalCalculatorValues();

    /// Takes the sizes of the calculator's type; later declarations do not change them.
    virtual void initForType(unsigned int typeIndex);
    virtual void resetInterval() = 0;
    virtual void clearStore();
    /// Copies the values of another store of the same kind; a store of another kind is ignored.
    virtual void copyStoreFrom(const GKSQLStatisticalCalculatorValues* other) = 0;
    /// Number of value keys the position holds (sub-rows of the tables).
    virtual unsigned int keyCount(unsigned int position) const = 0;

    virtual void setCellValue(unsigned int p, unsigned int a, unsigned int s, double x, int k) = 0;
    virtual void addCellValue(unsigned int p, unsigned int a, unsigned int s, double x) = 0;
    virtual double getCellValue(unsigned int p, unsigned int a, unsigned int s, int k) const = 0;
    virtual void setCellDeviation(unsigned int p, unsigned int a, unsigned int s, double x, int k) = 0;
    virtual void addCellDeviation(unsigned int p, unsigned int a, unsigned int s, double x) = 0;
    virtual double getCellDeviation(unsigned int p, unsigned int a, unsigned int s, int k) const = 0;
    virtual void setCellCount(unsigned int p, unsigned int a, unsigned int s, double x, int k) = 0;
    virtual void addCellCount(unsigned int p, unsigned int a, unsigned int s, double x) = 0;
    virtual double getCellCount(unsigned int p, unsigned int a, unsigned int s, int k) const = 0;
    virtual bool isStoreEmpty() const = 0;

    unsigned int getGroup() const { return group; }
    unsigned int getObjectCount() const { return objectCount; }
    unsigned int getAttributeCount() const { return attributeCount; }
    unsigned int getSlotCount() const { return slotCount; }
    unsigned int getStoredSlotCount() const { return storedSlotCount; }
    bool isCompact() const { return compact; }

protected:
    GKSQLStatisticalCalculatorValues(const GKSQLStatisticalCalculatorValues&) = default;
    GKSQLStatisticalCalculatorValues& operator=(const GKSQLStatisticalCalculatorValues&) = default;

    bool canWrite(unsigned int p, unsigned int a, unsigned int s) const;
    bool canRead(unsigned int p, unsigned int a, unsigned int s) const;
    /// The slot as stored: always 0 in compact mode.
    unsigned int storedSlot(unsigned int s) const { return compact ? 0 : s; }
    /// Index of a cell in the arrays laid out [position][attribute][stored slot].
    int cellIndex(unsigned int p, unsigned int a, unsigned int s) const;
    int cellCount() const;

    unsigned int group;
    GKSQLStatisticalCalculator* calculator;
    unsigned int objectCount;
    unsigned int attributeCount;
    unsigned int slotCount;
    unsigned int storedSlotCount;
    bool compact;
};
