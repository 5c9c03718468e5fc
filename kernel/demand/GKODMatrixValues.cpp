#include "kernel/demand/GKODMatrixValues.h"

#include "kernel/demand/GKDemandStreamError.h"
#include "kernel/storage/GKDataStream.h"

#include <QCoreApplication>

GKODMatrixValues::GKODMatrixValues(unsigned int n)
    : compressed(false)
    , size(n)
    , cellCount(0)
{
}

GKODMatrixValues::~GKODMatrixValues() = default;

double GKODMatrixValues::getTrips(unsigned int origin, unsigned int destination) const
{
    if (values.empty() || origin >= size || destination >= size)
        return 0.0;
    if (!compressed)
        return values[origin + std::size_t(destination) * size];
    std::size_t first = 0;
    for (unsigned int row = 0; row < origin; ++row)
        first += std::size_t(rowSizes[row]);
    double found = 0.0;
    const std::size_t end = first + std::size_t(rowSizes[origin]);
    for (std::size_t entry = first; entry < end && entry < cellCount; ++entry) {
        if (columns[entry] == qint32(destination))
            found = values[entry];
    }
    return found;
}

void GKODMatrixValues::setTrips(unsigned int origin, unsigned int destination, double trips)
{
    descompress();
    if (origin >= size || destination >= size)
        return;
    if (values.empty())
        values.assign(std::size_t(size) * size, 0.0);
    values[origin + std::size_t(destination) * size] = trips;
}

double GKODMatrixValues::getPositiveTotal() const
{
    double total = 0.0;
    for (double cell : values) {
        if (cell > 0.0)
            total += cell;
    }
    return total;
}

void GKODMatrixValues::compress()
{
    if (compressed || values.empty())
        return;
    columns.clear();
    rowSizes.clear();
    std::vector<double> compact;
    cellCount = 0;
    for (double cell : values) {
        if (cell > 0.0)
            ++cellCount;
    }
    if (cellCount != 0) {
        compact.reserve(cellCount);
        columns.reserve(cellCount);
        rowSizes.assign(size, 0);
        for (quint32 i = 0; i < size; ++i) {
            for (quint32 j = 0; j < size; ++j) {
                const double cell = values[i + std::size_t(j) * size];
                if (cell > 0.0) {
                    compact.push_back(cell);
                    columns.push_back(qint32(j));
                    ++rowSizes[i];
                }
            }
        }
    }
    values.swap(compact);
    compressed = true;
}

void GKODMatrixValues::descompress()
{
    if (compressed && !values.empty() && size > 0) {
        std::vector<double> full(std::size_t(size) * size, 0.0);
        std::size_t entry = 0;
        for (quint32 i = 0; i < size; ++i) {
            for (qint32 k = 0; k < rowSizes[i] && entry < cellCount; ++k, ++entry)
                full[i + std::size_t(columns[entry]) * size] = values[entry];
        }
        values.swap(full);
    }
    columns.clear();
    rowSizes.clear();
    cellCount = 0;
    compressed = false;
}

void GKODMatrixValues::clear()
{
    values.clear();
    columns.clear();
    rowSizes.clear();
    values.shrink_to_fit();
    columns.shrink_to_fit();
    rowSizes.shrink_to_fit();
    cellCount = 0;
    compressed = false;
}

GKODMatrixValues* GKODMatrixValues::clone() const
{
    auto* copy = new GKODMatrixValues(size);
    copy->compressed = compressed;
    copy->cellCount = cellCount;
    copy->values = values;
    copy->columns = columns;
    copy->rowSizes = rowSizes;
    return copy;
}

void GKODMatrixValues::prepareCompressInsert(unsigned int cells)
{
    clear();
    values.assign(cells, 0.0);
    columns.assign(cells, 0);
    rowSizes.assign(size, 0);
    cellCount = cells;
    compressed = true;
}

void GKODMatrixValues::setCompressRowSize(unsigned int row, int count)
{
    if (compressed && row < rowSizes.size())
        rowSizes[row] = count;
}

void GKODMatrixValues::setCompressValues(unsigned int position, int column, double value)
{
    if (compressed && position < cellCount) {
        columns[position] = column;
        values[position] = value;
    }
}

void GKODMatrixValues::store(GKDataStream& stream) const
{
    if (values.empty()) {
        stream << quint32(0);
        return;
    }
    stream << quint32(size) << compressed;
    if (!compressed) {
        for (double cell : values)
            stream << cell;
        return;
    }
    stream << quint32(cellCount);
    for (quint32 entry = 0; entry < cellCount; ++entry)
        stream << values[entry] << columns[entry];
    for (qint32 count : rowSizes)
        stream << count;
}

bool GKODMatrixValues::restore(GKDataStream& stream)
{
    clear();
    quint32 n = 0;
    stream >> n;
    if (stream.status() != QDataStream::Ok)
        return false;
    size = n;
    if (n == 0)
        return true;
    bool isCompressed = false;
    stream >> isCompressed;
    if (!isCompressed) {
        // A side the data cannot hold is refused before its square is taken, which could overflow.
        if (stream.status() != QDataStream::Ok || !stream.checkCount(n, 8))
            return false;
        const qint64 cells = qint64(n) * qint64(n);
        if (!stream.checkCount(cells, 8))
            return false;
        std::vector<double> full(std::size_t(cells), 0.0);
        for (double& cell : full)
            stream >> cell;
        if (stream.status() != QDataStream::Ok)
            return false;
        values.swap(full);
        return true;
    }
    quint32 cells = 0;
    stream >> cells;
    // Each entry takes 12 bytes and the n row sizes 4 bytes each after them.
    if (stream.status() != QDataStream::Ok || !stream.checkCount(qint64(cells) * 12 + qint64(n) * 4, 1))
        return false;
    std::vector<double> compact(cells, 0.0);
    std::vector<qint32> entryColumns(cells, 0);
    std::vector<qint32> rows(n, 0);
    for (quint32 entry = 0; entry < cells; ++entry)
        stream >> compact[entry] >> entryColumns[entry];
    qint64 stored = 0;
    bool rowsFit = true;
    for (qint32& count : rows) {
        stream >> count;
        rowsFit = rowsFit && count >= 0;
        stored += count;
    }
    if (stream.status() != QDataStream::Ok)
        return false;
    bool columnsFit = true;
    for (qint32 column : entryColumns)
        columnsFit = columnsFit && column >= 0 && quint32(column) < n;
    if (!rowsFit || stored > qint64(cells) || !columnsFit) {
        return failDemandRestore(stream,
            QCoreApplication::translate("GKODMatrixValues",
                "The trips of an O/D matrix are damaged: their rows or destinations do not fit a matrix of "
                "%1 "
                "centroids.")
                .arg(n));
    }
    values.swap(compact);
    columns.swap(entryColumns);
    rowSizes.swap(rows);
    cellCount = cells;
    compressed = true;
    return true;
}
