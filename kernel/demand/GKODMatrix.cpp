#include "kernel/demand/GKODMatrix.h"

#include "kernel/commands/demand/GKODMatrixDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKDemandStreamError.h"
#include "kernel/demand/GKODMatrixValues.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QCoreApplication>

VRX_DECLARE_TYPE(GKODMatrix)

GKColumn* GKODMatrix::originalTSAtt = nullptr;
GKColumn* GKODMatrix::timeIntervalAtt = nullptr;

namespace {

const char* const context = "GKODMatrix";

/// An all-zero storage of n cells a side, in full form.
std::unique_ptr<GKODMatrixValues> zeroValues(unsigned int n)
{
    auto values = std::make_unique<GKODMatrixValues>(n);
    if (n > 0)
        values->setTrips(0, 0, 0.0);
    return values;
}

bool failTrips(GKDataStream& stream, const GKODMatrix& matrix)
{
    return failDemandRestore(stream,
        QCoreApplication::translate(context, "The trips of the O/D matrix %1 are damaged and cannot be read.")
            .arg(matrix.getExtendedId()));
}

// Rows of versions 1005 to 1007: per origin a count, then per cell a destination and a value.
template <typename Count, typename Value>
bool readCompressedRows(GKDataStream& stream, GKODMatrixValues& values, quint32 n, quint32 cells)
{
    const qint64 cellBytes = qint64(sizeof(Count) + sizeof(Value));
    if (!stream.checkCount(qint64(n) * qint64(sizeof(Count)) + qint64(cells) * cellBytes, 1))
        return false;
    values.prepareCompressInsert(cells);
    quint32 position = 0;
    for (quint32 row = 0; row < n; ++row) {
        Count count = 0;
        stream >> count;
        if (stream.status() != QDataStream::Ok || count < 0 || quint64(position) + quint64(count) > cells)
            return false;
        values.setCompressRowSize(row, int(count));
        for (Count k = 0; k < count; ++k) {
            Count column = 0;
            Value value = 0;
            stream >> column >> value;
            if (stream.status() != QDataStream::Ok || column < 0 || quint32(column) >= n)
                return false;
            values.setCompressValues(position++, int(column), double(value));
        }
    }
    return true;
}

} // namespace

GKODMatrix::GKODMatrix()
    : configuration(nullptr)
    , storeType(eInternal)
    , storeId(eId)
    , enableStore(true)
{
}

GKODMatrix::~GKODMatrix() = default;

GKODMatrix& GKODMatrix::operator=(const GKODMatrix& other)
{
    if (this == &other)
        return *this;
    GKTrafficDemandItem::operator=(other);
    configuration = other.configuration;
    index = other.index;
    routes = other.routes;
    icsp = other.icsp;
    storeType = other.storeType;
    storeId = other.storeId;
    enableStore = other.enableStore;
    location = other.location;
    extraLocationData = other.extraLocationData;
    values.reset(other.values ? other.values->clone() : nullptr);
    return *this;
}

void GKODMatrix::init()
{
    GKTrafficDemandItem::init();
    // The model's own columns: a static pointer may still name the column of a model now gone.
    GKModel* owner = getModel();
    if (!owner)
        return;
    for (const char* name : { "weekdayAtt", "seasonAtt", "weatherAtt", "eventAtt", "methodologyAtt" }) {
        if (GKColumn* column = owner->getColumn(QLatin1String("GKTrafficDemandItem::") + QLatin1String(name)))
            setDataValue(column, QVariant(0));
    }
}

int GKODMatrix::centroidCount() const
{
    return configuration ? configuration->getCentroids().size() : 0;
}

GKODMatrixValues* GKODMatrix::usableValues() const
{
    // A storage read back empty (size 0) from an all-zero matrix is not the configuration's size.
    return values && values->getSize() == (unsigned int)centroidCount() ? values.get() : nullptr;
}

GKODMatrixValues* GKODMatrix::valuesToWrite()
{
    if (!usableValues() && configuration)
        values = zeroValues((unsigned int)centroidCount());
    return usableValues();
}

void GKODMatrix::rebuildIndex()
{
    index.clear();
    if (!configuration)
        return;
    int position = 0;
    for (GKCentroid* centroid : configuration->getCentroids())
        index.insert(centroid, position++);
}

void GKODMatrix::setCentroidConfiguration(GKCentroidConfiguration* value)
{
    if (!value || value == configuration)
        return;
    configuration = value;
    values = zeroValues((unsigned int)centroidCount());
    rebuildIndex();
}

double GKODMatrix::getTrips(GKCentroid* origin, GKCentroid* destination) const
{
    const int i = index.value(origin, -1);
    const int j = index.value(destination, -1);
    if (i < 0 || j < 0 || !values)
        return 0.0;
    return values->getTrips((unsigned int)i, (unsigned int)j);
}

double GKODMatrix::getTrips(unsigned int origin, unsigned int destination) const
{
    return values ? values->getTrips(origin, destination) : 0.0;
}

void GKODMatrix::setTrips(GKCentroid* origin, GKCentroid* destination, double trips)
{
    GKODMatrixValues* storage = valuesToWrite();
    const int i = index.value(origin, -1);
    const int j = index.value(destination, -1);
    if (storage && i >= 0 && j >= 0)
        storage->setTrips((unsigned int)i, (unsigned int)j, trips);
}

double GKODMatrix::getTripsByOrigin(GKCentroid* origin) const
{
    const int i = index.value(origin, -1);
    if (!origin || !origin->isOrigin() || i < 0 || !values)
        return 0.0;
    double sum = 0.0;
    for (int j = 0; j < index.size(); ++j)
        sum += qMax(0.0, values->getTrips((unsigned int)i, (unsigned int)j));
    return sum;
}

double GKODMatrix::getTripsByDestination(GKCentroid* destination) const
{
    const int j = index.value(destination, -1);
    if (!destination || !destination->isDestination() || j < 0 || !values)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < index.size(); ++i)
        sum += qMax(0.0, values->getTrips((unsigned int)i, (unsigned int)j));
    return sum;
}

double GKODMatrix::getTotalTrips() const
{
    if (!values)
        return 0.0;
    const unsigned int n = (unsigned int)index.size();
    if (values->getSize() <= n)
        return values->getPositiveTotal();
    double sum = 0.0;
    for (unsigned int i = 0; i < n; ++i) {
        for (unsigned int j = 0; j < n; ++j)
            sum += qMax(0.0, values->getTrips(i, j));
    }
    return sum;
}

void GKODMatrix::removeTrips()
{
    if (!values)
        return;
    if (!usableValues())
        values.reset();
    else
        values->clear();
}

void GKODMatrix::setTripsFromMatrix(GKODMatrix* other)
{
    if (!configuration || !other || other->configuration == configuration)
        return;
    removeTrips();
    const QVector<GKCentroid*>& centroids = configuration->getCentroids();
    for (GKCentroid* origin : centroids) {
        for (GKCentroid* destination : centroids)
            setTrips(origin, destination, other->getTrips(origin, destination));
    }
    compress();
}

void GKODMatrix::lerp(GKODMatrix* a, GKODMatrix* b, double x)
{
    if (!a || !b || a->configuration != configuration || b->configuration != configuration)
        return;
    GKODMatrixValues* storage = valuesToWrite();
    if (!storage)
        return;
    const unsigned int n = (unsigned int)index.size();
    for (unsigned int i = 0; i < n; ++i) {
        for (unsigned int j = 0; j < n; ++j) {
            const double va = qMax(0.0, a->getTrips(i, j));
            const double vb = qMax(0.0, b->getTrips(i, j));
            storage->setTrips(i, j, (1.0 - x) * va + x * vb);
        }
    }
}

void GKODMatrix::multiply(double x)
{
    GKODMatrixValues* storage = valuesToWrite();
    if (!storage)
        return;
    storage->descompress();
    const unsigned int n = storage->getSize();
    for (unsigned int i = 0; i < n; ++i) {
        for (unsigned int j = 0; j < n; ++j) {
            const double cell = storage->getTrips(i, j);
            if (cell >= 0.0)
                storage->setTrips(i, j, x * cell);
        }
    }
}

void GKODMatrix::compress()
{
    if (values)
        values->compress();
}

void GKODMatrix::descompress()
{
    if (values)
        values->descompress();
}

void GKODMatrix::centroidAdded(GKCentroid* centroid)
{
    if (!centroid || index.contains(centroid))
        return;
    const unsigned int n = (unsigned int)index.size();
    std::unique_ptr<GKODMatrixValues> grown = zeroValues(n + 1);
    if (values && values->getSize() == n) {
        for (unsigned int i = 0; i < n; ++i) {
            for (unsigned int j = 0; j < n; ++j) {
                const double cell = values->getTrips(i, j);
                if (cell != 0.0)
                    grown->setTrips(i, j, cell);
            }
        }
    }
    values = std::move(grown);
    index.insert(centroid, int(n));
}

void GKODMatrix::moveCentroid(GKCentroid* centroid, int position)
{
    const int from = index.value(centroid, -1);
    const int n = index.size();
    if (from < 0 || position < 0 || position >= n || position == from)
        return;
    const auto moved = [from, position](int k) {
        if (k == from)
            return position;
        if (from < position)
            return k > from && k <= position ? k - 1 : k;
        return k >= position && k < from ? k + 1 : k;
    };
    if (values && values->getSize() == (unsigned int)n) {
        std::unique_ptr<GKODMatrixValues> reordered = zeroValues((unsigned int)n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const double cell = values->getTrips((unsigned int)i, (unsigned int)j);
                if (cell != 0.0)
                    reordered->setTrips((unsigned int)moved(i), (unsigned int)moved(j), cell);
            }
        }
        values = std::move(reordered);
    }
    for (int& k : index)
        k = moved(k);
}

void GKODMatrix::centroidRemoved(GKCentroid* centroid)
{
    const int removed = index.value(centroid, -1);
    if (removed >= 0) {
        const unsigned int n = (unsigned int)index.size();
        const unsigned int a = (unsigned int)removed;
        std::unique_ptr<GKODMatrixValues> shrunk = zeroValues(n - 1);
        if (values && values->getSize() == n) {
            for (unsigned int i = 0; i < n; ++i) {
                for (unsigned int k = 0; k < n; ++k) {
                    const double cell = values->getTrips(i, k);
                    if (i != a && k != a && cell != 0.0)
                        shrunk->setTrips(i > a ? i - 1 : i, k > a ? k - 1 : k, cell);
                }
            }
        }
        values = std::move(shrunk);
        index.remove(centroid);
        for (int& position : index) {
            if (position > removed)
                --position;
        }
    }
    for (auto route = routes.begin(); route != routes.end();) {
        const bool touches = route.key()->getOriginCentroid() == centroid
            || route.key()->getDestinationCentroid() == centroid;
        route = touches ? routes.erase(route) : std::next(route);
    }
    icsp.remove(centroid);
    for (auto origin = icsp.begin(); origin != icsp.end();) {
        origin->remove(centroid);
        origin = origin->isEmpty() ? icsp.erase(origin) : std::next(origin);
    }
}

void GKODMatrix::setRoutePercentage(const GKODRoute* route, float value)
{
    if (value != 0.0f)
        routes.insert(route, value);
    else
        removeRoute(route);
}

float GKODMatrix::getICSPPercentage(const GKCentroid* origin, const GKCentroid* destination) const
{
    return icsp.value(origin).value(destination, 0.0f);
}

void GKODMatrix::setICSPPercentage(const GKCentroid* origin, const GKCentroid* destination, float value)
{
    if (value != 0.0f)
        icsp[origin].insert(destination, value);
    else
        removeICSP(origin, destination);
}

void GKODMatrix::removeICSP(const GKCentroid* origin, const GKCentroid* destination)
{
    auto found = icsp.find(origin);
    if (found == icsp.end())
        return;
    found->remove(destination);
    if (found->isEmpty())
        icsp.erase(found);
}

GKObject* GKODMatrix::clone() const
{
    auto* copy = dynamic_cast<GKODMatrix*>(GKTrafficDemandItem::clone());
    if (!copy)
        return copy;
    copy->setCentroidConfiguration(configuration);
    copy->index = index;
    copy->values.reset(values ? values->clone() : nullptr);
    copy->routes = routes;
    copy->icsp = icsp;
    copy->storeType = storeType;
    copy->storeId = storeId;
    copy->enableStore = enableStore;
    copy->location = location;
    copy->extraLocationData = extraLocationData;
    return copy;
}

GKObjectDelCmd* GKODMatrix::getDelCmd()
{
    auto* command = new GKODMatrixDelCmd();
    if (!command->init(this)) {
        delete command;
        return nullptr;
    }
    return command;
}

void GKODMatrix::store(GKDataStream& stream)
{
    GKTrafficDemandItem::store(stream);
    GKCentroidConfiguration* stored = configuration;
    if (stream.getMode() == GKDataStream::eCopyPasteMode && !stream.isRestrainStoreObject(configuration))
        stored = nullptr;
    stream.storeReference(stored, GKDataStream::eReferencedObject);
    stream << qint32(storeType) << qint32(storeId) << qint8(enableStore ? 1 : 0) << location
           << extraLocationData;
    if (storeType == eInternal) {
        stream << qint32(index.size());
        if (values)
            values->store(stream);
        else
            GKODMatrixValues(0).store(stream);
    }
    // The database kind keeps its route percentages in the database.
    if (storeType == eODBC) {
        stream << qint32(0);
    } else {
        stream << qint32(routes.size());
        for (auto route = routes.constBegin(); route != routes.constEnd(); ++route) {
            stream.storeReference(const_cast<GKODRoute*>(route.key()), GKDataStream::eReferencedObject);
            stream << route.value();
        }
    }
    stream << qint32(icsp.size());
    for (auto origin = icsp.constBegin(); origin != icsp.constEnd(); ++origin) {
        stream.storeReference(const_cast<GKCentroid*>(origin.key()), GKDataStream::eReferencedObject);
        stream << qint32(origin->size());
        for (auto pair = origin->constBegin(); pair != origin->constEnd(); ++pair) {
            stream.storeReference(const_cast<GKCentroid*>(pair.key()), GKDataStream::eReferencedObject);
            stream << pair.value();
        }
    }
    if (storeType != eInternal)
        storeExternalMatrix();
}

bool GKODMatrix::restoreOldTrips(GKDataStream& stream, unsigned int version)
{
    qint32 n = 0;
    stream >> n;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (n < 0)
        return failTrips(stream, *this);
    const quint32 size = quint32(n);
    if (version <= 1004) {
        if (!stream.checkCount(qint64(size) * qint64(size), 4))
            return false;
        values = zeroValues(size);
        for (quint32 i = 0; i < size; ++i) {
            for (quint32 j = 0; j < size; ++j) {
                float cell = 0;
                stream >> cell;
                values->setTrips(i, j, double(cell));
            }
        }
        return stream.status() == QDataStream::Ok;
    }
    qint32 cells = 0;
    stream >> cells;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (cells < 0)
        return failTrips(stream, *this);
    values = std::make_unique<GKODMatrixValues>(size);
    bool read = false;
    if (version == 1005)
        read = readCompressedRows<qint16, float>(stream, *values, size, quint32(cells));
    else if (version == 1006)
        read = readCompressedRows<qint32, float>(stream, *values, size, quint32(cells));
    else
        read = readCompressedRows<qint32, double>(stream, *values, size, quint32(cells));
    if (read)
        return true;
    values.reset();
    return stream.status() != QDataStream::Ok ? false : failTrips(stream, *this);
}

void GKODMatrix::restorePercentages(GKDataStream& stream)
{
    qint32 count = 0;
    stream >> count;
    // A reference takes at least 4 bytes and a percentage 4.
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 8))
        return;
    for (qint32 k = 0; k < count && stream.status() == QDataStream::Ok; ++k) {
        auto* route = GKReadValidReference<GKODRoute>(stream);
        float percentage = 0;
        stream >> percentage;
        if (route && percentage > 0.0f)
            routes.insert(route, percentage);
    }
    stream >> count;
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 8))
        return;
    for (qint32 k = 0; k < count && stream.status() == QDataStream::Ok; ++k) {
        auto* origin = GKReadValidReference<GKCentroid>(stream);
        qint32 pairs = 0;
        stream >> pairs;
        if (stream.status() != QDataStream::Ok || !stream.checkCount(pairs, 8))
            return;
        for (qint32 p = 0; p < pairs && stream.status() == QDataStream::Ok; ++p) {
            auto* destination = GKReadValidReference<GKCentroid>(stream);
            float percentage = 0;
            stream >> percentage;
            if (origin && destination && percentage > 0.0f)
                icsp[origin].insert(destination, percentage);
        }
    }
}

void GKODMatrix::restore(GKDataStream& stream)
{
    GKTrafficDemandItem::restore(stream);
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKODMatrix"));
    configuration = GKReadValidReference<GKCentroidConfiguration>(stream);
    if (!configuration && stream.getMode() == GKDataStream::eCopyPasteMode) {
        GKObject* place = stream.getPastePlace();
        if (auto* folder = dynamic_cast<GKFolder*>(place))
            place = folder->getAbsoluteRoot();
        configuration = dynamic_cast<GKCentroidConfiguration*>(place);
    }
    // Matrices of the outside pedestrian product pair only with its own configurations.
    if (configuration
        && configuration->isA(QStringLiteral("LegionCentroidConfiguration"))
            != isA(QStringLiteral("LegionODMatrix")))
        configuration = nullptr;
    index.clear();
    routes.clear();
    icsp.clear();
    values.reset();
    if (version > 1003) {
        qint32 type = 0;
        qint32 id = 0;
        stream >> type >> id;
        storeType = type >= eInternal && type <= eOracle ? GKODMatrixStoreType(type) : eInternal;
        storeId = id >= eId && id <= eExternalId ? GKODMatrixStoreId(id) : eId;
    }
    if (version > 1000) {
        qint8 enabled = 0;
        stream >> enabled >> location;
        enableStore = enabled > 0;
    }
    if (version > 1001)
        stream >> extraLocationData;
    if (version < 1004)
        setLocationDataFromOldFile();
    if (stream.status() != QDataStream::Ok)
        return;
    if (storeType == eInternal) {
        bool read = false;
        if (version >= 1008) {
            qint32 unused = 0;
            stream >> unused;
            values = std::make_unique<GKODMatrixValues>(0);
            read = values->restore(stream);
        } else {
            read = restoreOldTrips(stream, version);
        }
        if (!read) {
            values.reset();
            return;
        }
    }
    if (!configuration)
        stream.invalidateRestoredObject(this);
    if (version < 1003) {
        QString ignored;
        stream >> ignored;
    }
    restorePercentages(stream);
}

bool GKODMatrix::checkForValidity(GKDataStream& stream)
{
    const bool valid = GKTrafficDemandItem::checkForValidity(stream);
    if (!valid || !configuration || stream.isAnInvalidRestoredObject(configuration->getId()))
        return false;
    return valid;
}

void GKODMatrix::postRestore(GKDataStream& stream)
{
    GKTrafficDemandItem::postRestore(stream);
    if (!configuration)
        return;
    rebuildIndex();
    if (storeType != eInternal)
        restoreExternalMatrix();
    compress();
    const GKFolder* matrices = configuration->getODMatrices();
    if (!matrices || !matrices->isInside(this))
        configuration->addODMatrix(this);
}

void GKODMatrix::setLocationDataFromOldFile()
{
    if (location.isEmpty()) {
        storeType = eInternal;
        storeId = eId;
        return;
    }
    const int blank = location.indexOf(QLatin1Char(' '));
    const QString idWord = blank < 0 ? location : location.left(blank);
    if (idWord == QLatin1String("NAME"))
        storeId = eName;
    else if (idWord == QLatin1String("EID"))
        storeId = eExternalId;
    else
        storeId = eId;
    const QString rest = blank < 0 ? QString() : location.mid(blank + 1);
    const int scheme = rest.indexOf(QLatin1String("://"));
    const QString kind = scheme < 0 ? rest : rest.left(scheme);
    if (kind == QLatin1String("ASCII"))
        storeType = eASCII;
    else if (kind == QLatin1String("ODBC"))
        storeType = eODBC;
    else if (kind == QLatin1String("ORACLE"))
        storeType = eOracle;
    else
        storeType = eInternal;
    if (scheme < 0) {
        location.clear();
        return;
    }
    const QString place = rest.mid(scheme + 3);
    location = place.mid(place.lastIndexOf(QLatin1Char('@')) + 1);
}

void GKODMatrix::restoreExternalMatrix()
{
    valuesToWrite();
    if (storeType != eASCII || !getModel())
        return;
    QString path = location;
    if (!getModel()->checkAndFixPath(path, QCoreApplication::translate(context, "Missing O/D Matrix File")))
        return;
    location = path;
}

void GKODMatrix::storeExternalMatrix()
{
    // The external file or database is the master copy of these trips: nothing is written back.
}

void GKODMatrixInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKODMatrix::originalTSAtt = type->addColumn(QStringLiteral("GKODMatrix::originalTSAtt"),
        QCoreApplication::translate(context, "RID"), GKColumn::UInt, GKColumn::eExternal, false);
    GKODMatrix::timeIntervalAtt = type->addColumn(QStringLiteral("GKODMatrix::timeIntervalAtt"),
        QCoreApplication::translate(context, "TIMEINT"), GKColumn::UInt, GKColumn::eExternal, false);
    for (GKColumn* column : { GKODMatrix::originalTSAtt, GKODMatrix::timeIntervalAtt }) {
        if (column)
            type->addBannedColumn(column);
    }
}

GKObject* GKODMatrixFactory(GKModel*, GKType*)
{
    return new GKODMatrix();
}
