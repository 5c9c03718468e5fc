// Path-forest streams and files: the current layout written, every accepted layout read.

#include "pathforest/NSPForest.h"

#include "pathforest/NSPHistoricalRoute.h"
#include "pathforest/NSPPath.h"
#include "pathforest/NSPStreamIO.h"
#include "pathforest/NSPTree.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QMutexLocker>
#include <QtCore/QSet>

#include <memory>
#include <vector>

namespace
{
// Kinds of path in the path statistics table.
enum PathKind : qint32 { TreeKind = 0, HistoricalRouteKind = 1, PlainPathKind = 2 };

// How the connector maps of a stream are laid out.
enum class ConnectorForm { Float, Double, SectionsOnly, Absent };

// Smallest stored sizes, used to check counts against what remains.
constexpr qint64 treeRecordBytes = 12;       // id, statistics count, entry count
constexpr qint64 pathEntryBytes = 4 + 8;     // kind, then a plain path's id and statistics count
constexpr qint64 listBytes = 4;              // an empty list is its count

// No genuine zlib stream unpacks to more than about 1032 times its size.
constexpr qint64 maxInflateRatio = 1032;

template <typename Map, typename WriteValue>
void writeMap(QDataStream& stream, const Map& map, WriteValue writeValue)
{
    // Descending key order, as path-forest files have always had it.
    stream << quint32(map.size());
    for (auto it = map.constEnd(); it != map.constBegin();) {
        --it;
        stream << quint32(it.key());
        writeValue(it.value());
    }
}

template <typename Vector, typename WriteItem>
void writeList(QDataStream& stream, const Vector& list, WriteItem writeItem)
{
    stream << quint32(list.size());
    for (const auto& item : list)
        writeItem(item);
}

// Reads a map of u32 keys; on an error the map is left empty.
template <typename Map, typename ReadValue>
void readMap(QDataStream& stream, Map& map, qint64 minValueBytes, ReadValue readValue)
{
    map.clear();
    quint32 n = 0;
    if (!NSPStreamIO::readCount(stream, 4 + minValueBytes, n))
        return;
    for (quint32 i = 0; i < n && NSPStreamIO::ok(stream); ++i) {
        quint32 key = 0;
        stream >> key;
        typename Map::mapped_type value;
        readValue(value);
        if (NSPStreamIO::ok(stream))
            map.insert(key, value);
    }
    if (!NSPStreamIO::ok(stream))
        map.clear();
}

// Reads a list of a u32 count and items; on an error the list is left empty.
template <typename Vector, typename ReadItem>
void readList(QDataStream& stream, Vector& list, qint64 minItemBytes, ReadItem readItem)
{
    list.clear();
    quint32 n = 0;
    if (!NSPStreamIO::readCount(stream, minItemBytes, n, sizeof(typename Vector::value_type)))
        return;
    list.resize(int(n));
    for (auto& item : list) {
        if (!NSPStreamIO::ok(stream))
            break;
        readItem(item);
    }
    if (!NSPStreamIO::ok(stream))
        list.clear();
}

void readU32(QDataStream& stream, unsigned int& value)
{
    quint32 v = 0;
    stream >> v;
    value = v;
}

void writeConnectorMap(QDataStream& stream, const NSPForest::CentroidConnectorMap& map)
{
    writeMap(stream, map, [&stream](const NSPForest::ConnectorList& list) {
        writeList(stream, list, [&stream](const QPair<unsigned int, float>& pair) {
            stream << quint32(pair.first);
            NSPStreamIO::writeF32(stream, pair.second);
        });
    });
}

void readConnectorMap(QDataStream& stream, NSPForest::CentroidConnectorMap& map, ConnectorForm form)
{
    const qint64 pairBytes = form == ConnectorForm::Double ? 12 : form == ConnectorForm::Float ? 8 : 4;
    readMap(stream, map, listBytes, [&](NSPForest::ConnectorList& list) {
        readList(stream, list, pairBytes, [&](QPair<unsigned int, float>& pair) {
            readU32(stream, pair.first);
            if (form == ConnectorForm::Float)
                pair.second = NSPStreamIO::readF32(stream);
            else if (form == ConnectorForm::Double)
                pair.second = NSPStreamIO::readF64AsFloat(stream);
            else
                pair.second = -1.0f; // old files kept no shares
        });
    });
}

void writePath(QDataStream& stream, const NSPPath* path)
{
    if (dynamic_cast<const NSPTree*>(path))
        stream << qint32(TreeKind);
    else if (dynamic_cast<const NSPHistoricalRoute*>(path))
        stream << qint32(HistoricalRouteKind);
    else
        stream << qint32(PlainPathKind);
    path->store(stream);
}

NSPPath* readPath(QDataStream& stream)
{
    qint32 kind = 0;
    stream >> kind;
    if (!NSPStreamIO::ok(stream))
        return nullptr;
    std::unique_ptr<NSPPath> path;
    if (kind == TreeKind)
        path.reset(new NSPTree());
    else if (kind == HistoricalRouteKind)
        path.reset(new NSPHistoricalRoute());
    else
        path.reset(new NSPPath());
    path->restore(stream);
    return NSPStreamIO::ok(stream) ? path.release() : nullptr;
}

bool restoreFrom(const QByteArray& content, NSPForest& forest)
{
    QDataStream stream(content);
    stream.setByteOrder(QDataStream::BigEndian);
    forest.restore(stream);
    return stream.status() == QDataStream::Ok;
}

// Qt's compressed byte-array form: a u32 big-endian length, then zlib data.
QByteArray uncompressed(const QByteArray& content)
{
    if (content.size() <= 4)
        return QByteArray();
    const uchar* data = reinterpret_cast<const uchar*>(content.constData());
    const qint64 expected = (qint64(data[0]) << 24) | (qint64(data[1]) << 16)
                          | (qint64(data[2]) << 8) | qint64(data[3]);
    // A length that the data cannot reach is a broken prefix: refuse it rather than allocate it.
    if (expected > (content.size() - 4) * maxInflateRatio + 1024)
        return QByteArray();
    return qUncompress(content);
}
} // namespace

void NSPForest::store(QDataStream& stream, bool withPathStats) const
{
    stream << quint32(NSPStreamIO::magic) << qint32(NSPStreamIO::currentLayout) << qint8(type);

    writeMap(stream, sections2Pos, [&stream](unsigned int pos) { stream << quint32(pos); });
    writeList(stream, sections, [&stream](int id) { stream << qint32(id); });
    writeList(stream, connections, [&stream](const QVector<unsigned int>& list) {
        writeList(stream, list, [&stream](unsigned int pos) { stream << quint32(pos); });
    });
    writeList(stream, intervalNames, [&stream](const QString& name) { NSPStreamIO::writeString(stream, name); });
    writeList(stream, vehicleTypes, [&stream](unsigned int id) { stream << quint32(id); });
    writeConnectorMap(stream, destinationCentroidConnectorSectionMap);
    writeConnectorMap(stream, originCentroidConnectorSectionMap);

    stream << quint32(trees.size());
    for (const NSPTree* tree : trees)
        tree->store(stream);

    writeMap(stream, spTreeAssignment, [&stream](const QVector<QVector<QVector<OriginAssignment>>>& connectors) {
        writeList(stream, connectors, [&stream](const QVector<QVector<OriginAssignment>>& intervals) {
            writeList(stream, intervals, [&stream](const QVector<OriginAssignment>& vehicles) {
                writeList(stream, vehicles, [&stream](const OriginAssignment& origins) {
                    writeMap(stream, origins, [&stream](const QVector<QVector<NSPTreeData>>& originConnectors) {
                        writeList(stream, originConnectors, [&stream](const QVector<NSPTreeData>& records) {
                            writeList(stream, records, [&stream](const NSPTreeData& record) { stream << record; });
                        });
                    });
                });
            });
        });
    });

    if (withPathStats) {
        writeMap(stream, pathStats, [&stream](const QVector<QVector<QVector<NSPPath*>>>& connectors) {
            writeList(stream, connectors, [&stream](const QVector<QVector<NSPPath*>>& vehicles) {
                writeList(stream, vehicles, [&stream](const QVector<NSPPath*>& paths) {
                    writeList(stream, paths, [&stream](const NSPPath* path) { writePath(stream, path); });
                });
            });
        });
    } else {
        stream << quint32(0);
    }

    stream << qint32(warmupIntervals);
}

void NSPForest::restore(QDataStream& stream)
{
    quint32 word = 0;
    stream >> word;
    if (!NSPStreamIO::ok(stream))
        return;

    ConnectorForm connectorForm = ConnectorForm::Float;
    if (word == NSPStreamIO::magic) {
        qint32 layout = 0;
        stream >> layout;
        if (!NSPStreamIO::ok(stream))
            return;
        stream.setVersion(layout);
        connectorForm = layout == 1002 ? ConnectorForm::Float
                      : layout == 1001 ? ConnectorForm::Double
                      : layout == 1000 ? ConnectorForm::SectionsOnly
                                       : ConnectorForm::Absent;
    } else if (word == 1) {
        // The earliest files had no layout word; their records are in the old forms.
        stream.setVersion(1000);
    } else {
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }

    quint8 typeByte = 0;
    stream >> typeByte;
    type = ForestType(typeByte);

    readMap(stream, sections2Pos, 4, [&stream](unsigned int& pos) { readU32(stream, pos); });
    readList(stream, sections, 4, [&stream](int& id) {
        qint32 v = 0;
        stream >> v;
        id = v;
    });
    readList(stream, connections, listBytes, [&stream](QVector<unsigned int>& list) {
        readList(stream, list, 4, [&stream](unsigned int& pos) { readU32(stream, pos); });
    });
    QVector<QString> names;
    readList(stream, names, 4, [&stream](QString& name) { name = NSPStreamIO::readString(stream); });
    intervalNames = names.toList();
    readList(stream, vehicleTypes, 4, [&stream](unsigned int& id) { readU32(stream, id); });
    if (connectorForm != ConnectorForm::Absent) {
        readConnectorMap(stream, destinationCentroidConnectorSectionMap, connectorForm);
        readConnectorMap(stream, originCentroidConnectorSectionMap, connectorForm);
    }
    if (!NSPStreamIO::ok(stream))
        return;

    quint32 treeCount = 0;
    if (!NSPStreamIO::readCount(stream, treeRecordBytes, treeCount))
        return;
    unsigned int largestId = 0;
    for (quint32 i = 0; i < treeCount; ++i) {
        std::unique_ptr<NSPTree> tree(new NSPTree());
        tree->restore(stream);
        if (!NSPStreamIO::ok(stream))
            return;
        const unsigned int id = tree->getId();
        largestId = qMax(largestId, id);
        // A damaged file may repeat an id: the later tree replaces the earlier one.
        delete trees.value(id, nullptr);
        trees.insert(id, tree.release());
    }
    nextTreeId = largestId + 1;

    {
        QMutexLocker lock(&mutex);
        currentResotringForest = this;
        const qint64 recordBytes = NSPStreamIO::oldForms(stream) ? 40 : 24;
        readMap(stream, spTreeAssignment, listBytes, [&](QVector<QVector<QVector<OriginAssignment>>>& connectors) {
            readList(stream, connectors, listBytes, [&](QVector<QVector<OriginAssignment>>& intervals) {
                readList(stream, intervals, listBytes, [&](QVector<OriginAssignment>& vehicles) {
                    readList(stream, vehicles, listBytes, [&](OriginAssignment& origins) {
                        readMap(stream, origins, listBytes, [&](QVector<QVector<NSPTreeData>>& originConnectors) {
                            readList(stream, originConnectors, listBytes, [&](QVector<NSPTreeData>& records) {
                                readList(stream, records, recordBytes, [&](NSPTreeData& record) { stream >> record; });
                            });
                        });
                    });
                });
            });
        });
        currentResotringForest = nullptr;
    }
    if (!NSPStreamIO::ok(stream))
        return;

    // Until the whole table has read, the paths belong here, so that an error loses none.
    std::vector<std::unique_ptr<NSPPath>> readPaths;
    PathStats readStats;
    readMap(stream, readStats, listBytes, [&](QVector<QVector<QVector<NSPPath*>>>& connectors) {
        readList(stream, connectors, listBytes, [&](QVector<QVector<NSPPath*>>& vehicles) {
            readList(stream, vehicles, listBytes, [&](QVector<NSPPath*>& paths) {
                quint32 n = 0;
                if (!NSPStreamIO::readCount(stream, pathEntryBytes, n, sizeof(NSPPath*)))
                    return;
                paths.reserve(int(n));
                for (quint32 i = 0; i < n; ++i) {
                    NSPPath* path = readPath(stream);
                    if (!path)
                        return;
                    readPaths.emplace_back(path);
                    paths.append(path);
                }
            });
        });
    });
    if (!NSPStreamIO::ok(stream))
        return;
    // A damaged file may repeat a destination: the later entry replaces the earlier, whose paths go.
    QSet<const NSPPath*> kept;
    for (const auto& connectors : readStats)
        for (const auto& vehicles : connectors)
            for (const auto& paths : vehicles)
                for (const NSPPath* path : paths)
                    kept.insert(path);
    for (auto& path : readPaths) {
        if (kept.contains(path.get()))
            path.release();
    }
    pathStats = readStats;

    qint32 warmup = 0;
    stream >> warmup;
    warmupIntervals = warmup;
}

bool NSPForest::writeFile(const QString& fileName, bool withPathStats) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream stream(&file);
    stream.setByteOrder(QDataStream::BigEndian);
    // Above every version of the stream library; floats stay four bytes.
    stream.setVersion(NSPStreamIO::currentLayout);
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    store(stream, withPathStats);
    // A full disk must not pass for a written forest.
    const bool written = stream.status() == QDataStream::Ok && file.flush()
                      && file.error() == QFileDevice::NoError;
    file.close();
    if (!written)
        qWarning().noquote() << QStringLiteral("Path forest file %1 could not be written: %2")
                                    .arg(fileName, file.errorString());
    return written;
}

NSPForest* NSPForest::readFile(const QString& fileName, QString* errorMessage)
{
    const auto fail = [&](const QString& message) -> NSPForest* {
        qWarning().noquote() << message;
        if (errorMessage)
            *errorMessage = message;
        return nullptr;
    };

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Path forest file %1 cannot be opened: %2")
                        .arg(fileName, file.errorString()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Path forest file %1 cannot be read: %2")
                        .arg(fileName, file.errorString()));
    file.close();

    std::unique_ptr<NSPForest> forest(new NSPForest());
    const bool plainRead = restoreFrom(content, *forest);
    // A forest without tree assignments may be a compressed file.
    if (forest->spTreeAssignment.isEmpty()) {
        const QByteArray unpacked = uncompressed(content);
        if (!unpacked.isEmpty()) {
            std::unique_ptr<NSPForest> unpackedForest(new NSPForest());
            if (restoreFrom(unpacked, *unpackedForest))
                return unpackedForest.release();
        }
    }
    if (!plainRead)
        return fail(QStringLiteral("Path forest file %1 is damaged or is no path forest.").arg(fileName));
    if (errorMessage)
        errorMessage->clear();
    return forest.release();
}
