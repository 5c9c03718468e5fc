#include "kernel/control/GKControlPlan.h"

#include "kernel/commands/control/GKControlPlanDelCmd.h"
#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlMetering.h"
#include "kernel/control/GKControlPlanReaderODBC.h"
#include "kernel/control/GKControlSupport.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/geometry/GKGeoObject.h"

#include <QTime>

VRX_DECLARE_TYPE(GKControlPlan)

GKColumn* GKControlPlan::weekdayAtt = nullptr;
GKColumn* GKControlPlan::seasonAtt = nullptr;
GKColumn* GKControlPlan::weatherAtt = nullptr;
GKColumn* GKControlPlan::eventAtt = nullptr;
GKColumn* GKControlPlan::methodologyAtt = nullptr;
GKColumn* GKControlPlan::offsetAtt = nullptr;

namespace {
// Kinds written ahead of each metering record.
enum MeteringKind : qint32 { eGreenKind = 1, eDelayKind = 2, eFlowKind = 3, ePlainKind = 4, eAlineaKind = 5 };

qint32 kindOf(const GKControlMetering* record)
{
    // An ALINEA control is a flow control too: it is told apart first.
    if (dynamic_cast<const GKControlGreenMetering*>(record))
        return eGreenKind;
    if (dynamic_cast<const GKControlDelayMetering*>(record))
        return eDelayKind;
    if (dynamic_cast<const GKControlFlowAlineaMetering*>(record))
        return eAlineaKind;
    if (dynamic_cast<const GKControlFlowMetering*>(record))
        return eFlowKind;
    return ePlainKind;
}

// Meterings of the first layout knew three controlled kinds; a kind nobody writes reads as a plain record.
GKControlMetering* newMeteringOfKind(qint32 kind, bool firstMeteringLayout)
{
    switch (kind) {
    case eGreenKind:
        return new GKControlGreenMetering();
    case eDelayKind:
        return new GKControlDelayMetering();
    case eFlowKind:
        return new GKControlFlowMetering();
    case eAlineaKind:
        return firstMeteringLayout ? new GKControlMetering() : new GKControlFlowAlineaMetering();
    default:
        return new GKControlMetering();
    }
}

bool isOffsetColumn(const GKColumn* column)
{
    return column && GKIsColumn(column, GKControlPlan::offsetAtt, "GKControlPlan::offsetAtt");
}

template <typename Map> void clearRecords(Map& map, GKObjectDeletionBehaviour behaviour)
{
    if (behaviour == eDeleteObjects)
        qDeleteAll(map);
    map.clear();
}
} // namespace

GKControlPlan::GKControlPlan()
    : offset(0)
    , storeType(eStoreInProject)
    , storeId(eInternalIds)
    , enableStore(true)
{
}

GKControlPlan::~GKControlPlan()
{
    clearControlJunctions(eDeleteObjects);
    clearControlMeterings(eDeleteObjects);
}

// ---- junction records ----

GKControlJunction* GKControlPlan::getControlJunction(unsigned int node) const
{
    return junctions.value(node, nullptr);
}

GKControlJunction* GKControlPlan::createControlJunction(unsigned int node)
{
    if (GKControlJunction* existing = getControlJunction(node))
        return existing;
    auto* junction = new GKControlJunction();
    junction->setSingleEntry(true);
    junction->setControlPlan(this);
    junction->setNode(node);
    junctions.insert(node, junction);
    return junction;
}

void GKControlPlan::addControlJunction(unsigned int node, GKControlJunction* junction)
{
    if (junction) {
        junction->setNode(node);
        junction->setControlPlan(this);
    }
    junctions.insert(node, junction);
}

void GKControlPlan::removeControlJunction(unsigned int node)
{
    junctions.remove(node);
}

void GKControlPlan::clearControlJunctions(GKObjectDeletionBehaviour behaviour)
{
    clearRecords(junctions, behaviour);
}

// ---- metering records ----

GKControlMetering* GKControlPlan::getControlMetering(unsigned int metering) const
{
    return meterings.value(metering, nullptr);
}

void GKControlPlan::addControlMetering(unsigned int metering, GKControlMetering* record)
{
    GKControlMetering* previous = meterings.value(metering, nullptr);
    if (previous && previous != record)
        delete previous;
    meterings.insert(metering, record);
}

void GKControlPlan::removeControlMetering(unsigned int metering)
{
    meterings.remove(metering);
}

void GKControlPlan::clearControlMeterings(GKObjectDeletionBehaviour behaviour)
{
    clearRecords(meterings, behaviour);
}

// ---- external storage ----

namespace {
// The reader of the plan's external rows, with the model's extra database as the only login.
void configure(GKControlPlanReaderODBC& reader, const GKControlPlan& plan)
{
    bool isNumber = false;
    const int key = plan.getLocation().toInt(&isNumber);
    reader.setIdInDB(isNumber ? key : 0);
    reader.setDbInfo(plan.getModel()->getExtraDatabase());
    reader.setMode(plan.getStoreId());
}
} // namespace

bool GKControlPlan::storeExternalPlan()
{
    if (!enableStore || storeType != eStoreExternal || !getModel())
        return false;
    GKControlPlanReaderODBC reader;
    configure(reader, *this);
    return reader.write(this);
}

bool GKControlPlan::restoreExternalPlan()
{
    if (storeType != eStoreExternal || !getModel())
        return false;
    GKControlPlanReaderODBC reader;
    configure(reader, *this);
    return reader.read(this);
}

// ---- names and attributes ----

QString GKControlPlan::getNameAutomatically() const
{
    const int secondsOfDay = ((offset % 86400) + 86400) % 86400;
    return tr("Control Plan %1").arg(QTime(0, 0).addSecs(secondsOfDay).toString(QStringLiteral("hh:mm:ss")));
}

void GKControlPlan::setName(const QString& value)
{
    GKObject::setName(value.isEmpty() ? getNameAutomatically() : value);
}

void GKControlPlan::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (isOffsetColumn(column)) {
        const QTime time = value.toTime();
        offset = (time.hour() * 60 + time.minute()) * 60 + time.second();
        setStatus(eModified);
        return;
    }
    GKObject::setDataValue(column, value);
}

const GKTimeDuration& GKControlPlan::getDataValueTimeDuration(
    const GKColumn* column, const GKContext& context) const
{
    if (isOffsetColumn(column)) {
        offsetDuration = GKTimeDuration().addSecs(offset);
        return offsetDuration;
    }
    return GKObject::getDataValueTimeDuration(column, context);
}

GKObjectDelCmd* GKControlPlan::getDelCmd()
{
    auto* command = new GKControlPlanDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

// ---- binary record ----

void GKControlPlan::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << qint32(storeType) << qint32(storeId) << qint8(enableStore ? 1 : 0) << location
           << extraLocationData;
    // Id 0 ends each list: a record under it could not be read back, so it is not written.
    for (auto it = meterings.constBegin(); it != meterings.constEnd(); ++it) {
        if (!it.value() || it.key() == 0)
            continue;
        stream.storeId(it.key());
        stream << kindOf(it.value());
        it.value()->store(stream);
    }
    stream << qint32(0);
    for (auto it = junctions.constBegin(); it != junctions.constEnd(); ++it) {
        if (!it.value() || it.key() == 0)
            continue;
        stream.storeId(it.key());
        it.value()->store(stream, this);
    }
    stream << qint32(0);
    stream << qint32(offset);
}

void GKControlPlan::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKControlPlan"));
    if (version > 1005) {
        qint32 type = 0;
        qint32 keys = 0;
        qint8 enabled = 0;
        stream >> type >> keys >> enabled >> location >> extraLocationData;
        storeType = GKControlPlanStoreType(type);
        storeId = GKControlPlanStoreId(keys);
        enableStore = enabled > 0;
    }

    const bool firstMeteringLayout = stream.getTypeVersion(QStringLiteral("GKMetering")) == 1000;
    for (;;) {
        const unsigned int id = GKControlStream::readId(stream);
        if (id == 0 || stream.status() != QDataStream::Ok)
            break;
        qint32 kind = ePlainKind;
        if (version != 1000)
            stream >> kind;
        GKControlMetering* record
            = version == 1000 ? new GKControlMetering() : newMeteringOfKind(kind, firstMeteringLayout);
        record->restore(stream);
        if (stream.status() != QDataStream::Ok) {
            delete record;
            return;
        }
        addControlMetering(id, record);
    }

    for (;;) {
        const unsigned int node = GKControlStream::readId(stream);
        if (node == 0 || stream.status() != QDataStream::Ok)
            break;
        auto* junction = new GKControlJunction();
        junction->setControlPlan(this);
        if (!junction->restore(stream, this)) {
            delete junction;
            return;
        }
        delete junctions.value(node, nullptr);
        junctions.insert(node, junction);
    }

    qint32 initialTime = 0;
    stream >> initialTime;
    offset = initialTime;
    if (version < 1009) {
        qint32 unused = 0;
        stream >> unused;
    }
}

void GKControlPlan::postRestore(GKDataStream& stream)
{
    GKObject::postRestore(stream);
    GKModel* model = getModel();
    // Visited by the keys as they were read; re-bound records may move to another key.
    const QList<unsigned int> keys = junctions.keys();
    for (unsigned int key : keys) {
        GKControlJunction* junction = junctions.value(key, nullptr);
        if (!junction) {
            junctions.remove(key);
            continue;
        }
        junction->postRestore(this);
        if (!GKControlModel::nodeOf(this, junction->getNode())) {
            junctions.remove(key);
            delete junction;
            continue;
        }
        if (junction->getNode() == key)
            continue;
        // Found by the node's external id: the record goes under the node it now names.
        junctions.remove(key);
        if (junctions.contains(junction->getNode())) {
            if (model) {
                model->getLog().addWarning(
                    tr("Control Plan %1:%2: the timing read for node %3 belongs to node %4, "
                       "which already has one; the one read for %3 is dropped.")
                        .arg(QString::number(getId()), getName(), QString::number(key),
                            QString::number(junction->getNode())));
            }
            delete junction;
            continue;
        }
        junctions.insert(junction->getNode(), junction);
    }
}

GKObject* GKControlPlan::clone() const
{
    GKObject* copy = GKObject::clone();
    auto* plan = dynamic_cast<GKControlPlan*>(copy);
    if (!plan)
        return copy;
    for (auto it = meterings.constBegin(); it != meterings.constEnd(); ++it) {
        if (it.value())
            plan->meterings.insert(it.key(), it.value()->clone());
    }
    for (auto it = junctions.constBegin(); it != junctions.constEnd(); ++it) {
        if (!it.value())
            continue;
        GKControlJunction* junction = it.value()->clone();
        plan->addControlJunction(it.key(), junction);
    }
    plan->offset = offset;
    return copy;
}

// ---- type ----

void GKControlPlanInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    const auto addEnum
        = [type](const char* name, const char* userName, std::initializer_list<const char*> texts) {
              GKColumn* column = type->addColumn(QLatin1String(name), GKControlPlan::tr(userName),
                  GKColumn::Enum, GKColumn::eExternal, false);
              int value = 0;
              for (const char* text : texts)
                  column->setEnumString(value++, GKControlPlan::tr(text));
              return column;
          };
    GKControlPlan::weekdayAtt = addEnum("GKControlPlan::weekdayAtt", QT_TR_NOOP("Week day"),
        { QT_TR_NOOP("Not set"), QT_TR_NOOP("Monday"), QT_TR_NOOP("Tuesday"), QT_TR_NOOP("Wednesday"),
            QT_TR_NOOP("Thursday"), QT_TR_NOOP("Friday"), QT_TR_NOOP("Saturday"), QT_TR_NOOP("Sunday") });
    GKControlPlan::seasonAtt = addEnum("GKControlPlan::seasonAtt", QT_TR_NOOP("Season"),
        { QT_TR_NOOP("Not set"), QT_TR_NOOP("Spring"), QT_TR_NOOP("Summer"), QT_TR_NOOP("Autumn"),
            QT_TR_NOOP("Winter") });
    GKControlPlan::weatherAtt = addEnum("GKControlPlan::weatherAtt", QT_TR_NOOP("Weather"),
        { QT_TR_NOOP("Not set"), QT_TR_NOOP("Dry"), QT_TR_NOOP("Sun"), QT_TR_NOOP("Wet"), QT_TR_NOOP("Rain"),
            QT_TR_NOOP("Snow"), QT_TR_NOOP("Fog") });
    GKControlPlan::eventAtt = addEnum("GKControlPlan::eventAtt", QT_TR_NOOP("Event"),
        { QT_TR_NOOP("Not set"), QT_TR_NOOP("No event"), QT_TR_NOOP("Fair"), QT_TR_NOOP("Sports") });
    GKControlPlan::methodologyAtt = addEnum("GKControlPlan::methodologyAtt", QT_TR_NOOP("Methodology"),
        { QT_TR_NOOP("Not set"), QT_TR_NOOP("User edited"), QT_TR_NOOP("Optimized") });
    GKControlPlan::offsetAtt = type->addColumn(QStringLiteral("GKControlPlan::offsetAtt"),
        GKControlPlan::tr("Initial Time"), GKColumn::TimeDuration, GKColumn::eInternal, false);
}

GKObject* GKControlPlanFactory(GKModel*, GKType*)
{
    return new GKControlPlan();
}
