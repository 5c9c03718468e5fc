#include "kernel/demand/GKVehiclePollutant.h"
#include "kernel/storage/GKDataStream.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
struct Cell
{
    float speed;
    float slope;
    float factor;
};

void expectGrid(const GKVehiclePollutant& pollutant, const std::vector<Cell>& cells)
{
    const QVector<GKVehiclePollutantSlopeEffect> grid = pollutant.getSlopeEffects();
    ASSERT_EQ(grid.size(), int(cells.size()));
    for (int i = 0; i < grid.size(); ++i) {
        EXPECT_EQ(grid[i].getSpeed(), cells[size_t(i)].speed) << i;
        EXPECT_EQ(grid[i].getSlope(), cells[size_t(i)].slope) << i;
        EXPECT_EQ(grid[i].getFactor(), cells[size_t(i)].factor) << i;
    }
}

// Speeds 30 and 60 with slopes 0 and 5.
GKVehiclePollutant squareGrid()
{
    GKVehiclePollutant pollutant;
    pollutant.addSlopeEffectSpeed(30);
    pollutant.addSlopeEffectSlope(5);
    pollutant.addSlopeEffectSpeed(60);
    return pollutant;
}
} // namespace

TEST(GKVehiclePollutantTest, FirstRowOrColumnOfAnEmptyGrid)
{
    GKVehiclePollutant bySpeed;
    bySpeed.addSlopeEffectSpeed(50);
    expectGrid(bySpeed, { { 50, 0, 0 } });
    GKVehiclePollutant bySlope;
    bySlope.addSlopeEffectSlope(5);
    expectGrid(bySlope, { { 60, 5, 0 } });
}

TEST(GKVehiclePollutantTest, NewSlopeAddsAColumnAndTheGridReadsSorted)
{
    GKVehiclePollutant pollutant = squareGrid();
    expectGrid(pollutant, { { 30, 0, 0 }, { 30, 5, 0 }, { 60, 0, 0 }, { 60, 5, 0 } });
    pollutant.addSlopeEffectSlope(-5);
    expectGrid(
        pollutant, { { 30, -5, 0 }, { 30, 0, 0 }, { 30, 5, 0 }, { 60, -5, 0 }, { 60, 0, 0 }, { 60, 5, 0 } });
}

TEST(GKVehiclePollutantTest, RefusedGridChangesLeaveItAsItWas)
{
    const std::vector<Cell> square = { { 30, 0, 0 }, { 30, 5, 0 }, { 60, 0, 0 }, { 60, 5, 0 } };
    GKVehiclePollutant pollutant = squareGrid();
    pollutant.addSlopeEffectSpeed(30);
    pollutant.changeSlopeEffectSpeed(30, 60);
    pollutant.changeSlopeEffectSpeed(30, -1);
    pollutant.changeSlopeEffectSpeed(30, std::numeric_limits<float>::quiet_NaN());
    pollutant.changeSlopeEffectSlope(5, 150);
    pollutant.changeSlopeEffectSlope(5, 0);
    pollutant.setSlopeEffect(45, 0, 9);
    expectGrid(pollutant, square);

    pollutant.setSlopeEffect(60, 5, 1.5f);
    pollutant.changeSlopeEffectSpeed(30, 40);
    pollutant.changeSlopeEffectSlope(5, -100);
    expectGrid(pollutant, { { 40, -100, 0 }, { 40, 0, 0 }, { 60, -100, 1.5f }, { 60, 0, 0 } });
    pollutant.removeSlopeEffectSpeed(40);
    pollutant.removeSlopeEffectSlope(0);
    expectGrid(pollutant, { { 60, -100, 1.5f } });
}

TEST(GKVehiclePollutantTest, RatesKeepOneEntryPerSpeedAndValue)
{
    GKVehiclePollutant pollutant;
    pollutant.addRate(GKVehiclePollutantRate(40, 2.5f));
    pollutant.addRate(GKVehiclePollutantRate(20, 1));
    pollutant.addRate(GKVehiclePollutantRate(40, 2.5f));
    ASSERT_EQ(pollutant.getRates().size(), 2);
    // The repeated rate moved to the end.
    EXPECT_EQ(pollutant.getRate(1).getSpeed(), 40);
    pollutant.addRate(GKVehiclePollutantRate(40, 3));
    EXPECT_EQ(pollutant.getRates().size(), 3);

    EXPECT_EQ(pollutant.getRate(5).getSpeed(), 0);
    EXPECT_EQ(pollutant.getRate(5).getRate(), 0);
    pollutant.setRate(5, GKVehiclePollutantRate(1, 1));
    pollutant.removeRate(7u);
    EXPECT_EQ(pollutant.getRates().size(), 3);
    pollutant.removeRate(GKVehiclePollutantRate(40, 3));
    pollutant.removeRate(0u);
    ASSERT_EQ(pollutant.getRates().size(), 1);
    EXPECT_EQ(pollutant.getRate(0).getRate(), 2.5f);
}

TEST(GKVehiclePollutantTest, StoredFormAndTheGridOfOlderVehicleRecords)
{
    GKVehiclePollutant pollutant = squareGrid();
    pollutant.setName(QStringLiteral("NOx"));
    pollutant.setIER(0.5f);
    pollutant.setAER(1.5f);
    pollutant.setDER(0.25f);
    pollutant.addRate(GKVehiclePollutantRate(50, 2));
    pollutant.setSlopeEffect(60, 5, 1.25f);

    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        out.setVersion(1011);
        pollutant.store(out);
    }
    for (unsigned int version : { 1009u, 1008u }) {
        GKDataStream in(data);
        in.setVersion(1011);
        in.setTypeVersion(QStringLiteral("GKVehicle"), version);
        GKVehiclePollutant read;
        EXPECT_TRUE(read.restore(in));
        EXPECT_EQ(read.getName(), QStringLiteral("NOx"));
        EXPECT_EQ(read.getAER(), 1.5f);
        ASSERT_EQ(read.getRates().size(), 1);
        EXPECT_EQ(read.getRate(0).getRate(), 2.0f);
        if (version == 1009) {
            EXPECT_TRUE(in.atEnd());
            EXPECT_EQ(read.getSlopeEffects().size(), 4);
            EXPECT_EQ(read.getSlopeEffects().last().getFactor(), 1.25f);
        } else {
            EXPECT_TRUE(read.getSlopeEffects().isEmpty());
        }
    }

    // A damaged count fails the read instead of reserving room for it.
    QByteArray damaged;
    {
        GKDataStream out(&damaged, QIODevice::WriteOnly);
        out.setVersion(1011);
        out << QStringLiteral("CO") << 0.0f << 0.0f << 0.0f << qint32(0x7fffffff);
    }
    GKDataStream in(damaged);
    in.setVersion(1011);
    GKVehiclePollutant read;
    EXPECT_FALSE(read.restore(in));
    EXPECT_TRUE(read.getRates().isEmpty());
}
