#pragma once
// Fixture for network-object tests: a fresh model with the kernel's types, and builders of sections, lane
// types, vehicle classes and road types.

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKLaneType.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKVehicle.h"
#include "kernel/scenario/GKVehicleClass.h"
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
};
