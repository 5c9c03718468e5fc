#pragma once
// The trips of one O/D matrix: an n × n table kept full while edited and compressed (positive cells only) at
// rest.

#include "kernel/vrxkernel_export.h"

#include <QtGlobal>

#include <vector>

class GKDataStream;

class VRXKERNEL_EXPORT GKODMatrixValues
{
public:
    explicit GKODMatrixValues(unsigned int n);
    ~GKODMatrixValues();

    unsigned int getSize() const { return size; }
    bool isCompressed() const { return compressed; }
    /// False when nothing is allocated: every cell reads 0.
    bool hasValues() const { return !values.empty(); }
    /// Compressed form: the number of stored cells.
    unsigned int getCellCount() const { return cellCount; }

    /// 0 outside the table or without values.
    double getTrips(unsigned int origin, unsigned int destination) const;
    /// Turns the storage full first; an index of n or more changes nothing else.
    void setTrips(unsigned int origin, unsigned int destination, double trips);
    /// Sum of the positive cells, without a look-up per cell.
    double getPositiveTotal() const;

    void compress();
    void descompress();
    /// Frees everything; the size stays.
    void clear();
    GKODMatrixValues* clone() const;

    /// Starts a compressed storage of cellCount entries, filled with the two setters in row order.
    void prepareCompressInsert(unsigned int cells);
    void setCompressRowSize(unsigned int row, int count);
    void setCompressValues(unsigned int position, int column, double value);

    void store(GKDataStream& stream) const;
    /// False, with the stream marked damaged and the fault logged, for a storage that cannot be read.
    bool restore(GKDataStream& stream);

private:
    GKODMatrixValues(const GKODMatrixValues&) = delete;
    GKODMatrixValues& operator=(const GKODMatrixValues&) = delete;

    bool compressed;
    quint32 size;
    quint32 cellCount;
    std::vector<double> values;
    std::vector<qint32> columns;
    std::vector<qint32> rowSizes;
};
