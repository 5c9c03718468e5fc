#include "kernel/control/GKMasterControlPlan.h"

#include "kernel/commands/control/GKMasterControlPlanDelCmd.h"
#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlPlan.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QDebug>

#include <algorithm>
#include <set>

VRX_DECLARE_TYPE(GKMasterControlPlan)

GKColumn* GKMasterControlPlan::fromAtt = nullptr;
GKColumn* GKMasterControlPlan::durationAtt = nullptr;
GKColumn* GKMasterControlPlan::subnetworkAtt = nullptr;

namespace {
constexpr quint64 secondsPerDay = 86400;

bool isInternal(const GKColumn* column, const GKColumn* staticColumn, const char* name)
{
    return GKIsInternalColumn(column) && GKIsColumn(column, staticColumn, name);
}

quint64 itemEnd(quint64 day, const GKScheduleMasterControlPlanItem& item)
{
    return day + item.getFrom() + item.getDuration();
}

// Both ends of the item's interval on that day count as covered.
bool covers(quint64 day, const GKScheduleMasterControlPlanItem& item, quint64 t)
{
    return day + item.getFrom() <= t && t <= itemEnd(day, item);
}

// Calls use(item) for every item of the main, then the extra schedule that covers both instants on t1's day
// and has a plan.
template <typename Use>
void forEachCovering(const QList<GKScheduleMasterControlPlanItem>& main,
    const QList<GKScheduleMasterControlPlanItem>& extra, unsigned int t1, unsigned int t2, Use use)
{
    const quint64 day = quint64(t1) / secondsPerDay * secondsPerDay;
    for (const QList<GKScheduleMasterControlPlanItem>* list : { &main, &extra }) {
        for (const GKScheduleMasterControlPlanItem& item : *list) {
            if (item.getControlPlan() && covers(day, item, t1) && covers(day, item, t2))
                use(day, item);
        }
    }
}
} // namespace

GKMasterControlPlan::GKMasterControlPlan()
    : problemNet(nullptr)
{
}

GKMasterControlPlan::~GKMasterControlPlan() = default;

QList<GKScheduleMasterControlPlanItem> GKMasterControlPlan::getItemsByControlPlan(
    const GKControlPlan* plan) const
{
    QList<GKScheduleMasterControlPlanItem> result;
    for (const GKScheduleMasterControlPlanItem& item : schedule) {
        if (item.getControlPlan() == plan)
            result.append(item);
    }
    return result;
}

// ---- the schedule over time ----

qint64 GKMasterControlPlan::initialSeconds() const
{
    if (schedule.isEmpty())
        return 0;
    qint64 earliest = schedule.first().getFrom();
    for (const GKScheduleMasterControlPlanItem& item : schedule)
        earliest = std::min<qint64>(earliest, item.getFrom());
    return std::max<qint64>(earliest, 0);
}

QTime GKMasterControlPlan::initialTime() const
{
    return QTime(0, 0).addSecs(int(initialSeconds() % qint64(secondsPerDay)));
}

GKTimeDuration GKMasterControlPlan::duration() const
{
    if (schedule.isEmpty())
        return GKTimeDuration();
    qint64 latest = 0;
    for (const GKScheduleMasterControlPlanItem& item : schedule)
        latest = std::max<qint64>(latest, qint64(item.getFrom()) + item.getDuration());
    return GKTimeDuration().addSecs(std::max<qint64>(latest - initialSeconds(), 0));
}

void GKMasterControlPlan::setInitialTime(const QTime& time)
{
    const qint64 target = time.isValid() ? QTime(0, 0).secsTo(time) : 0;
    const qint64 shift = target - initialSeconds();
    for (GKScheduleMasterControlPlanItem& item : schedule)
        item.setFrom(unsigned(std::max<qint64>(qint64(item.getFrom()) + shift, 0)));
}

void GKMasterControlPlan::setDuration(const GKTimeDuration& value)
{
    if (!(value < duration()))
        return;
    const qint64 end = initialSeconds() + value.toSeconds();
    for (auto it = schedule.begin(); it != schedule.end();) {
        if (qint64(it->getFrom()) > end) {
            it = schedule.erase(it);
            continue;
        }
        if (qint64(it->getFrom()) + it->getDuration() > end)
            it->setDuration(unsigned(end - it->getFrom()));
        ++it;
    }
}

QVector<unsigned int> GKMasterControlPlan::times(unsigned int from, unsigned int to) const
{
    qDebug("TIMES");
    std::set<quint64> instants = { from, to };
    for (quint64 day = 0; day < to; day += secondsPerDay) {
        for (const QList<GKScheduleMasterControlPlanItem>* list : { &schedule, &extraSchedule }) {
            for (const GKScheduleMasterControlPlanItem& item : *list) {
                instants.insert(day + item.getFrom());
                instants.insert(itemEnd(day, item));
            }
        }
    }
    QVector<unsigned int> result;
    for (quint64 instant : instants) {
        if (instant < from || instant > to)
            continue;
        qDebug("\tTIMES %i", int(instant));
        result.append(unsigned(instant));
    }
    return result;
}

GKControlPlan* GKMasterControlPlan::getPlanForTime(unsigned int t1, unsigned int t2) const
{
    GKControlPlan* answer = nullptr;
    forEachCovering(schedule, extraSchedule, t1, t2,
        [&answer](quint64, const GKScheduleMasterControlPlanItem& item) { answer = item.getControlPlan(); });
    return answer;
}

GKControlJunction* GKMasterControlPlan::getControlJunction(
    unsigned int node, unsigned int t1, unsigned int t2, unsigned int& start) const
{
    GKControlJunction* answer = nullptr;
    forEachCovering(
        schedule, extraSchedule, t1, t2, [&](quint64 day, const GKScheduleMasterControlPlanItem& item) {
            GKControlJunction* junction = item.getControlPlan()->getControlJunction(node);
            // An unspecified junction leaves the node to whatever else is in force.
            if (junction && junction->getControlJunctionType() != GKControlJunction::eUnspecified) {
                answer = junction;
                start = unsigned(day + item.getFrom());
            }
        });
    return answer;
}

// ---- attributes ----

void GKMasterControlPlan::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (isInternal(column, fromAtt, "GKMasterControlPlan::fromAtt")) {
        setInitialTime(value.toTime());
        setStatus(eModified);
        return;
    }
    if (isInternal(column, durationAtt, "GKMasterControlPlan::durationAtt")) {
        const QTime time = value.toTime();
        setDuration(time.isValid() ? GKTimeDuration(time) : GKTimeDuration());
        setStatus(eModified);
        return;
    }
    GKObject::setDataValue(column, value);
}

int GKMasterControlPlan::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (isInternal(column, subnetworkAtt, "GKMasterControlPlan::subnetworkAtt"))
        return problemNet ? int(problemNet->getId()) : 0;
    return GKObject::getDataValueInt(column, context);
}

const QTime& GKMasterControlPlan::getDataValueTime(const GKColumn* column, const GKContext& context) const
{
    if (isInternal(column, fromAtt, "GKMasterControlPlan::fromAtt")) {
        initialTimeValue = initialTime();
        return initialTimeValue;
    }
    return GKObject::getDataValueTime(column, context);
}

const GKTimeDuration& GKMasterControlPlan::getDataValueTimeDuration(
    const GKColumn* column, const GKContext& context) const
{
    if (isInternal(column, durationAtt, "GKMasterControlPlan::durationAtt")) {
        durationValue = duration();
        return durationValue;
    }
    return GKObject::getDataValueTimeDuration(column, context);
}

GKObjectDelCmd* GKMasterControlPlan::getDelCmd()
{
    auto* command = new GKMasterControlPlanDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

// ---- binary record ----

void GKMasterControlPlan::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream.storeReference(problemNet, GKDataStream::eReferencedObject);
    for (const GKScheduleMasterControlPlanItem& item : schedule) {
        stream.storeReference(item.getControlPlan(), GKDataStream::eReferencedObject);
        stream << qint32(item.getFrom()) << item.duration << qint32(item.getZone());
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

void GKMasterControlPlan::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKMasterControlPlan"));
    problemNet = GKReadReference<GKProblemNet>(stream);
    GKReadReferenceEntries(stream, [this, &stream, version](GKObject* reference) {
        GKScheduleMasterControlPlanItem item;
        if (version == 1000) {
            GKTimeDuration start;
            stream >> start >> item.duration;
            item.from = unsigned(std::max<qint64>(start.toSeconds(), 0));
        } else if (version < 1003) {
            if (version == 1002) {
                qint32 skipped = 0;
                stream >> skipped;
            }
            QTime start;
            stream >> start >> item.duration;
            item.from = start.isValid() ? unsigned(QTime(0, 0).secsTo(start)) : 0;
        } else {
            qint32 start = 0;
            stream >> start >> item.duration;
            item.from = unsigned(start);
            if (version > 1003) {
                qint32 zone = 1;
                stream >> zone;
                item.setZone(unsigned(zone));
            }
        }
        item.controlPlan = GKReferenceAs<GKControlPlan>(stream, reference);
        if (item.controlPlan && stream.status() == QDataStream::Ok)
            schedule.append(item);
    });
}

bool GKMasterControlPlan::checkForValidity(GKDataStream& stream)
{
    if (!GKObject::checkForValidity(stream))
        return false;
    return !(problemNet && stream.isAnInvalidRestoredObject(problemNet->getId()));
}

// ---- type ----

void GKMasterControlPlanInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    GKMasterControlPlan::fromAtt = type->addColumn(QStringLiteral("GKMasterControlPlan::fromAtt"),
        GKMasterControlPlan::tr("Initial Time"), GKColumn::Time, GKColumn::eInternal, false);
    GKMasterControlPlan::durationAtt = type->addColumn(QStringLiteral("GKMasterControlPlan::durationAtt"),
        GKMasterControlPlan::tr("Duration"), GKColumn::TimeDuration, GKColumn::eInternal, false);
    GKMasterControlPlan::subnetworkAtt = type->addColumn(QStringLiteral("GKMasterControlPlan::subnetworkAtt"),
        GKMasterControlPlan::tr("Sub-Network"), GKColumn::Object, GKColumn::eInternal, false);
    GKMasterControlPlan::subnetworkAtt->setEditable(false);
    GKType* problemNet = model ? model->getType(QStringLiteral("GKProblemNet")) : nullptr;
    if (problemNet)
        GKMasterControlPlan::subnetworkAtt->setObjectType(problemNet);
    else
        qDebug("GKMasterControlPlanInitType, GKProblemNet type not found");
}

GKObject* GKMasterControlPlanFactory(GKModel*, GKType*)
{
    return new GKMasterControlPlan();
}
