#include "kernel/demand/GKODMatrixValues.h"
#include "kernel/tests/demand/DemandTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <memory>

using namespace DemandTestSupport;

class GKODMatrixValuesTest : public VemoraModelTest
{
protected:
    static QByteArray stored(const GKODMatrixValues& values)
    {
        QByteArray data;
        GKDataStream out(&data, QIODevice::WriteOnly);
        values.store(out);
        return data;
    }

    /// The storage read back from data; the stream's status goes to ok.
    std::unique_ptr<GKODMatrixValues> restored(const QByteArray& data, bool* ok = nullptr)
    {
        auto values = std::make_unique<GKODMatrixValues>(7);
        GKDataStream in(data);
        in.setModel(model);
        const bool read = values->restore(in);
        if (ok)
            *ok = read && in.status() == QDataStream::Ok;
        return values;
    }

    /// Cells of a 3 × 3 table, origin-major: row i holds cells (i, 0..2).
    static void fill(GKODMatrixValues& values, std::initializer_list<double> cells)
    {
        unsigned int k = 0;
        for (double cell : cells) {
            values.setTrips(k / 3, k % 3, cell);
            ++k;
        }
    }
};

TEST_F(GKODMatrixValuesTest, BothFormsReadTheSameCells)
{
    GKODMatrixValues values(3);
    fill(values, { 0, 5, -3, 1.5, 0, 0, 0, 2, 7 });
    GKODMatrixValues full(3);
    fill(full, { 0, 5, -3, 1.5, 0, 0, 0, 2, 7 });
    EXPECT_DOUBLE_EQ(values.getPositiveTotal(), 15.5);
    values.compress();
    EXPECT_TRUE(values.isCompressed());
    EXPECT_EQ(values.getCellCount(), 4u);
    EXPECT_DOUBLE_EQ(values.getPositiveTotal(), 15.5);
    for (unsigned int i = 0; i < 3; ++i) {
        for (unsigned int j = 0; j < 3; ++j) {
            const double expected = full.getTrips(i, j) > 0 ? full.getTrips(i, j) : 0.0;
            EXPECT_DOUBLE_EQ(values.getTrips(i, j), expected) << i << "," << j;
        }
    }
    // Negative cells are dropped by compressing.
    EXPECT_DOUBLE_EQ(full.getTrips(0, 2), -3);
    EXPECT_DOUBLE_EQ(values.getTrips(0, 2), 0);
    EXPECT_DOUBLE_EQ(values.getTrips(3, 0), 0);

    // Writing a cell turns the storage full again and keeps the other cells.
    values.setTrips(1, 1, 4);
    EXPECT_FALSE(values.isCompressed());
    EXPECT_DOUBLE_EQ(values.getTrips(1, 1), 4);
    EXPECT_DOUBLE_EQ(values.getTrips(2, 2), 7);
    EXPECT_DOUBLE_EQ(values.getTrips(1, 0), 1.5);

    std::unique_ptr<GKODMatrixValues> copy(values.clone());
    values.clear();
    EXPECT_EQ(values.getSize(), 3u);
    EXPECT_DOUBLE_EQ(values.getTrips(2, 2), 0);
    EXPECT_DOUBLE_EQ(copy->getTrips(2, 2), 7);
}

TEST_F(GKODMatrixValuesTest, OutOfRangeWritesChangeNothingButTheForm)
{
    GKODMatrixValues values(2);
    values.setTrips(0, 1, 3);
    values.compress();
    values.setTrips(2, 0, 9);
    EXPECT_FALSE(values.isCompressed());
    EXPECT_DOUBLE_EQ(values.getTrips(0, 1), 3);
    EXPECT_DOUBLE_EQ(values.getTrips(1, 0), 0);

    GKODMatrixValues empty(2);
    empty.setTrips(0, 2, 9);
    EXPECT_FALSE(empty.hasValues());
}

TEST_F(GKODMatrixValuesTest, StoredStoragesComeBackInTheirForm)
{
    // Full form: destinations outer, origins inner.
    GKODMatrixValues full(2);
    full.setTrips(0, 0, 1);
    full.setTrips(1, 0, 2);
    full.setTrips(0, 1, 3);
    const QByteArray fullData = stored(full);
    {
        QDataStream raw(fullData);
        quint32 n = 0;
        bool isCompressed = true;
        double first = 0, second = 0, third = 0;
        raw >> n >> isCompressed >> first >> second >> third;
        EXPECT_EQ(n, 2u);
        EXPECT_FALSE(isCompressed);
        EXPECT_DOUBLE_EQ(first, 1);
        EXPECT_DOUBLE_EQ(second, 2);
        EXPECT_DOUBLE_EQ(third, 3);
        EXPECT_EQ(fullData.size(), 4 + 1 + 4 * 8);
    }
    bool ok = false;
    auto readFull = restored(fullData, &ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(readFull->isCompressed());
    EXPECT_DOUBLE_EQ(readFull->getTrips(1, 0), 2);
    EXPECT_DOUBLE_EQ(readFull->getTrips(0, 1), 3);

    full.compress();
    const QByteArray compressedData = stored(full);
    // Header, count, three 12-byte entries, two row sizes.
    EXPECT_EQ(compressedData.size(), 4 + 1 + 4 + 3 * 12 + 2 * 4);
    auto readCompressed = restored(compressedData, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(readCompressed->isCompressed());
    EXPECT_EQ(readCompressed->getSize(), 2u);
    EXPECT_DOUBLE_EQ(readCompressed->getTrips(0, 1), 3);
    EXPECT_DOUBLE_EQ(readCompressed->getTrips(1, 1), 0);
}

TEST_F(GKODMatrixValuesTest, EmptyStoragesWriteOnlyASizeOfZero)
{
    GKODMatrixValues allZero(3);
    fill(allZero, { 0, 0, 0, 0, 0, -1, 0, 0, 0 });
    allZero.compress();
    EXPECT_TRUE(allZero.isCompressed());
    EXPECT_FALSE(allZero.hasValues());
    GKODMatrixValues nothing(4);
    GKODMatrixValues sizeZero(0);
    for (const GKODMatrixValues* values : { &allZero, &nothing, &sizeZero }) {
        const QByteArray data = stored(*values);
        EXPECT_EQ(data, QByteArray(4, '\0'));
        bool ok = false;
        auto read = restored(data, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(read->getSize(), 0u);
        EXPECT_DOUBLE_EQ(read->getTrips(0, 0), 0);
    }
}

TEST_F(GKODMatrixValuesTest, DamagedStoragesAreRefused)
{
    struct Case
    {
        const char* what;
        quint32 n;
        quint32 cells;
        std::vector<qint32> columns;
        std::vector<qint32> rows;
        bool logged; // a structural fault names the matrix size; a short stream is a count fault
    };
    const Case cases[] = {
        { "rows add up to more than the cells", 2, 2, { 0, 1 }, { 2, 1 }, true },
        { "a column of n", 2, 2, { 0, 2 }, { 1, 1 }, true },
        { "a negative column", 2, 1, { -1 }, { 1, 0 }, true },
        { "a negative row size", 2, 1, { 0 }, { -1, 2 }, true },
        { "more cells than bytes", 2, 1000, { 0 }, { 1, 0 }, false },
    };
    for (const Case& c : cases) {
        QByteArray data;
        {
            QDataStream out(&data, QIODevice::WriteOnly);
            out << c.n << true << c.cells;
            for (qint32 column : c.columns)
                out << 1.0 << column;
            for (qint32 row : c.rows)
                out << row;
        }
        const int before = errors(model).size();
        bool ok = true;
        auto read = restored(data, &ok);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_FALSE(read->hasValues()) << c.what;
        EXPECT_EQ(errors(model).size(), before + 1) << c.what;
        if (c.logged)
            EXPECT_TRUE(errors(model).last().contains("O/D matrix")) << c.what;
    }
    // A full table larger than the data is refused before anything is allocated.
    QByteArray huge;
    {
        QDataStream out(&huge, QIODevice::WriteOnly);
        out << quint32(100000) << false << 1.0;
    }
    bool ok = true;
    auto read = restored(huge, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(read->hasValues());

    // A side whose square does not fit 64 bits is refused as well, without the square being taken.
    QByteArray widest;
    {
        QDataStream out(&widest, QIODevice::WriteOnly);
        out << quint32(0xFFFFFFF0u) << false << 1.0;
    }
    ok = true;
    read = restored(widest, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(read->hasValues());
}
