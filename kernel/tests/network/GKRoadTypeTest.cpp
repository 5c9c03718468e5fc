#include "kernel/network/GKRoadType.h"

#include "kernel/commands/demand/GKRoadTypeDelCmd.h"
#include "kernel/commands/demand/GKRoadTypeNewCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <memory>

class GKRoadTypeTest : public NetworkModelTest
{
protected:
    GKRoadType* newRoad(const QString& name)
    {
        auto* road = create<GKRoadType>("GKRoadType");
        road->setName(name);
        return road;
    }

    bool isDefaultValue(GKRoadType* road) { return road->getDataValueBool(column("GKRoadType::defaultAtt")); }

    /// The record read back into a new road type through a stream of that mode.
    GKRoadType* readBack(const QByteArray& bytes, GKDataStream::GKDataStreamMode mode)
    {
        auto* copy = newRoad(QStringLiteral("copy"));
        GKDataStream in(bytes);
        in.setMode(mode);
        read(in, copy);
        return copy;
    }
};

TEST_F(GKRoadTypeTest, FirstRoadTypeTakesTheInitialValues)
{
    auto* vdf = create<GKFunctionCost>("GKFunctionCost");
    GKRoadType* road = newRoad("first");
    const struct
    {
        const char* name;
        double value;
    } values[] = { { "GKRoadType::speedAtt", 50 }, { "GKRoadType::laneCapacityAtt", 900 },
        { "GKRoadType::yellowBoxSpeedAtt", 14.4 }, { "GKRoadType::jamDensityAtt", 200 },
        { "GKRoadType::lookaheadDistanceAtt", 500 }, { "GKRoadType::laneWidthVarAtt", 3 },
        { "GKRoadType::rightParkingSizeAtt", 4 }, { "GKRoadType::localLookaheadAtt", 2 },
        { "GKRoadType::functionalClass", 1 }, { "GKRoadType::reactionTimeFactorAtt", 1 } };
    for (const auto& v : values)
        EXPECT_DOUBLE_EQ(road->getDataValueDouble(column(v.name)), v.value) << v.name;
    EXPECT_EQ(road->getDataValueObject(column("GKRoadType::vdf-Att")), vdf);
    EXPECT_EQ(column("GKRoadType::rightExtraTypeAtt")->getEnumString(2), QStringLiteral("Hard Shoulder"));
    EXPECT_EQ(column("GKRoadType::drawAtt")->getEnumString(4), QStringLiteral("Traffic lights only"));
    EXPECT_EQ(road->getFunctionalClass(), 1);
    EXPECT_FALSE(isDefaultValue(road));
}

TEST_F(GKRoadTypeTest, LaterRoadTypesCopyTheDefaultWholeDistancesIncluded)
{
    GKRoadType* model1 = newRoad("model");
    model1->setDataValue(column("GKRoadType::speedAtt"), 70.0);
    model1->setDataValue(column("GKRoadType::lookaheadDistanceAtt"), 512.75);
    model1->setDataValue(column("GKRoadType::additionalVolumeAtt"), 12.0);
    model1->setDataValue(column("GKRoadType::leftExtraTypeAtt"), 1);
    model1->setFunctionalClass(4);
    model1->setAsDefault();
    GKRoadType* copy = newRoad("copy");
    EXPECT_DOUBLE_EQ(copy->getDataValueDouble(column("GKRoadType::speedAtt")), 70.0);
    // Copied as a double, not cut to an integer.
    EXPECT_DOUBLE_EQ(copy->getDataValueDouble(column("GKRoadType::lookaheadDistanceAtt")), 512.75);
    EXPECT_EQ(copy->getDataValueInt(column("GKRoadType::leftExtraTypeAtt")), 1);
    EXPECT_DOUBLE_EQ(copy->getDataValueDouble(column("GKRoadType::additionalVolumeAtt")), 0.0);
    EXPECT_EQ(copy->getFunctionalClass(), 1);
    EXPECT_FALSE(isDefaultValue(copy));
    EXPECT_TRUE(model1->isDefault());
}

TEST_F(GKRoadTypeTest, DefaultIsPickedOnDemandAndMovesOnSetAsDefault)
{
    EXPECT_EQ(GKRoadType::getDefault(model, false), nullptr);
    GKRoadType* a = newRoad("a");
    EXPECT_EQ(GKRoadType::getDefault(model, true), nullptr);
    EXPECT_FALSE(a->isDefault());
    EXPECT_EQ(GKRoadType::getDefault(model, false), a);
    EXPECT_TRUE(isDefaultValue(a));
    // A new road type copies the default without taking its place.
    GKRoadType* b = newRoad("b");
    EXPECT_TRUE(a->isDefault());
    EXPECT_FALSE(isDefaultValue(b));
    b->setAsDefault();
    EXPECT_FALSE(a->isDefault());
    EXPECT_FALSE(isDefaultValue(a));
    EXPECT_TRUE(isDefaultValue(b));
    a->unSetAsDefault();
    EXPECT_TRUE(b->isDefault());
    b->unSetAsDefault();
    EXPECT_FALSE(isDefaultValue(b));
    EXPECT_EQ(GKRoadType::getDefault(model, true), nullptr);
}

TEST_F(GKRoadTypeTest, ReadDefaultBecomesTheModelsOnlyOnAPlainLoad)
{
    GKRoadType* road = newRoad("road");
    road->setAsDefault();
    const QByteArray bytes = write(road);
    GKRoadType* pasted = readBack(bytes, GKDataStream::eCopyPasteMode);
    EXPECT_FALSE(isDefaultValue(pasted));
    EXPECT_TRUE(road->isDefault());
    GKRoadType* merged = readBack(bytes, GKDataStream::eMergeMode);
    EXPECT_FALSE(merged->isDefault());
    // Two road types read as default: the last one read wins.
    GKRoadType* first = readBack(bytes, GKDataStream::eProjectMode);
    GKRoadType* second = readBack(bytes, GKDataStream::eProjectMode);
    EXPECT_TRUE(second->isDefault());
    EXPECT_FALSE(isDefaultValue(first));
    EXPECT_FALSE(road->isDefault());
}

TEST_F(GKRoadTypeTest, AfterALoadAForeignFunctionIsDroppedAndTheClassRefreshed)
{
    GKRoadType* road = newRoad("road");
    auto* cost = create<GKFunctionCost>("GKFunctionCost");
    cost->setFunctionType(GKFunctionCost::eCost);
    road->setDataValueObject(column("GKRoadType::vdf-Att"), cost);
    road->GKObject::setDataValue(column("GKRoadType::functionalClass"), 6);
    GKDataStream stream;
    road->postRestore(stream);
    EXPECT_EQ(road->getDataValueObject(column("GKRoadType::vdf-Att")), nullptr);
    EXPECT_EQ(road->getFunctionalClass(), 6);
    road->setDataValue(column("GKRoadType::functionalClass"), 0x105);
    EXPECT_EQ(road->getFunctionalClass(), 5);
}

TEST_F(GKRoadTypeTest, FunctionalClassDecidesFromWhichZoomSectionsAreDrawn)
{
    GKRoadType* road = newRoad("road");
    const struct
    {
        unsigned char functionalClass;
        double zoom;
        bool visible;
    } cases[] = { { 7, 1999.9, true }, { 7, 2000, false }, { 5, 1999, true }, { 4, 19999, true },
        { 4, 20000, false }, { 3, 99999, true }, { 3, 100000, false }, { 2, 999999, true }, { 2, 1e6, false },
        { 1, 1e12, true }, { 0, 1e12, true } };
    for (const auto& c : cases) {
        road->setFunctionalClass(c.functionalClass);
        EXPECT_EQ(road->visible(c.zoom), c.visible) << int(c.functionalClass) << " " << c.zoom;
    }
}

TEST_F(GKRoadTypeTest, DeletionMovesSectionsAndTheDefaultToAReplacement)
{
    model->getCreateRootFolder();
    GKRoadType* only = newRoad("only");
    EXPECT_EQ(only->getDelCmd(), nullptr);
    GKRoadType* other = newRoad("other");
    only->setAsDefault();
    GKSection* section = straightSection(100, 2);
    section->setRoadType(only, false);

    GKObjectDelCmd* deletion = only->getDelCmd();
    ASSERT_NE(dynamic_cast<GKRoadTypeDelCmd*>(deletion), nullptr);
    EXPECT_EQ(dynamic_cast<GKRoadTypeDelCmd*>(deletion)->getReplacement(), other);
    delete model->getCommander().addCommand(deletion);
    EXPECT_EQ(section->getRoadType(), other);
    EXPECT_TRUE(other->isDefault());
    EXPECT_EQ(model->getCatalog().find(only->getId()), nullptr);
    model->getCommander().undoCommand();
    EXPECT_EQ(section->getRoadType(), only);
    EXPECT_TRUE(only->isDefault());
    EXPECT_EQ(model->getCatalog().find(only->getId()), only);
}

TEST_F(GKRoadTypeTest, CreationMakesTheFirstRoadTypeTheDefault)
{
    model->getCreateRootFolder();
    auto command = [this]() {
        typedef GKCommand* (*Factory)(GKModel*, GKType*);
        auto factory = reinterpret_cast<Factory>(GKSystem::getSystem().getSymbol("GKRoadTypeNewCmdFactory"));
        return factory ? dynamic_cast<GKRoadTypeNewCmd*>(factory(model, model->getType("GKRoadType")))
                       : nullptr;
    };
    GKRoadTypeNewCmd* first = command();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), QStringLiteral("New Road Type"));
    delete model->getCommander().addCommand(first);
    GKRoadType* created = first->createdObject();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->isDefault());
    GKRoadTypeNewCmd* second = command();
    delete model->getCommander().addCommand(second);
    EXPECT_FALSE(second->createdObject()->isDefault());
    model->getCommander().undoCommand();
    model->getCommander().undoCommand();
    EXPECT_EQ(GKRoadType::getDefault(model, true), nullptr);
    model->getCommander().doCommand();
    EXPECT_TRUE(created->isDefault());
}

TEST_F(GKRoadTypeTest, ClosingAModelForgetsItsDefault)
{
    GKModel* other = createModel();
    ASSERT_NE(other, nullptr);
    auto* road = dynamic_cast<GKRoadType*>(other->newObject(QStringLiteral("GKRoadType")));
    ASSERT_NE(road, nullptr);
    road->setAsDefault();
    EXPECT_EQ(GKRoadType::getDefault(other, true), road);
    other->destroy();
    EXPECT_EQ(GKRoadType::getDefault(other, true), nullptr);
    delete other;
}
