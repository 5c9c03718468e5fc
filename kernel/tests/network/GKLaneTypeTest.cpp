#include "kernel/network/GKLaneType.h"

#include "kernel/commands/control/GKLaneTypeDelCmd.h"
#include "kernel/commands/control/GKLaneTypeNewCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <memory>

class GKLaneTypeTest : public NetworkModelTest
{
};

TEST_F(GKLaneTypeTest, ReservationDecidesWhoMayUseTheLane)
{
    GKVehicleClass* buses = newClass("buses");
    GKVehicleClass* taxis = newClass("taxis");
    GKVehicle* bus = newVehicle({ buses });
    GKVehicle* car = newVehicle({ taxis });

    GKLaneType* free = newLaneType({ { buses, GKLaneType::eNotReserved } });
    EXPECT_TRUE(free->getTypesForVehicles().empty());
    EXPECT_FALSE(free->isReserved());
    EXPECT_TRUE(free->canUseVehicle(nullptr));
    EXPECT_TRUE(free->canUse(nullptr));

    GKLaneType* busLane = newLaneType({ { buses, GKLaneType::eReservedOptional } });
    EXPECT_TRUE(busLane->isReserved());
    EXPECT_TRUE(busLane->isReserved(bus));
    EXPECT_FALSE(busLane->isReserved(car));
    EXPECT_TRUE(busLane->canUseVehicle(bus));
    EXPECT_FALSE(busLane->canUseVehicle(car));
    EXPECT_FALSE(busLane->canUseVehicle(nullptr));
    EXPECT_TRUE(busLane->canUse(buses));
    EXPECT_FALSE(busLane->canUse(taxis));
    EXPECT_FALSE(busLane->canUse(nullptr));

    // Removing the only reservation frees the lane for everyone.
    busLane->setTypeForVehicle(buses, GKLaneType::eReservedCompulsory);
    EXPECT_EQ(busLane->getTypeForVehicle(buses), GKLaneType::eReservedCompulsory);
    busLane->setTypeForVehicle(buses, GKLaneType::eNotReserved);
    EXPECT_EQ(busLane->getTypeForVehicle(buses), GKLaneType::eNotReserved);
    EXPECT_TRUE(busLane->canUseVehicle(car));
}

TEST_F(GKLaneTypeTest, AVehicleOfSeveralClassesTakesTheTypeOfTheFirstClassById)
{
    GKVehicleClass* first = newClass("first");
    GKVehicleClass* second = newClass("second");
    ASSERT_LT(first->getId(), second->getId());
    GKVehicle* both = newVehicle({ second, first });
    // Entered in the other order: the map still runs by id.
    GKLaneType* lane = newLaneType(
        { { second, GKLaneType::eReservedCompulsory }, { first, GKLaneType::eReservedOptional } });
    EXPECT_EQ(lane->getTypeForVehicle(both), GKLaneType::eReservedOptional);
    EXPECT_EQ(lane->getTypeForVehicle(static_cast<const GKVehicle*>(nullptr)), GKLaneType::eNotReserved);
    EXPECT_EQ(lane->getTypesForVehicles().begin()->first, first);
}

TEST_F(GKLaneTypeTest, NewLaneTypeIsConsideredInTheTwoLanesModel)
{
    GKLaneType* lane = newLaneType({});
    EXPECT_TRUE(lane->getDataValueBool(column("GKLaneType::considerIn2LanesCFModelAtt")));
    EXPECT_EQ(column("GKLaneType::considerIn2LanesCFModelAtt")->getStoreType(), GKColumn::eExternal);
}

TEST_F(GKLaneTypeTest, RecordKeepsClassesInIdOrderAndReadsTheZeroAfterTheEndMark)
{
    GKVehicleClass* a = newClass("a");
    GKVehicleClass* b = newClass("b");
    GKLaneType* one
        = newLaneType({ { b, GKLaneType::eReservedOther }, { a, GKLaneType::eReservedOptional } });
    GKLaneType* other
        = newLaneType({ { a, GKLaneType::eReservedOptional }, { b, GKLaneType::eReservedOther } });
    other->setName(one->getName());
    const QByteArray bytes = write(one);
    // The same content gives the same bytes, whatever the order of the edits.
    EXPECT_EQ(bytes, write(other));

    auto* copy = create<GKLaneType>("GKLaneType");
    GKDataStream in(bytes);
    read(in, copy);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy->getTypeForVehicle(a), GKLaneType::eReservedOptional);
    EXPECT_EQ(copy->getTypeForVehicle(b), GKLaneType::eReservedOther);

    // A class the load found invalid leaves the lane type at the validity check.
    in.invalidateRestoredObject(b);
    EXPECT_TRUE(copy->checkForValidity(in));
    EXPECT_EQ(copy->getTypesForVehicles().size(), 1u);
    EXPECT_EQ(copy->getTypeForVehicle(b), GKLaneType::eNotReserved);
}

TEST_F(GKLaneTypeTest, ReferencesToOtherObjectsAreNotTakenAsClasses)
{
    GKVehicleClass* a = newClass("a");
    GKLaneType* notAClass = newLaneType({});
    QByteArray bytes;
    {
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        prepare(out);
        notAClass->GKObject::store(out);
        out.storeReference(notAClass, GKDataStream::eReferencedObject);
        out << qint32(2);
        out.storeReference(a, GKDataStream::eReferencedObject);
        out << qint32(1);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        out << qint32(0);
    }
    auto* copy = create<GKLaneType>("GKLaneType");
    GKDataStream in(bytes);
    read(in, copy);
    EXPECT_TRUE(in.atEnd());
    ASSERT_EQ(copy->getTypesForVehicles().size(), 1u);
    EXPECT_EQ(copy->getTypeForVehicle(a), GKLaneType::eReservedOptional);

    // A record cut short ends the list without a crash.
    GKDataStream cut(bytes.left(bytes.size() - 6));
    auto* partial = create<GKLaneType>("GKLaneType");
    read(cut, partial);
    EXPECT_NE(cut.status(), QDataStream::Ok);
}

TEST_F(GKLaneTypeTest, CreationAndDeletionCommands)
{
    typedef GKCommand* (*Factory)(GKModel*, GKType*);
    auto factory = reinterpret_cast<Factory>(GKSystem::getSystem().getSymbol("GKLaneTypeNewCmdFactory"));
    ASSERT_NE(factory, nullptr);
    GKCommand* command = factory(model, model->getType("GKLaneType"));
    ASSERT_NE(dynamic_cast<GKLaneTypeNewCmd*>(command), nullptr);
    EXPECT_EQ(command->getName(), QStringLiteral("New Lane Type"));
    model->getCreateRootFolder();
    delete model->getCommander().addCommand(command);
    GKLaneType* created = dynamic_cast<GKLaneTypeNewCmd*>(command)->createdObject();
    ASSERT_NE(created, nullptr);
    GKFolder* folder = model->getRootFolder()->findFolder("GKModel::laneTypes");
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->getContents().contains(created));
    const unsigned int id = created->getId();

    model->getCommander().undoCommand();
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    model->getCommander().doCommand();
    EXPECT_EQ(model->getCatalog().find(id), created);
    EXPECT_TRUE(folder->getContents().contains(created));

    std::unique_ptr<GKObjectDelCmd> deletion(created->getDelCmd());
    EXPECT_NE(dynamic_cast<GKLaneTypeDelCmd*>(deletion.get()), nullptr);
    EXPECT_EQ(deletion->getObject(), created);
}
