// The vehicle queries of the API: the current vehicle list of a section or junction, the
// records of one vehicle, its parameters, drawing state and vehicle types.

#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIKernelServices.h"
#include "microkernel/api/QKIVehicleList.h"
#include "microkernel/api/QKIVehicleRecords.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

#include <QString>

#include <cstdlib>

namespace {

YXKModel& model()
{
    return *YXKModel::getModel();
}

/// Graphical information: enabled, also in fast-forward, fast-forward mode.
struct GraphicalState
{
    bool enabled = false;
    bool alsoInFastForward = false;
    bool fastForward = false;
};

GraphicalState& graphical()
{
    static GraphicalState state;
    return state;
}

bool listed(const veh* vehicle, bool withIncidents)
{
    return (vehicle->type > 0 && vehicle->idVeh > 0) || (withIncidents && vehicle->type == veh::eObstacle);
}

void appendEntity(QKIVehicleList& list, const enti* entity, bool withIncidents)
{
    for (veh* v = static_cast<veh*>(entity->vehicles.head); v; v = static_cast<veh*>(NextElem(v))) {
        if (listed(v, withIncidents))
            list.append(v);
    }
}

void appendSection(QKIVehicleList& list, const YXKSection* section, bool withIncidents)
{
    for (enti* e = static_cast<enti*>(section->GetEntities().head); e; e = static_cast<enti*>(NextElem(e)))
        appendEntity(list, e, withIncidents);
}

int sectionList(int idSection, bool allSegments, bool withIncidents)
{
    QKIVehicleList& list = QKIVehicleList::current();
    list.start(idSection, QKIVehicleList::eSection, model());
    const YXKSection* section = model().GetSection(idSection);
    if (!section)
        return -4002;
    if (allSegments && section->GetIdGroup() > 0 && section->GetLastInGroup()) {
        for (const YXKSection* part = section->GetLastInGroup(); part; part = part->GetPreviousInGroup())
            appendSection(list, part, withIncidents);
    } else {
        appendSection(list, section, withIncidents);
    }
    return list.failed() ? -4001 : list.count();
}

/// The vehicle at an index call, or the call's error code.
int listed(int id, int index, QKIVehicleList::Kind kind, veh** vehicle)
{
    return QKIVehicleList::current().at(id, kind, index, model(), vehicle);
}

template <typename Record> Record failed(int code)
{
    Record record {};
    record.report = code;
    return record;
}

/// The record of the vehicle at an index call, or a record carrying the call's error code.
template <typename Record, typename Make>
Record recordAt(int id, int index, QKIVehicleList::Kind kind, Make make)
{
    veh* vehicle = nullptr;
    if (const int code = listed(id, index, kind, &vehicle))
        return failed<Record>(code);
    return make(vehicle);
}

/// The record of the vehicle with that identifier, or -4006 with the identifier.
template <typename Record, typename Make> Record recordOf(int idVeh, Make make)
{
    veh* vehicle = QKIGetpVehicle(idVeh);
    if (vehicle)
        return make(vehicle);
    Record record = failed<Record>(-4006);
    record.idVeh = idVeh;
    return record;
}

ComplementaryInfVeh complementary(veh* vehicle)
{
    ComplementaryInfVeh inf {};
    GetComplementaryVehicleInf(vehicle, &inf);
    return inf;
}

GraphicInfVeh graphic(veh* vehicle)
{
    GraphicInfVeh inf {};
    QKIVehGetGraphicalInf(vehicle, &inf);
    return inf;
}

/// The speed limit of a vehicle's place: its lane's, or its turning's in a junction (the
/// vehicle's own desired speed when the turning has none).
double placeLimit(const veh* vehicle)
{
    const enti* entity = vehicle->currentEntity;
    if (!entity)
        return vehicle->freeFlowSpeed;
    if (entity->kind == enti::eJunction) {
        const EntiSuccessorLink* link = static_cast<const EntiSuccessorLink*>(entity->successors.head);
        const double speed = link && link->connection ? link->connection->speed : 0.0;
        return speed > 0.0 ? speed : vehicle->maxDesiredSpeed;
    }
    const YXKSection* section = static_cast<const YXKSection*>(entity->section);
    return section ? section->GetVelMaxCarril(entity->lane) : vehicle->maxDesiredSpeed;
}

enum class SetVariant { eSectionIndex, eJunctionIndex, eIdentifier };

int setStatic(veh* vehicle, const StaticInfVeh& p, SetVariant variant)
{
    YXKModel& m = model();
    const int types = m.vehicleTypeCount;
    int type = p.type;
    if (variant == SetVariant::eSectionIndex) {
        if (type < 1 || type > types)
            return -4008;
    } else {
        if (type > types)
            return -4008;
        if (type <= 0)
            type = vehicle->type;
    }
    vehicle->type = static_cast<std::int16_t>(type);
    ApplyStaticInfVeh(m, vehicle, p);
    const bool inJunction = vehicle->currentEntity && vehicle->currentEntity->kind == enti::eJunction;
    if (variant != SetVariant::eJunctionIndex || inJunction)
        vehicle->freeFlowSpeed
            = std::min(vehicle->maxDesiredSpeed, vehicle->speedAcceptance * placeLimit(vehicle));
    // Changing an O/D vehicle's destination belongs with the assignment's centroids; the other
    // parameters are applied.
    return 0;
}

const vehmodal* vehicleType(int position)
{
    YXKModel& m = model();
    if (position < 1 || position > m.vehicleTypeCount
        || static_cast<size_t>(position) >= m.vehicleTypes.size())
        return nullptr;
    return &m.vehicleTypes[static_cast<size_t>(position)];
}

} // namespace

int QKIVehStateGetNbVehiclesSection(int idSection, bool allSegments)
{
    return sectionList(idSection, allSegments, false);
}

int QKIVehStateGetNbVehiclesSectionWithIncidents(int idSection)
{
    return sectionList(idSection, false, true);
}

int QKIVehStateGetNbVehiclesJunction(int idJunction)
{
    QKIVehicleList& list = QKIVehicleList::current();
    list.start(idJunction, QKIVehicleList::eJunction, model());
    const nodo* junction = model().GetNode(idJunction);
    if (!junction)
        return -4005;
    for (const YXKSection* section : junction->incoming) {
        for (int i = 0; section && i < section->GetNbCnxas(); ++i) {
            const YXKCnxa* connection = section->GetCnxa(i);
            for (enti* e = static_cast<enti*>(connection->entities.head); e;
                 e = static_cast<enti*>(NextElem(e)))
                appendEntity(list, e, false);
        }
    }
    return list.failed() ? -4001 : list.count();
}

InfVeh QKIVehStateGetVehicleInfSection(int idSection, int index)
{
    return recordAt<InfVeh>(
        idSection, index, QKIVehicleList::eSection, [](veh* v) { return MakeInfVeh(model(), v, false); });
}

InfVeh QKIVehStateGetVehicleInfJunction(int idJunction, int index)
{
    return recordAt<InfVeh>(idJunction, index, QKIVehicleList::eJunction, [idJunction](veh* v) {
        InfVeh inf = MakeInfVeh(model(), v, true);
        inf.idJunction = idJunction;
        return inf;
    });
}

StaticInfVeh QKIVehGetVehicleStaticInfSection(int idSection, int index)
{
    return recordAt<StaticInfVeh>(
        idSection, index, QKIVehicleList::eSection, [](veh* v) { return MakeStaticInfVeh(model(), v); });
}

StaticInfVeh QKIVehGetVehicleStaticInfJunction(int idJunction, int index)
{
    return recordAt<StaticInfVeh>(
        idJunction, index, QKIVehicleList::eJunction, [](veh* v) { return MakeStaticInfVeh(model(), v); });
}

int QKIVehSetVehicleStaticInfSection(int idSection, int index, StaticInfVeh parameters)
{
    veh* vehicle = nullptr;
    if (const int code = listed(idSection, index, QKIVehicleList::eSection, &vehicle))
        return code;
    return setStatic(vehicle, parameters, SetVariant::eSectionIndex);
}

int QKIVehSetVehicleStaticInfJunction(int idJunction, int index, StaticInfVeh parameters)
{
    veh* vehicle = nullptr;
    if (const int code = listed(idJunction, index, QKIVehicleList::eJunction, &vehicle))
        return code;
    return setStatic(vehicle, parameters, SetVariant::eJunctionIndex);
}

ComplementaryInfVeh QKIVehStateGetComplementaryVehicleInfSection(int idSection, int index)
{
    return recordAt<ComplementaryInfVeh>(idSection, index, QKIVehicleList::eSection, complementary);
}

ComplementaryInfVeh QKIVehStateGetComplementaryVehicleInfJunction(int idJunction, int index)
{
    return recordAt<ComplementaryInfVeh>(idJunction, index, QKIVehicleList::eJunction, complementary);
}

GraphicInfVeh QKIVehGetVehicleGraphicInfSection(int idSection, int index)
{
    return recordAt<GraphicInfVeh>(idSection, index, QKIVehicleList::eSection, graphic);
}

GraphicInfVeh QKIVehGetVehicleGraphicInfJunction(int idJunction, int index)
{
    return recordAt<GraphicInfVeh>(idJunction, index, QKIVehicleList::eJunction, graphic);
}

int QKIRemoveVehicle(int idSection, int index)
{
    veh* vehicle = nullptr;
    if (listed(idSection, index, QKIVehicleList::eSection, &vehicle))
        return -4004;
    return QKIRemoveVehicleFromSystem(vehicle);
}

int QKIRemoveVehicleJunction(int idJunction, int index)
{
    veh* vehicle = nullptr;
    if (listed(idJunction, index, QKIVehicleList::eJunction, &vehicle))
        return -4004;
    return QKIRemoveVehicleFromSystem(vehicle);
}

int QKIVehSetDrivingBackwards(int idSection, int index, bool backwards)
{
    veh* vehicle = nullptr;
    if (const int code = listed(idSection, index, QKIVehicleList::eSection, &vehicle))
        return code;
    vehicle->drivingBackwards = backwards ? 1 : 0;
    return 0;
}

InfVeh QKIVehGetInf(int idVeh)
{
    return recordOf<InfVeh>(idVeh, [](veh* v) { return MakeInfVeh(model(), v, false); });
}

StaticInfVeh QKIVehGetStaticInf(int idVeh)
{
    return recordOf<StaticInfVeh>(idVeh, [](veh* v) { return MakeStaticInfVeh(model(), v); });
}

int QKIVehSetStaticInf(int idVeh, StaticInfVeh parameters)
{
    veh* vehicle = QKIGetpVehicle(idVeh);
    if (!vehicle)
        return -4006;
    return setStatic(vehicle, parameters, SetVariant::eIdentifier);
}

veh* QKIGetpVehicle(int idVeh)
{
    YXKModel& m = model();
    for (const auto& entry : m.sections) {
        const YXKSection* section = entry.second;
        for (enti* e = static_cast<enti*>(section->GetEntities().head); e;
             e = static_cast<enti*>(NextElem(e))) {
            for (veh* v = static_cast<veh*>(e->vehicles.head); v; v = static_cast<veh*>(NextElem(v))) {
                if (v->idVeh == idVeh && v->type > 0)
                    return v;
            }
        }
        for (int i = 0; i < section->GetNbCnxas(); ++i) {
            const YXKCnxa* connection = section->GetCnxa(i);
            for (enti* e = static_cast<enti*>(connection->entities.head); e;
                 e = static_cast<enti*>(NextElem(e))) {
                for (veh* v = static_cast<veh*>(e->vehicles.head); v; v = static_cast<veh*>(NextElem(v))) {
                    if (v->idVeh == idVeh && v->type > 0)
                        return v;
                }
            }
        }
    }
    return nullptr;
}

int QKIVehTypeGetIdVehTypeVRX(int position)
{
    const vehmodal* type = vehicleType(position);
    return type ? type->id : -1;
}

unsigned short* QKIVehGetVehTypeName(int position)
{
    QString name;
    if (position == 0)
        name = QStringLiteral("all");
    else if (const vehmodal* type = vehicleType(position))
        name = type->name;
    else
        return nullptr;
    unsigned short* text = new unsigned short[static_cast<size_t>(name.size()) + 1];
    for (int i = 0; i < name.size(); ++i)
        text[i] = name.at(i).unicode();
    text[name.size()] = 0;
    return text;
}

int QKIVehGetVehTypePosition(const unsigned short* name)
{
    if (!name)
        return 0;
    const QString wanted = QString::fromUtf16(name);
    for (int position = 1; position <= model().vehicleTypeCount; ++position) {
        const vehmodal* type = vehicleType(position);
        if (type && type->name == wanted)
            return position;
    }
    return 0;
}

int QKIVehGetVehTypeInternalPosition(int idVehTypeVRX)
{
    for (int position = 1; position <= model().vehicleTypeCount; ++position) {
        const vehmodal* type = vehicleType(position);
        if (type && type->id == idVehTypeVRX)
            return position;
    }
    return -4008;
}

double QKIVehGetMinLengthVehType(int position)
{
    const vehmodal* type = vehicleType(position);
    return type ? LengthToUserUnits(model(), type->length.minimum) : 0.0;
}

double QKIVehGetMaxLengthVehType(int position)
{
    const vehmodal* type = vehicleType(position);
    return type ? LengthToUserUnits(model(), type->length.maximum) : 0.0;
}

int QKIVehGetNbPartsVehType(int)
{
    // The vehicle-type table keeps no articulated parts: every type is a single body.
    return 0;
}

double QKIVehGetPartLengthVehType(int, int)
{
    return 0.0;
}

bool GraphicalInfoActive()
{
    const GraphicalState& g = graphical();
    return g.enabled && !(g.fastForward && !g.alsoInFastForward);
}

int QKIVehEnableGraphicalInf(bool alsoInFastForward)
{
    graphical().enabled = true;
    graphical().alsoInFastForward = alsoInFastForward;
    return 0;
}

int QKIVehDisableGraphicalInf()
{
    graphical().enabled = false;
    return 0;
}

bool QKIVehInFastForwardMode(int mode)
{
    graphical().fastForward = mode > 0;
    return graphical().fastForward;
}

void QKIVehGetGraphicalInf(veh* vehicle, GraphicInfVeh* out)
{
    if (!out)
        return;
    *out = GraphicInfVeh {};
    out->idVeh = vehicle ? vehicle->idVeh : 0;
    if (!vehicle || !GraphicalInfoActive()) {
        out->report = -1;
        return;
    }
    out->leftTurnSignal = vehicle->leftTurnSignal != 0;
    out->rightTurnSignal = vehicle->rightTurnSignal != 0;
    out->brakeLight = vehicle->brakeLight != 0;
    out->drivingBackwards = vehicle->drivingBackwards != 0;
}

int QKIGetAllVehiclesInSystem(veh** out, int max)
{
    if (!out || max <= 0)
        return 0;
    int n = 0;
    auto take = [&](const enti* e) {
        for (veh* v = static_cast<veh*>(e->vehicles.head); v && n < max; v = static_cast<veh*>(NextElem(v))) {
            if (v->type > 0)
                out[n++] = v;
        }
    };
    for (const auto& entry : model().sections) {
        const YXKSection* section = entry.second;
        for (enti* e = static_cast<enti*>(section->GetEntities().head); e && n < max;
             e = static_cast<enti*>(NextElem(e)))
            take(e);
        for (int i = 0; i < section->GetNbCnxas() && n < max; ++i) {
            for (enti* e = static_cast<enti*>(section->GetCnxa(i)->entities.head); e && n < max;
                 e = static_cast<enti*>(NextElem(e)))
                take(e);
        }
    }
    if (n < max)
        out[n] = nullptr;
    return n;
}

void QKIExit(int status)
{
    std::exit(status);
}
