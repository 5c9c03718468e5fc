#include "kernel/network/GKMetering.h"

#include "kernel/commands/network/GKMeteringDelCmd.h"
#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKDetector.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

#include <algorithm>

VRX_DECLARE_TYPE(GKMetering)

GKColumn* GKMetering::typeAtt = nullptr;
GKColumn* GKMetering::draw3DAtt = nullptr;

namespace {
const char* const typeName = "GKMetering::typeAtt";
const char* const drawName = "GKMetering::draw3DAtt";

void storeDetectors(GKDataStream& stream, const GKMetering::Detectors& detectors)
{
    stream << qint32(detectors.size());
    for (auto it = detectors.constBegin(); it != detectors.constEnd(); ++it) {
        stream << qint32(it.key());
        stream.storeReference(it.value(), GKDataStream::eReferencedObject);
    }
}

// Entries that do not resolve to a detector are dropped.
void restoreDetectors(GKDataStream& stream, GKMetering::Detectors& detectors)
{
    detectors.clear();
    qint32 count = 0;
    stream >> count;
    // An entry is at least an id and a reference.
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 8))
        return;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint32 id = 0;
        stream >> id;
        if (auto* detector = GKReadReference<GKDetector>(stream))
            detectors.insert(id, detector);
    }
}

bool removeFrom(GKMetering::Detectors& detectors, const GKObject* detector)
{
    bool removed = false;
    for (auto it = detectors.begin(); it != detectors.end();) {
        if (it.value() == detector) {
            it = detectors.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

/// Takes a deleted detector out of a metering's lists; undo puts it back under the same ids.
class GKMeteringDelDetectorConnectionCmd : public GKObjectConnectionDelCmd
{
public:
    void doit() override
    {
        GKObjectConnectionDelCmd::doit();
        auto* metering = dynamic_cast<GKMetering*>(getOwner());
        if (!metering)
            return;
        ramp = metering->getRampDetectors();
        downstream = metering->getDownstreamDetectors();
        metering->nonCommandObjectRemoved(getRemoved());
    }
    void undoit() override
    {
        GKObjectConnectionDelCmd::undoit();
        if (auto* metering = dynamic_cast<GKMetering*>(getOwner())) {
            metering->setRampDetectors(ramp);
            metering->setDownstreamDetectors(downstream);
        }
    }

private:
    GKMetering::Detectors ramp;
    GKMetering::Detectors downstream;
};
} // namespace

GKMetering::GKMetering()
    : vehFlow(0)
{
}

GKMetering::~GKMetering()
{
    if (GKModel* owner = getModel()) {
        for (GKDetector* detector : rampDetectors)
            owner->unregisterInterest(detector, this);
        for (GKDetector* detector : downstreamDetectors)
            owner->unregisterInterest(detector, this);
    }
}

void GKMetering::init()
{
    GKSectionObject::init();
    if (GKColumn* column = GKModelColumn(this, typeAtt, typeName))
        setDataValue(column, int(eGreenTime));
    if (GKColumn* column = GKModelColumn(this, draw3DAtt, drawName))
        setDataValue(column, int(eTrafficLight));
}

// ---- detectors ----

void GKMetering::watch(GKDetector* detector)
{
    if (GKModel* owner = getModel(); owner && detector)
        owner->registerInterest(detector, this);
}

void GKMetering::unwatch(GKDetector* detector)
{
    GKModel* owner = getModel();
    if (!owner || !detector)
        return;
    const auto holds = [detector](const Detectors& detectors) {
        return std::find(detectors.begin(), detectors.end(), detector) != detectors.end();
    };
    if (!holds(rampDetectors) && !holds(downstreamDetectors))
        owner->unregisterInterest(detector, this);
}

namespace {
// Replaces one list, moving the metering's interests with it.
template <typename Watch, typename Unwatch>
void replaceDetectors(
    GKMetering::Detectors& target, const GKMetering::Detectors& value, Watch watch, Unwatch unwatch)
{
    const GKMetering::Detectors old = target;
    target = value;
    for (GKDetector* detector : value)
        watch(detector);
    for (GKDetector* detector : old)
        unwatch(detector);
}
} // namespace

void GKMetering::setRampDetectors(const Detectors& value)
{
    replaceDetectors(
        rampDetectors, value, [this](GKDetector* d) { watch(d); }, [this](GKDetector* d) { unwatch(d); });
}

void GKMetering::setDownstreamDetectors(const Detectors& value)
{
    replaceDetectors(
        downstreamDetectors, value, [this](GKDetector* d) { watch(d); },
        [this](GKDetector* d) { unwatch(d); });
}

void GKMetering::addRampDetector(GKDetector* detector)
{
    if (!detector)
        return;
    GKDetector* previous = rampDetectors.value(int(detector->getId()), nullptr);
    rampDetectors.insert(int(detector->getId()), detector);
    watch(detector);
    if (previous != detector)
        unwatch(previous);
}

void GKMetering::addDownstreamDetector(GKDetector* detector)
{
    if (!detector)
        return;
    GKDetector* previous = downstreamDetectors.value(int(detector->getId()), nullptr);
    downstreamDetectors.insert(int(detector->getId()), detector);
    watch(detector);
    if (previous != detector)
        unwatch(previous);
}

void GKMetering::removeRampDetector(GKDetector* detector)
{
    if (!detector)
        return;
    GKDetector* previous = rampDetectors.take(int(detector->getId()));
    unwatch(previous);
}

void GKMetering::removeDownstreamDetector(GKDetector* detector)
{
    if (!detector)
        return;
    GKDetector* previous = downstreamDetectors.take(int(detector->getId()));
    unwatch(previous);
}

void GKMetering::clearRampDetectors()
{
    setRampDetectors(Detectors());
}

void GKMetering::clearDownstreamDetectors()
{
    setDownstreamDetectors(Detectors());
}

void GKMetering::nonCommandObjectRemoved(GKObject* object)
{
    const bool removed = removeFrom(rampDetectors, object) | removeFrom(downstreamDetectors, object);
    if (removed) {
        if (GKModel* owner = getModel())
            owner->unregisterInterest(object, this);
        increaseTick();
    }
    GKSectionObject::nonCommandObjectRemoved(object);
}

GKObjectConnectionDelCmd* GKMetering::getDelConnectionCmd(GKObject* other)
{
    if (dynamic_cast<GKDetector*>(other)) {
        auto* command = new GKMeteringDelDetectorConnectionCmd();
        command->init(this, other);
        return command;
    }
    return GKSectionObject::getDelConnectionCmd(other);
}

// ---- states ----

GKMetering::GKMeteringState GKMetering::getState(int lane) const
{
    return lane >= 0 && lane < states.size() ? states.at(lane) : eState1;
}

void GKMetering::setState(int lane, GKMeteringState state)
{
    if (lane == -1) {
        states.fill(state);
        return;
    }
    if (lane < 0)
        return;
    // Lanes added below the one set read as a lane without entry would.
    while (states.size() <= lane)
        states.append(eState1);
    states[lane] = state;
}

// ---- storage ----

GKObjectDelCmd* GKMetering::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKMeteringDelCmd(), this);
}

void GKMetering::store(GKDataStream& stream)
{
    GKSectionObject::store(stream);
    stream << qint32(0) << quint32(vehFlow);
    storeDetectors(stream, rampDetectors);
    storeDetectors(stream, downstreamDetectors);
}

void GKMetering::restore(GKDataStream& stream)
{
    GKSectionObject::restore(stream);
    qint32 unused = 0;
    quint32 flow = 0;
    stream >> unused >> flow;
    vehFlow = flow;
    rampDetectors.clear();
    downstreamDetectors.clear();
    if (stream.getTypeVersion(QStringLiteral("GKMetering")) < 1001)
        return;
    restoreDetectors(stream, rampDetectors);
    restoreDetectors(stream, downstreamDetectors);
}

void GKMetering::postRestore(GKDataStream& stream)
{
    GKSectionObject::postRestore(stream);
    for (GKDetector* detector : rampDetectors)
        watch(detector);
    for (GKDetector* detector : downstreamDetectors)
        watch(detector);
}

void GKMetering::storeXML(GKTextStream& stream)
{
    GKSectionObject::storeXML(stream);
    stream.storeXML(QStringLiteral("<flowVeh>%1</flowVeh>").arg(vehFlow));
}

void GKMetering::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKSectionObject::restoreXML(stream, node);
    const QDomNode flow = node.namedItem(QStringLiteral("flowVeh"));
    if (!flow.isNull())
        vehFlow = flow.firstChild().nodeValue().toUInt();
}

GKObject* GKMeteringFactory(GKModel*, GKType*)
{
    return new GKMetering();
}

void GKMeteringInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    GKMetering::typeAtt = type->addColumn(
        QLatin1String(typeName), GKMetering::tr("Metering Type"), GKColumn::Enum, GKColumn::eExternal, false);
    GKMetering::typeAtt->setEnumString(0, GKMetering::tr("Green Time"));
    GKMetering::typeAtt->setEnumString(1, GKMetering::tr("Flow"));
    GKMetering::typeAtt->setEnumString(2, GKMetering::tr("Delay"));
    GKMetering::typeAtt->setEnumString(3, GKMetering::tr("Flow-ALINEA"));
    GKMetering::draw3DAtt = type->addColumn(QLatin1String(drawName), GKMetering::tr("Metering 3D Draw Mode"),
        GKColumn::Enum, GKColumn::eExternal, false);
    GKMetering::draw3DAtt->setEnumString(0, GKMetering::tr("Traffic Light"));
    GKMetering::draw3DAtt->setEnumString(1, GKMetering::tr("Barrier"));
    if (GKColumn* altitude = model ? model->getColumn(QStringLiteral("GKGeoObject::altitudeAtt")) : nullptr)
        type->addBannedColumn(altitude);
}
