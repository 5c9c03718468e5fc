#include "pathforest/NSPForest.h"
#include "pathforest/NSPHistoricalRoute.h"
#include "pathforest/NSPTree.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
QByteArray storedBytes(const NSPForest& forest, bool withPathStats)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    stream.setVersion(1002);
    forest.store(stream, withPathStats);
    return bytes;
}

// Builds streams by hand, big-endian, for layouts the writer no longer produces.
class Bytes
{
public:
    Bytes& u32(quint32 v) { return raw(v, 4); }
    Bytes& i32(qint32 v) { return raw(quint32(v), 4); }
    Bytes& i8(qint8 v) { return raw(quint8(v), 1); }
    Bytes& f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        return raw(bits, 4);
    }
    Bytes& f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        return raw(bits, 8);
    }
    Bytes& real(double v, bool old) { return old ? f64(v) : f32(float(v)); }
    QByteArray data;

private:
    Bytes& raw(quint64 v, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            data.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
};

enum class Connectors { Float, Double, SectionsOnly, Absent };

// One small forest: section 17 at position 0 leading to itself, interval "a", vehicle type 1,
// centroid 4 exits and centroid 3 enters by section 17, tree 1 (statistics for origin 3),
// one assignment record of tree 1 and one of tree id 0, one path with statistics.
QByteArray handMadeStream(Bytes head, Connectors connectors, bool oldRecords)
{
    Bytes& b = head;
    b.i8(1);                                   // type DynamicIterative
    b.u32(1).u32(17).u32(0);                   // sections2Pos
    b.u32(1).i32(17);                          // sections
    b.u32(1).u32(1).u32(0);                    // connections
    b.u32(1).u32(2).data.append("\0a", 2);     // interval names: "a"
    b.u32(1).u32(1);                           // vehicle types
    for (int map = 0; map < 2 && connectors != Connectors::Absent; ++map) {
        b.u32(1).u32(map == 0 ? 4 : 3).u32(1).u32(17);
        if (connectors == Connectors::Float)
            b.f32(0.25f);
        else if (connectors == Connectors::Double)
            b.f64(0.25);
    }
    const auto stats = [&b, oldRecords] {
        b.u32(1).u32(3).u32(1).u32(1);         // origin 3, one connector, one interval
        b.u32(6).u32(5).real(2.5, oldRecords).real(6.25, oldRecords).u32(4).real(10.0, oldRecords)
            .real(25.0, oldRecords);
    };
    b.u32(1).i32(1);                           // one tree, id 1
    stats();
    b.u32(1).i8(-1);                           // its heap
    b.u32(1).u32(4).u32(1).u32(1).u32(1);      // destination 4, connector, interval, vehicle
    b.u32(1).u32(3).u32(1).u32(2);             // origin 3, connector 0: two records
    for (quint32 treeId : {1u, 0u}) {
        for (double v : {75.0, 1.5, 2.5, 3.5})
            b.real(v, oldRecords);
        b.u32(17).u32(treeId);
    }
    b.u32(1).u32(4).u32(1).u32(1).u32(1);      // path statistics: one tree for destination 4
    b.i32(0).i32(9);
    stats();
    b.u32(1).i8(-1);
    b.i32(2);                                  // warm-up intervals
    return b.data;
}

Bytes magicHead(qint32 layout)
{
    Bytes b;
    b.u32(0xF3F5CAFD).i32(layout);
    return b;
}

// A forest read from bytes through a stream, with the stream's final status.
std::unique_ptr<NSPForest> restored(const QByteArray& bytes, QDataStream::Status* status = nullptr,
                                    int* version = nullptr)
{
    std::unique_ptr<NSPForest> forest(new NSPForest(NSPForest::Dynamic));
    QDataStream stream(bytes);
    forest->restore(stream);
    if (status)
        *status = stream.status();
    if (version)
        *version = stream.version();
    return forest;
}

class NSPForestFileTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    QString writeBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir dir;
};

// A forest with every table filled, paths of all three kinds included.
std::unique_ptr<NSPForest> fullForest()
{
    std::unique_ptr<NSPForest> forest(new NSPForest(NSPForest::DynamicIterative));
    forest->setNumberSections(3);
    forest->addSection(31, 0);
    forest->addSection(-5, 1);
    forest->addSection(12, 2);
    forest->addConnection(0, 0, 1);
    forest->addConnection(0, 1, 0xFFFFFFFFu);
    forest->addConnection(1, 0, 2);
    for (const QString& name : {QString("08:00"), QString(), QString(""), QString::fromUtf8("Ü 9:00")})
        forest->addIntervalName(name);
    forest->addVehicleType(7);
    forest->addVehicleType(1);
    forest->setWarmupIntervals(1);
    forest->setEntranceConnector(3, 1, 31, 0.5f);
    forest->setEntranceConnector(8, 0, 12, -1.f);
    forest->setExitConnector(9, 0, 12, 1.f);
    forest->addDUECommonPath(1, 4);

    QVector<NSPTree*> trees;
    for (int i = 0; i < 3; ++i) {
        auto* tree = new NSPTree(3);
        tree->setNext(0, 0);
        tree->setNext(1, static_cast<signed char>(i == 2 ? -1 : 0));
        tree->setNext(2, -1);
        if (i == 1) {
            tree->setAsHistorical();
            tree->addOriginStats(3, 2, 3);
            tree->addOriginStatsVeh(3, 1, 2, 5, 6, 7.5f, 8.5f, 9, 10.5f, 11.5f);
        }
        forest->addSPTree(tree);
        trees << tree;
    }
    forest->addSPTreeAssignment(9, 0, 0, 0, 3, 1, trees[0], 60.f, 1.f, 2.f, 3.f, 31, 0);
    forest->addSPTreeAssignment(9, 0, 0, 0, 3, 1, trees[2], 40.f, 1.5f, 2.5f, 3.5f, 31, 0);
    forest->addSPTreeAssignment(9, 0, 2, 1, 8, 0, nullptr, 100.f, 0.f, 0.f, 0.f, 12, 0);
    forest->addSPTreeAssignment(2, 1, 0, 0, 3, 0, trees[1], 0.f, 0.f, 0.f, 0.f, 31, 0);

    auto* statsTree = new NSPTree(3);
    statsTree->setNext(0, 0);
    statsTree->addOriginStats(3, 2, 3);
    statsTree->addOriginStatsVeh(3, 0, 1, 1, 2, 3.f, 9.f, 2, 4.f, 16.f);
    auto* route = new NSPHistoricalRoute();
    route->setODRoute(42);
    route->addOriginStats(8, 1, 3);
    forest->addPathStatsTree(9, statsTree, 0, 1);
    forest->addPathStatsTree(9, route, 0, 1);
    // Plain paths last: the smallest entries, right before the end of the stream.
    for (unsigned id : {5u, 6u, 7u}) {
        auto* plain = new NSPPath();
        plain->setId(id);
        forest->addPathStatsTree(2, plain, 2, 0);
    }
    return forest;
}
} // namespace

TEST_F(NSPForestFileTest, EmptyStaticForestBytes)
{
    NSPForest forest(NSPForest::Static);
    ASSERT_TRUE(forest.writeFile(path("empty.vpt"), false));
    QFile file(path("empty.vpt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 53);
    EXPECT_EQ(bytes.toHex(), (QByteArray("f3f5cafd000003ea02") + QByteArray(88, '0')));

    // It reads back completely although its assignment table is empty.
    QString error = "untouched";
    std::unique_ptr<NSPForest> back(NSPForest::readFile(path("empty.vpt"), &error));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(back->getType(), NSPForest::Static);
    EXPECT_EQ(storedBytes(*back, true), bytes);
}

TEST_F(NSPForestFileTest, SectionsAndDescendingMapKeys)
{
    NSPForest forest(NSPForest::Static);
    forest.addSection(17);
    const QByteArray bytes = storedBytes(forest, false);
    EXPECT_EQ(bytes.mid(9, 20).toHex(), QByteArray("0000000100000011000000000000000100000011"));

    NSPForest connectors(NSPForest::Static);
    connectors.setExitConnector(3, 0, 30, 0.5f);
    connectors.setExitConnector(8, 0, 80, 0.5f);
    // After the type byte: five empty tables, then the exit map: count 2, centroid 8 first.
    EXPECT_EQ(storedBytes(connectors, false).mid(9 + 5 * 4, 12).toHex(),
              QByteArray("000000020000000800000001"));
}

TEST_F(NSPForestFileTest, WrittenForestReadsBackToTheSameStreamAndTables)
{
    std::unique_ptr<NSPForest> forest = fullForest();
    ASSERT_TRUE(forest->writeFile(path("full.vpt"), true));
    std::unique_ptr<NSPForest> back(NSPForest::readFile(path("full.vpt")));
    ASSERT_NE(back, nullptr);

    // Byte-exact: the read forest stores exactly what the file holds.
    QFile file(path("full.vpt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(storedBytes(*back, true), file.readAll());
    EXPECT_EQ(storedBytes(*back, true), storedBytes(*forest, true));

    EXPECT_EQ(back->getType(), NSPForest::DynamicIterative);
    EXPECT_EQ(back->getSections2Pos(), forest->getSections2Pos());
    EXPECT_EQ(back->getSectionFromPos(1), -5);
    EXPECT_EQ(back->getSectionPosFromPos(0, 1), -1);
    EXPECT_EQ(back->getIntervalNames(), forest->getIntervalNames());
    EXPECT_TRUE(back->getIntervalNames()[1].isNull());
    EXPECT_FALSE(back->getIntervalNames()[2].isNull());
    EXPECT_EQ(back->getVehicleTypes(), forest->getVehicleTypes());
    EXPECT_EQ(back->getOriginCentroidConnectorSectionMap(), forest->getOriginCentroidConnectorSectionMap());
    EXPECT_EQ(back->getDestinationCentroidConnectorSectionMap(), forest->getDestinationCentroidConnectorSectionMap());
    EXPECT_EQ(back->getWarmupIntervals(), 1);
    EXPECT_EQ(back->getRGap(0), -1.f);

    for (unsigned id = 1; id <= 3; ++id) {
        ASSERT_NE(back->getPath(id), nullptr);
        EXPECT_TRUE(back->getPath(id)->isSimulated()) << id;
        EXPECT_EQ(back->getPath(id)->getHeap(), forest->getPath(id)->getHeap());
    }
    const auto& records = back->getSPTreeAssignment()[9][0][0][0][3][1];
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].tree, back->getPath(1));
    EXPECT_EQ(records[1].tree, back->getPath(3));
    EXPECT_EQ(records[1].travelTime, 2.5f);
    EXPECT_EQ(back->getSPTreeAssignment()[9][0][2][1][8][0][0].tree, nullptr);

    const auto& paths = back->getPathStats()[9][0][1];
    ASSERT_EQ(paths.size(), 2);
    EXPECT_NE(dynamic_cast<NSPTree*>(paths[0]), nullptr);
    ASSERT_NE(dynamic_cast<NSPHistoricalRoute*>(paths[1]), nullptr);
    EXPECT_EQ(static_cast<NSPHistoricalRoute*>(paths[1])->getODRoute(), 42u);
    const NSPPath* plain = back->getPathStats()[2][2][0][0];
    EXPECT_EQ(dynamic_cast<const NSPTree*>(plain), nullptr);
    EXPECT_EQ(dynamic_cast<const NSPHistoricalRoute*>(plain), nullptr);
    EXPECT_EQ(plain->getId(), 5u);
    EXPECT_EQ(back->getPathStats()[2][2][0].size(), 3);

    // The next tree continues after the largest id read.
    auto* next = new NSPTree(3);
    back->addSPTree(next);
    EXPECT_EQ(next->getId(), 4u);

    // Written without path statistics, the table is the empty map.
    ASSERT_TRUE(forest->writeFile(path("lean.vpt"), false));
    std::unique_ptr<NSPForest> lean(NSPForest::readFile(path("lean.vpt")));
    ASSERT_NE(lean, nullptr);
    EXPECT_TRUE(lean->getPathStats().isEmpty());
    EXPECT_EQ(lean->getSPTreeAssignment().size(), 2);
}

TEST_F(NSPForestFileTest, OlderLayoutsRead)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int version;
        float share; // NaN: no connector maps
    };
    Bytes one;
    one.u32(1);
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"1002", handMadeStream(magicHead(1002), Connectors::Float, false), 1002, 0.25f},
        {"1001", handMadeStream(magicHead(1001), Connectors::Double, true), 1001, 0.25f},
        {"1000", handMadeStream(magicHead(1000), Connectors::SectionsOnly, true), 1000, -1.f},
        {"999", handMadeStream(magicHead(999), Connectors::Absent, true), 999, none},
        {"1003", handMadeStream(magicHead(1003), Connectors::Absent, false), 1003, none},
        {"first word 1", handMadeStream(one, Connectors::Float, true), 1000, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDataStream::Status status;
        int version = 0;
        std::unique_ptr<NSPForest> forest = restored(c.bytes, &status, &version);
        EXPECT_EQ(status, QDataStream::Ok);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(forest->getType(), NSPForest::DynamicIterative);
        EXPECT_EQ(forest->getSectionPosition(17), 0);
        EXPECT_EQ(forest->getSectionIdFromId(17, 0), 17);
        EXPECT_EQ(forest->getIntervalNames(), QStringList{"a"});
        EXPECT_EQ(forest->getVehicleTypes(), QVector<unsigned int>{1});
        if (std::isnan(c.share)) {
            EXPECT_TRUE(forest->getOriginCentroidConnectorSectionMap().isEmpty());
            EXPECT_TRUE(forest->getDestinationCentroidConnectorSectionMap().isEmpty());
        } else {
            const NSPForest::ConnectorList expected{{17, c.share}};
            EXPECT_EQ(forest->getDestinationCentroidConnectorSectionMap().value(4), expected);
            EXPECT_EQ(forest->getOriginCentroidConnectorSectionMap().value(3), expected);
        }
        NSPTree* tree = forest->getPath(1);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->getNext(0), -1);
        const NSPTreeStats& s = tree->getStats()[3][0][0];
        EXPECT_EQ(s.vehiclesAssigned, 6u);
        EXPECT_EQ(s.vehiclesEntered, 5u);
        EXPECT_EQ(s.enteredTimeSquareSum, 6.25f);
        EXPECT_EQ(s.exitedTimeSum, 10.f);
        const auto& records = forest->getSPTreeAssignment()[4][0][0][0][3][0];
        ASSERT_EQ(records.size(), 2);
        EXPECT_TRUE(records[0] == NSPTreeData(tree, 75.f, 1.5f, 2.5f, 3.5f, 17));
        EXPECT_EQ(records[1].tree, nullptr);
        ASSERT_EQ(forest->getPathStats()[4][0][0].size(), 1);
        EXPECT_EQ(forest->getPathStats()[4][0][0][0]->getId(), 9u);
        EXPECT_EQ(forest->getWarmupIntervals(), 2);
    }

    // An unknown first word reads nothing.
    Bytes unknown;
    unknown.u32(2).i8(2);
    QDataStream::Status status;
    std::unique_ptr<NSPForest> forest = restored(unknown.data, &status);
    EXPECT_NE(status, QDataStream::Ok);
    EXPECT_EQ(forest->getType(), NSPForest::Dynamic);
}

TEST_F(NSPForestFileTest, TreeIdsReadDecideTheNextIdAndUnknownIdsReadAsNull)
{
    Bytes b = magicHead(1002);
    b.i8(2);
    for (int i = 0; i < 7; ++i)
        b.u32(0); // fields 4 to 10
    b.u32(2);
    for (qint32 id : {7, 3})
        b.i32(id).u32(0).u32(0);
    b.u32(1).u32(4).u32(1).u32(1).u32(1).u32(1).u32(3).u32(1).u32(3);
    for (quint32 id : {3u, 5u, 0u})
        b.f32(1).f32(2).f32(3).f32(4).u32(17).u32(id);
    b.u32(0).i32(0);

    QDataStream::Status status;
    std::unique_ptr<NSPForest> forest = restored(b.data, &status);
    ASSERT_EQ(status, QDataStream::Ok);
    const auto& records = forest->getSPTreeAssignment()[4][0][0][0][3][0];
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].tree, forest->getPath(3));
    EXPECT_NE(records[0].tree, nullptr);
    EXPECT_EQ(records[1].tree, nullptr);
    EXPECT_EQ(records[2].tree, nullptr);
    auto* tree = new NSPTree(0);
    forest->addSPTree(tree);
    EXPECT_EQ(tree->getId(), 8u);
    EXPECT_EQ(NSPForest::currentResotringForest, nullptr);
}

TEST_F(NSPForestFileTest, CompressedFileReadsToTheSameForest)
{
    std::unique_ptr<NSPForest> forest = fullForest();
    const QByteArray plain = storedBytes(*forest, true);
    std::unique_ptr<NSPForest> back(NSPForest::readFile(writeBytes("packed.wqz", qCompress(plain))));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(storedBytes(*back, true), plain);

    // An old layout compressed reads too.
    const QByteArray old = handMadeStream(magicHead(1001), Connectors::Double, true);
    std::unique_ptr<NSPForest> oldBack(NSPForest::readFile(writeBytes("old.wqz", qCompress(old))));
    ASSERT_NE(oldBack, nullptr);
    EXPECT_EQ(oldBack->getDestinationCentroidConnectorSectionMap().value(4).value(0).second, 0.25f);
}

TEST_F(NSPForestFileTest, DamagedFilesFailWithAnError)
{
    const QByteArray good = storedBytes(*fullForest(), true);
    ASSERT_NE(std::unique_ptr<NSPForest>(NSPForest::readFile(writeBytes("good.vpt", good))), nullptr);

    // Every cut of the file fails to read, and so does the same cut compressed.
    for (int length = 0; length < good.size(); ++length) {
        QString error;
        std::unique_ptr<NSPForest> forest(NSPForest::readFile(writeBytes("cut.vpt", good.left(length)), &error));
        EXPECT_EQ(forest, nullptr) << length;
        EXPECT_FALSE(error.isEmpty()) << length;
    }
    {
        QByteArray packed = qCompress(good);
        packed.chop(packed.size() / 3);
        EXPECT_EQ(std::unique_ptr<NSPForest>(NSPForest::readFile(writeBytes("cut.wqz", packed))), nullptr);
    }

    // Huge or wrong counts, each at a table of its own.
    struct Case
    {
        const char* name;
        int offset; // of a u32 in the file
        quint32 value;
    };
    const NSPForest empty(NSPForest::Static);
    const int tables = 9; // offset of the first count after the type byte
    const Case cases[] = {
        {"sections2Pos", tables, 0xFFFFFFFFu},
        {"sections", tables + 4, 0x40000000u},
        {"connections", tables + 8, 0x7FFFFFFFu},
        {"interval names", tables + 12, 0x10000000u},
        {"vehicle types", tables + 16, 0xFFFFFFF0u},
        {"exit connectors", tables + 20, 0xFFFFFFFFu},
        {"entrance connectors", tables + 24, 3u},
        {"trees", tables + 28, 0x0FFFFFFFu},
        {"tree assignments", tables + 32, 0x20000000u},
        {"path statistics", tables + 36, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        QByteArray bytes = storedBytes(empty, false);
        for (int i = 0; i < 4; ++i)
            bytes[c.offset + i] = char((c.value >> (24 - 8 * i)) & 0xFF);
        QString error;
        std::unique_ptr<NSPForest> forest(NSPForest::readFile(writeBytes("count.vpt", bytes), &error));
        EXPECT_EQ(forest, nullptr) << c.name;
        EXPECT_TRUE(error.contains("count.vpt")) << c.name;
    }

    // A huge count deep inside: the heap of the first tree.
    std::unique_ptr<NSPForest> oneTree(new NSPForest(NSPForest::Static));
    oneTree->addSPTree(new NSPTree(2));
    QByteArray heap = storedBytes(*oneTree, false);
    const int heapCount = tables + 32 + 4 + 4; // tree count, id, statistics count
    heap.replace(heapCount, 4, QByteArray::fromHex("7ffffff0"));
    EXPECT_EQ(std::unique_ptr<NSPForest>(NSPForest::readFile(writeBytes("heap.vpt", heap))), nullptr);

    // Not a path forest at all, and a compressed form whose length prefix promises far too much.
    EXPECT_EQ(std::unique_ptr<NSPForest>(NSPForest::readFile(writeBytes("text.vpt", "hello, forest"))), nullptr);
    QByteArray greedy = qCompress(good);
    greedy.replace(0, 4, QByteArray::fromHex("7ff00000"));
    EXPECT_EQ(std::unique_ptr<NSPForest>(NSPForest::readFile(writeBytes("greedy.wqz", greedy))), nullptr);
}

TEST_F(NSPForestFileTest, FilesThatCannotBeOpenedOrWritten)
{
    QString error;
    EXPECT_EQ(NSPForest::readFile(path("missing.vpt"), &error), nullptr);
    EXPECT_TRUE(error.contains("missing.vpt"));

    const NSPForest forest(NSPForest::Static);
    EXPECT_FALSE(forest.writeFile(path("no/such/folder/f.vpt"), false));
    if (QFile::exists("/dev/full")) // a full disk does not pass for a written forest
        EXPECT_FALSE(forest.writeFile("/dev/full", false));
}

TEST_F(NSPForestFileTest, ForestsReadInParallelKeepTheirOwnTrees)
{
    const QString file = path("shared.vpt");
    ASSERT_TRUE(fullForest()->writeFile(file, true));
    std::vector<std::unique_ptr<NSPForest>> forests(6);
    std::vector<std::thread> threads;
    for (auto& forest : forests)
        threads.emplace_back([&forest, &file] {
            for (int i = 0; i < 20; ++i)
                forest.reset(NSPForest::readFile(file));
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto& forest : forests) {
        ASSERT_NE(forest, nullptr);
        const auto& records = forest->getSPTreeAssignment()[9][0][0][0][3][1];
        ASSERT_EQ(records.size(), 2);
        EXPECT_EQ(records[0].tree, forest->getPath(1));
        EXPECT_EQ(records[1].tree, forest->getPath(3));
    }
}
