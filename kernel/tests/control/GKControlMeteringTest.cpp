// Metering control records and control-detector records: defaults, copies and their binary forms.
#include "kernel/control/GKControlMetering.h"
#include "kernel/control/GKControlDetector.h"
#include "kernel/network/GKDetector.h"
#include "kernel/tests/control/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class GKControlMeteringTest : public ControlModelTest
{
protected:
    static void fillGreen(GKControlGreenMetering& green)
    {
        green.setMetering(41);
        green.setControlMeteringType(GKControlMetering::eFixed);
        green.setCycle(60.5f);
        green.setMinGreen(4.25f);
        green.setMaxGreen(30.0f);
        green.setGreen(12.75f);
        green.setOffset(3.0f);
        green.setYellowTime(2.5f);
        green.setRedPercentageInYellowTime(20);
        green.setFlashInGreen(true);
    }

    static void fillAlinea(GKControlFlowAlineaMetering& alinea)
    {
        alinea.setMetering(42);
        alinea.setControlMeteringType(GKControlMetering::eExternal);
        alinea.setMinFlow(200.0f);
        alinea.setMaxFlow(1800.5f);
        alinea.setFlow(900.0f);
        alinea.setKrRegulatorParameter(55.5f);
        alinea.setDesiredDownstreamOccupancy(31.0f);
        alinea.setCalculationInterval(GKTimeDuration(0, 2, 30, 0));
    }

    /// A green record written field by field as a plan of an older layout holds it.
    QByteArray oldGreenRecord(unsigned int planVersion)
    {
        return written(
            [planVersion](GKDataStream& out) {
                out.storeId(41);
                out << qint32(2) << 60.5f << 4.25f << 30.0f << 12.75f << 3.0f;
                if (planVersion > 1001)
                    out << 2.5f;
                if (planVersion > 1009)
                    out << qint32(20) << qint8(1);
            },
            { { "GKControlPlan", planVersion } });
    }
};

TEST_F(GKControlMeteringTest, NewRecordsHoldTheirDefaults)
{
    GKControlMetering plain;
    EXPECT_EQ(plain.getMetering(), 0u);
    EXPECT_EQ(plain.getControlMeteringType(), GKControlMetering::eUnspecified);
    GKControlGreenMetering green;
    EXPECT_EQ(green.getRedPercentageInYellowTime(), 50);
    EXPECT_FALSE(green.getFlashInGreen());
    EXPECT_FLOAT_EQ(green.getYellowTime(), 0.0f);
    GKControlFlowAlineaMetering alinea;
    EXPECT_FLOAT_EQ(alinea.getKrRegulatorParameter(), 70.0f);
    EXPECT_FLOAT_EQ(alinea.getDesiredDownstreamOccupancy(), 26.0f);
    EXPECT_EQ(alinea.getCalculationInterval().toSeconds(), 60);
    EXPECT_EQ(alinea.getDelCmd(), nullptr);
    GKControlDetector detector;
    EXPECT_FALSE(detector.getLocking());
    EXPECT_EQ(detector.getDetector(), nullptr);
}

TEST_F(GKControlMeteringTest, CloneThroughTheBaseKeepsTheKind)
{
    GKControlFlowAlineaMetering alinea;
    fillAlinea(alinea);
    const GKControlMetering& asBase = alinea;
    std::unique_ptr<GKControlMetering> copy(asBase.clone());
    auto* clone = dynamic_cast<GKControlFlowAlineaMetering*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(dynamic_cast<GKControlFlowMetering*>(copy.get()), nullptr);
    EXPECT_EQ(clone->getMetering(), 42u);
    EXPECT_EQ(clone->getControlMeteringType(), GKControlMetering::eExternal);
    EXPECT_FLOAT_EQ(clone->getMaxFlow(), 1800.5f);
    EXPECT_FLOAT_EQ(clone->getKrRegulatorParameter(), 55.5f);
    EXPECT_FLOAT_EQ(clone->getDesiredDownstreamOccupancy(), 31.0f);
    EXPECT_EQ(clone->getCalculationInterval().toSeconds(), 150);

    GKControlMetering plain;
    plain.setMetering(5);
    std::unique_ptr<GKControlMetering> plainCopy(plain.clone());
    EXPECT_EQ(typeid(*plainCopy), typeid(GKControlMetering));
    EXPECT_EQ(plainCopy->getMetering(), 5u);

    GKControlDelayMetering delay;
    std::unique_ptr<GKControlMetering> delayCopy(static_cast<GKControlMetering&>(delay).clone());
    EXPECT_EQ(typeid(*delayCopy), typeid(GKControlDelayMetering));
}

TEST_F(GKControlMeteringTest, EveryKindReadsBackWhatItWrote)
{
    GKControlGreenMetering green;
    fillGreen(green);
    GKControlFlowAlineaMetering alinea;
    fillAlinea(alinea);
    GKControlFlowMetering flow;
    flow.setMetering(43);
    flow.setMinFlow(1.5f);
    flow.setMaxFlow(2.5f);
    flow.setFlow(2.0f);
    GKControlDelayMetering delay;
    delay.setMetering(44);
    delay.setMean(7.25f);
    delay.setDeviation(1.125f);
    GKControlMetering plain;
    plain.setMetering(45);
    plain.setControlMeteringType(GKControlMetering::eUncontrolled);

    struct Case
    {
        GKControlMetering* original;
        std::function<GKControlMetering*()> fresh;
    };
    const Case cases[] = { { &green, [] { return new GKControlGreenMetering(); } },
        { &alinea, [] { return new GKControlFlowAlineaMetering(); } },
        { &flow, [] { return new GKControlFlowMetering(); } },
        { &delay, [] { return new GKControlDelayMetering(); } },
        { &plain, [] { return new GKControlMetering(); } } };
    for (const Case& c : cases) {
        GKControlMetering* original = c.original;
        const QByteArray data = written([original](GKDataStream& out) { original->store(out); });
        // A fresh record of the same kind: every field must come from the stream.
        std::unique_ptr<GKControlMetering> copy(c.fresh());
        GKDataStream in(data);
        prepare(in, model);
        copy->restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(copy->getMetering(), original->getMetering());
        EXPECT_EQ(copy->getControlMeteringType(), original->getControlMeteringType());
        // Written again, the copy gives the same bytes: every field came back.
        EXPECT_EQ(written([&copy](GKDataStream& out) { copy->store(out); }), data);
    }
}

TEST_F(GKControlMeteringTest, GreenRecordFieldsFollowThePlanVersion)
{
    struct Case
    {
        unsigned int version;
        float yellow;
        int percentage;
        bool flash;
    };
    const Case cases[] = { { 1001, 0.0f, 50, false }, { 1002, 2.5f, 50, false }, { 1009, 2.5f, 50, false },
        { 1010, 2.5f, 20, true }, { 1012, 2.5f, 20, true } };
    for (const Case& c : cases) {
        GKControlGreenMetering green;
        const QByteArray data = oldGreenRecord(c.version);
        EXPECT_EQ(
            read(data, [&green](GKDataStream& in) { green.restore(in); }, { { "GKControlPlan", c.version } }),
            QDataStream::Ok);
        EXPECT_EQ(green.getMetering(), 41u) << c.version;
        EXPECT_FLOAT_EQ(green.getCycle(), 60.5f) << c.version;
        EXPECT_FLOAT_EQ(green.getOffset(), 3.0f) << c.version;
        EXPECT_FLOAT_EQ(green.getYellowTime(), c.yellow) << c.version;
        EXPECT_EQ(green.getRedPercentageInYellowTime(), c.percentage) << c.version;
        EXPECT_EQ(green.getFlashInGreen(), c.flash) << c.version;
    }
}

TEST_F(GKControlMeteringTest, MergedMeteringIdTakesTheOpenModelsId)
{
    GKControlMetering plain;
    plain.setMetering(7);
    const QByteArray data = written([&plain](GKDataStream& out) { plain.store(out); });
    GKControlMetering merged;
    unsigned int given = 0;
    read(data, [&merged, &given](GKDataStream& in) {
        in.setMode(GKDataStream::eMergeMode);
        merged.restore(in);
        given = in.getIdForPastedObject(7);
    });
    EXPECT_EQ(merged.getMetering(), given);
    EXPECT_NE(given, 7u);
}

TEST_F(GKControlMeteringTest, ControlDetectorRoundTripAndClone)
{
    auto* device = adopt<GKDetector>("GKDetector");
    GKControlDetector original;
    original.setLocking(true);
    original.setCallDelay(1.5f);
    original.setCallExtension(2.25f);
    original.setDetector(device);
    const QByteArray data = written([&original](GKDataStream& out) { original.store(out); });
    EXPECT_EQ(data.size(), 9);
    GKControlDetector copy;
    read(data, [&copy](GKDataStream& in) { copy.restore(in); });
    EXPECT_TRUE(copy.getLocking());
    EXPECT_FLOAT_EQ(copy.getCallDelay(), 1.5f);
    EXPECT_FLOAT_EQ(copy.getCallExtension(), 2.25f);
    EXPECT_EQ(copy.getDetector(), nullptr);

    std::unique_ptr<GKControlDetector> clone(original.clone());
    EXPECT_EQ(clone->getDetector(), device);
    EXPECT_TRUE(clone->getLocking());
    EXPECT_FLOAT_EQ(clone->getCallExtension(), 2.25f);
}
