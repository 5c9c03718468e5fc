#pragma once
// Object records read one at a time, as a project's object table hands each to its type's reader: a small
// network with a demand for the records to refer to, shared by the record targets and their seeds.
//
// Input layout: byte 0 picks the type from the target's list, byte 1 (low four bits) how many versions
// below the type's current one the record claims; the record follows.

#include "fuzz/FuzzTarget.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODMatrixValues.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKRoute.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/network/GKVMS.h"
#include "kernel/storage/GKDataStream.h"

#include <QHash>
#include <QMap>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace VemoraFuzzRecords {
constexpr std::size_t headerBytes = 2;
// Not a type: the trip storage of a matrix, read on its own.
constexpr const char* tripStorage = "GKODMatrixValues";

inline const char* const networkTypes[] = { "GKSection", "GKNode", "GKTurning", "GKCentroid",
    "GKCenConnection", "GKDetector", "GKVMS", "GKPedestrianCrossing", "GKRoute", "GKProblemNet", "GKRoadType",
    "GKLaneType", "GKMetering", "GKBusStop" };
inline const char* const demandTypes[] = { tripStorage, "GKODMatrix", "GKCentroidConfiguration",
    "GKTrafficDemand", "GKTrafficState", "GKVehicle", "GKVehicleClass", "GKFunctionCost" };

struct Fixture
{
    GKSection* in = nullptr;
    GKSection* out = nullptr;
    GKNode* node = nullptr;
    GKCentroid* origin = nullptr;
    GKCentroid* destination = nullptr;
    GKCenConnection* connection = nullptr;
    GKCentroidConfiguration* configuration = nullptr;
    GKODMatrix* matrix = nullptr;
};

template <typename T> T* make(GKModel* model, const char* typeName)
{
    return dynamic_cast<T*>(GKSystem::newObject(QLatin1String(typeName), model, -1, true));
}

/// Two sections joined at a node, a centroid at each end in a configuration with a matrix of trips, a
/// vehicle, a demand, a detector, a message sign and a route; the same ids in every process.
inline Fixture fill(GKModel* model)
{
    Fixture made;
    GKGeoModel& geo = model->getGeoModel();
    GKLayer* layer = geo.getActiveLayer(true);
    auto section = [&](double x) {
        auto* result = make<GKSection>(model, "GKSection");
        GKPoints shape;
        shape.append(GKPoint(x, 0, 0));
        shape.append(GKPoint(x + 100, 0, 0));
        result->setFromPoints(shape, GKBezierCurve::eSegment);
        result->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), 2);
        geo.add(layer, result);
        return result;
    };
    made.in = section(0);
    made.out = section(110);
    made.node = make<GKNode>(model, "GKNode");
    made.node->setPosition(GKPoint(105, 0, 0));
    geo.add(layer, made.node);
    auto* turning = make<GKTurning>(model, "GKTurning");
    turning->setOriginLanes(0, 1);
    turning->setDestinationLanes(0, 1);
    turning->setConnection(made.in, made.out);
    made.node->addTurning(turning);
    made.in->setDestination(made.node);
    made.out->setOrigin(made.node);

    auto centroid = [&](GKSection* section, GKObjectConnection::GKObjectConnectionType kind) {
        auto* result = make<GKCentroid>(model, "GKCentroid");
        made.connection = make<GKCenConnection>(model, "GKCenConnection");
        made.connection->setConnectionObject(section);
        made.connection->setConnectionType(kind);
        result->addConnection(made.connection);
        geo.add(layer, result);
        return result;
    };
    made.origin = centroid(made.in, GKObjectConnection::eTo);
    made.destination = centroid(made.out, GKObjectConnection::eFrom);
    made.configuration = make<GKCentroidConfiguration>(model, "GKCentroidConfiguration");
    made.configuration->addCentroid(made.origin);
    made.configuration->addCentroid(made.destination);

    // Kinds a build lacks (no factory yet) are left out of the fixture.
    auto* vehicle = make<GKVehicle>(model, "GKVehicle");
    made.matrix = make<GKODMatrix>(model, "GKODMatrix");
    if (made.matrix) {
        made.matrix->setCentroidConfiguration(made.configuration);
        made.configuration->addODMatrix(made.matrix);
        made.matrix->setVehicle(vehicle);
        made.matrix->setTrips(made.origin, made.destination, 42.5);
        made.matrix->compress();
        if (auto* demand = make<GKTrafficDemand>(model, "GKTrafficDemand")) {
            GKScheduleDemandItem entry;
            entry.setTrafficDemandItem(made.matrix);
            entry.setDuration(3600);
            demand->addToSchedule(entry);
        }
    }
    if (auto* detector = make<GKDetector>(model, "GKDetector")) {
        detector->setSection(made.out);
        detector->setLength(5);
        detector->setPosition(40);
    }
    if (auto* sign = make<GKVMS>(model, "GKVMS")) {
        sign->setSection(made.in);
        sign->setPosition(20);
    }
    if (auto* route = make<GKRoute>(model, "GKRoute")) {
        route->add(made.in);
        route->add(made.out);
    }
    return made;
}

/// A new document with the fixture; null when the system cannot make a model.
inline std::unique_ptr<GKModel> newFilledModel(Fixture& fixture)
{
    std::unique_ptr<GKModel> model(vemoraFuzzNewModel());
    if (!model)
        return model;
    model->initNewModel();
    fixture = fill(model.get());
    return model;
}

/// Numbers from 1 in name order: the model's own order changes from process to process, and a record read
/// in another process must find the same numbers.
template <typename T>
void numberByName(const QHash<QString, T*>& byName, QMap<T*, int>& ids, QMap<int, T*>& items)
{
    QMap<QString, T*> ordered;
    for (auto it = byName.constBegin(); it != byName.constEnd(); ++it)
        ordered.insert(it.key(), it.value());
    for (T* item : ordered) {
        ids.insert(item, items.size() + 1);
        items.insert(items.size() + 1, item);
    }
}

/// The stream as a project header sets it up, every type at its current version but the record's type
/// at the version asked for.
inline void prepare(GKDataStream& stream, GKModel* model, GKType* recordType, unsigned int version)
{
    stream.setModel(model);
    stream.setVersion(1011);
    QMap<GKType*, int> typeIds;
    QMap<int, GKType*> idTypes;
    numberByName(model->getTypes(), typeIds, idTypes);
    for (GKType* type : idTypes)
        stream.setTypeVersion(type, type == recordType ? version : type->getVersion());
    QMap<GKColumn*, int> columnIds;
    QMap<int, GKColumn*> idColumns;
    numberByName(model->getColumns(), columnIds, idColumns);
    stream.setTypeIdMap(typeIds);
    stream.setIdTypeMap(idTypes);
    stream.setColumnIdMap(columnIds);
    stream.setIdColumnMap(idColumns);
    stream.setSearchRestoredObjectsInCatalog(true);
}

/// What a user does with a storage once read: totals, look-ups and a save.
inline void useTrips(const GKODMatrixValues& values)
{
    values.getPositiveTotal();
    const unsigned int n = qMin(values.getSize(), 4u);
    for (unsigned int i = 0; i < n; ++i) {
        for (unsigned int j = 0; j < n; ++j)
            values.getTrips(i, j);
    }
    std::unique_ptr<GKODMatrixValues> copy(values.clone());
    QByteArray bytes;
    GKDataStream out(&bytes, QIODevice::WriteOnly);
    copy->store(out);
}

/// The record's read, finished as a project read finishes it, then what a user does with the object:
/// matrices are totalled, expanded and packed; everything read is written again.
inline void finishRecord(GKObject& object, GKDataStream& stream, const Fixture& fixture, GKModel& model)
{
    object.restore(stream);
    if (stream.status() != QDataStream::Ok)
        return;
    object.postRestore(stream);
    if (!object.checkForValidity(stream))
        return;
    if (auto* matrix = dynamic_cast<GKODMatrix*>(&object)) {
        matrix->getTotalTrips();
        matrix->getTrips(fixture.origin, fixture.destination);
        matrix->descompress();
        matrix->compress();
        if (const GKODMatrixValues* values = matrix->getValues())
            useTrips(*values);
    }
    QByteArray bytes;
    GKDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out, &model, nullptr, 0);
    object.store(out);
}

/// Reads one record of a type from the list into a fresh object of a filled model, finishes it as a
/// project read does, uses it and writes it again.
template <std::size_t N>
int readRecord(const char* const (&types)[N], const std::uint8_t* data, std::size_t size)
{
    if (size < headerBytes)
        return 0;
    const char* typeName = types[data[0] % N];
    const unsigned int older = data[1] & 0x0F;
    Fixture fixture;
    const std::unique_ptr<GKModel> model = newFilledModel(fixture);
    if (!model)
        return 0;
    GKDataStream stream(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + headerBytes), int(size - headerBytes)));
    if (QLatin1String(typeName) == QLatin1String(tripStorage)) {
        prepare(stream, model.get(), nullptr, 0);
        GKODMatrixValues values(0);
        if (values.restore(stream))
            useTrips(values);
        return 0;
    }
    GKType* type = model->getType(QLatin1String(typeName));
    if (!type)
        return 0;
    const unsigned int current = type->getVersion();
    prepare(stream, model.get(), type, current > older ? current - older : 0);
    GKObject* object = GKSystem::newObject(type, model.get(), -1, true);
    if (!object)
        return 0;
    // Made outside the catalog, the object is this reader's own.
    std::unique_ptr<GKObject> loose(type->getStoreObjectsOnModel() ? nullptr : object);
    try {
        finishRecord(*object, stream, fixture, *model);
    } catch (int) {
        // A code the project reader turns into a message; the object stays as far as it was read.
    }
    return 0;
}
} // namespace VemoraFuzzRecords
