#pragma once
// Fixture for network-object tests: a fresh model with the kernel's types, and builders of sections, lane
// types, vehicle classes and road types.

#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/network/GKLaneType.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/tests/geometry/GeoObjectTestSupport.h"

#include <initializer_list>

class NetworkModelTest : public GeoObjectTest
{
protected:
    GKColumn* column(const char* name) const { return model->getColumn(QLatin1String(name)); }

    static GKPoints polyline(std::initializer_list<GKPoint> list)
    {
        GKPoints result;
        for (const GKPoint& point : list)
            result.append(point);
        return result;
    }

    /// A section through the points, straight segments between them, with that many full lanes.
    GKSection* newSection(const GKPoints& points, int lanes, float laneWidth = 3.5f)
    {
        auto* section = create<GKSection>("GKSection");
        section->setFromPoints(points, GKBezierCurve::eSegment);
        section->setDataValue(column("GKSection::nblanesAtt"), lanes);
        section->setLaneWidth(laneWidth);
        return section;
    }

    GKSection* straightSection(double length, int lanes, float laneWidth = 3.5f)
    {
        return newSection(polyline({ GKPoint(0, 0, 0), GKPoint(length, 0, 0) }), lanes, laneWidth);
    }

    /// A turning of the node from every lane of one section to every lane of the other, drawn straight.
    GKTurning* join(GKNode* node, GKSection* from, GKSection* to)
    {
        auto* turning = create<GKTurning>("GKTurning");
        turning->setOriginLanes(0, from->getNbLanes() - 1);
        turning->setDestinationLanes(0, to->getNbLanes() - 1);
        turning->setConnection(from, to);
        node->addTurning(turning);
        return turning;
    }

    GKVehicleClass* newClass(const QString& name)
    {
        auto* vehicleClass = create<GKVehicleClass>("GKVehicleClass");
        vehicleClass->setName(name);
        return vehicleClass;
    }

    GKVehicle* newVehicle(std::initializer_list<GKVehicleClass*> classes)
    {
        auto* vehicle = create<GKVehicle>("GKVehicle");
        for (GKVehicleClass* vehicleClass : classes)
            vehicle->addVehicleClass(vehicleClass);
        return vehicle;
    }

    GKLaneType* newLaneType(
        std::initializer_list<std::pair<GKVehicleClass*, GKLaneType::GKLaneTypeType>> entries)
    {
        auto* laneType = create<GKLaneType>("GKLaneType");
        for (const auto& entry : entries)
            laneType->setTypeForVehicle(entry.first, entry.second);
        return laneType;
    }

    /// Runs the type's exported creation command through the commander, checks that it files the new
    /// object in its folder and that undo and redo take it out and put the same object back.
    GKObject* createThroughCommand(const char* typeName, const char* folderKey, const QString& commandName)
    {
        typedef GKCommand* (*Factory)(GKModel*, GKType*);
        auto factory = reinterpret_cast<Factory>(
            GKSystem::getSystem().getSymbol(QLatin1String(typeName) + QStringLiteral("NewCmdFactory")));
        if (!factory) {
            ADD_FAILURE() << typeName << " exports no creation command";
            return nullptr;
        }
        auto* command = dynamic_cast<GKFolderPlacedNewCmd*>(factory(model, model->getType(typeName)));
        if (!command) {
            ADD_FAILURE() << typeName << " makes no folder-placed creation command";
            return nullptr;
        }
        EXPECT_EQ(command->getName(), commandName);
        model->getCreateRootFolder();
        delete model->getCommander().addCommand(command);
        GKObject* created = command->getCreatedObject();
        GKFolder* folder = model->getRootFolder()->findFolder(QLatin1String(folderKey));
        if (!created || !folder) {
            ADD_FAILURE() << typeName << " was not created in " << folderKey;
            return nullptr;
        }
        EXPECT_TRUE(created->isA(QLatin1String(typeName)));
        EXPECT_TRUE(folder->getContents().contains(created));
        const unsigned int id = created->getId();
        model->getCommander().undoCommand();
        EXPECT_EQ(model->getCatalog().find(id), nullptr);
        model->getCommander().doCommand();
        EXPECT_EQ(model->getCatalog().find(id), created);
        EXPECT_TRUE(folder->getContents().contains(created));
        return created;
    }
};
