#include "kernel/control/GKControlJunction.h"

#include "kernel/control/GKControlPhase.h"
#include "kernel/control/GKControlSupport.h"
#include "kernel/network/GKBusPreemption.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Smallest stream sizes of a phase and of a bus pre-emption record.
constexpr qint64 phaseBytes = 80;
constexpr qint64 busPreemptionBytes = 37;

bool byPhaseOrder(const GKControlPhase* a, const GKControlPhase* b)
{
    return *a < *b;
}
} // namespace

GKControlJunction::GKControlJunction()
    : controlPlan(nullptr)
    , controlJunctionType(eUnspecified)
    , node(0)
    , critical(false)
    , restInRed(false)
    , offset(0.0f)
    , cycle(0.0f)
    , yellowTime(0.0f)
    , startsAt(0.0f)
    , redPercentageInYellowTime(50)
    , singleEntry(true)
{
}

GKControlJunction::~GKControlJunction()
{
    removePhases();
    clearBusPreemption();
}

// ---- phases ----

GKControlPhase* GKControlJunction::createPhase()
{
    auto* phase = new GKControlPhase();
    addPhase(phase);
    return phase;
}

void GKControlJunction::addPhase(GKControlPhase* phase)
{
    if (!phase)
        return;
    phase->setControlJunction(this);
    GKModel* model = GKControlModel::modelOf(controlPlan);
    if (phase->getId() == 0 && model) {
        phase->setId(model->getNewId());
        model->registerUsedId(phase->getId());
    }
    if (phase->getIdRing() == -1 || phase->getIdRing() == 0)
        phase->setIdRing(1);
    if (phase->getIdBarrier() == -1 || phase->getIdBarrier() == 0)
        phase->setIdBarrier(1);
    phases.append(phase);
}

void GKControlJunction::removePhase(GKControlPhase* phase)
{
    phases.removeOne(phase);
}

void GKControlJunction::removePhases()
{
    qDeleteAll(phases);
    phases.clear();
}

const QVector<GKControlPhase*>& GKControlJunction::sortPhases()
{
    std::stable_sort(phases.begin(), phases.end(), byPhaseOrder);
    return phases;
}

void GKControlJunction::reread()
{
    for (GKControlPhase* phase : phases)
        phase->reread();
}

GKControlPhase* GKControlJunction::getPhaseByPos(int position) const
{
    if (position < 0 || position >= phases.size()) {
        qDebug("GKControlJunction::getPhaseByPos Out of range: %i", position);
        return nullptr;
    }
    return phases.at(position);
}

GKControlPhase* GKControlJunction::getPhaseById(unsigned int id) const
{
    for (GKControlPhase* phase : phases) {
        if (phase->getId() == id)
            return phase;
    }
    return nullptr;
}

GKControlPhase* GKControlJunction::getCoordinatedPhase(int ring) const
{
    for (GKControlPhase* phase : phases) {
        if (phase->getIdRing() == ring && phase->getRecall() == GKControlPhase::eCoordRecall)
            return phase;
    }
    return nullptr;
}

int GKControlJunction::getPhaseIndex(const GKControlPhase* phase) const
{
    if (!phase)
        return 0;
    int index = 0;
    for (const GKControlPhase* other : phases) {
        if (other->getIdRing() == phase->getIdRing() && other->getFrom() < phase->getFrom())
            ++index;
    }
    return index;
}

int GKControlJunction::getNbRings() const
{
    int rings = 1;
    for (const GKControlPhase* phase : phases)
        rings = std::max(rings, phase->getIdRing());
    return rings;
}

int GKControlJunction::getNbPhasesRing(int ring) const
{
    int count = 0;
    for (const GKControlPhase* phase : phases)
        count += phase->getIdRing() == ring ? 1 : 0;
    return count;
}

float GKControlJunction::getActuatedCycle(int ring) const
{
    float total = 0.0f;
    for (const GKControlPhase* phase : phases) {
        if (phase->getIdRing() == ring)
            total += phase->getMaxDuration();
    }
    return total;
}

QString GKControlJunction::getPhaseName(const GKControlPhase* phase) const
{
    // Ascending rings, each ring in phase order: the number runs on from one ring to the next.
    std::map<int, QVector<GKControlPhase*>> rings;
    for (GKControlPhase* candidate : phases)
        rings[candidate->getIdRing()].append(candidate);
    int number = 0;
    for (auto& ring : rings) {
        std::stable_sort(ring.second.begin(), ring.second.end(), byPhaseOrder);
        for (const GKControlPhase* candidate : ring.second) {
            ++number;
            if (candidate == phase)
                return QString::number(number);
        }
    }
    return QString();
}

GKControlPhase* GKControlJunction::searchSamePhase(const GKControlPhase* phase)
{
    sortPhases();
    if (!phase || phase->getDuration() == 0.0f)
        return nullptr;
    for (GKControlPhase* candidate : phases) {
        if (candidate->getIdRing() == phase->getIdRing() && candidate->getFrom() == phase->getFrom()
            && candidate->getDuration() != 0.0f)
            return candidate;
    }
    return nullptr;
}

// ---- barriers ----

void GKControlJunction::setBarrierTime(int index, int seconds)
{
    if (index >= 0 && index < barriers.size())
        barriers[index] = seconds;
}

void GKControlJunction::removeBarrier()
{
    if (!barriers.isEmpty())
        barriers.removeLast();
}

int GKControlJunction::getNbBarriers() const
{
    return barriers.isEmpty() ? 1 : barriers.size();
}

int GKControlJunction::getBarrierIndex(const GKControlPhase* phase) const
{
    if (barriers.size() < 2 || !phase)
        return 1;
    float previous = 0.0f;
    for (int k = 0; k < barriers.size(); ++k) {
        const float bound = float(barriers.at(k));
        if (previous <= phase->getFrom() && phase->getFrom() < bound)
            return k + 1;
        previous = bound;
    }
    return 1;
}

// ---- bus pre-emptions ----

void GKControlJunction::addBusPreemption(GKBusPreemption* preemption)
{
    if (preemption)
        busPreemptions.append(preemption);
}

void GKControlJunction::removeBusPreemption(GKBusPreemption* preemption)
{
    busPreemptions.removeOne(preemption);
}

void GKControlJunction::clearBusPreemption()
{
    qDeleteAll(busPreemptions);
    busPreemptions.clear();
}

// ---- copy and records ----

GKControlJunction* GKControlJunction::clone() const
{
    auto* copy = new GKControlJunction();
    copy->controlJunctionType = controlJunctionType;
    copy->node = node;
    copy->critical = critical;
    copy->restInRed = restInRed;
    copy->offset = offset;
    copy->cycle = cycle;
    copy->yellowTime = yellowTime;
    copy->startsAt = startsAt;
    copy->redPercentageInYellowTime = redPercentageInYellowTime;
    copy->controlPlan = controlPlan;
    copy->singleEntry = singleEntry;
    for (const GKControlPhase* phase : phases)
        copy->addPhase(phase->clone());
    for (const GKBusPreemption* preemption : busPreemptions) {
        GKBusPreemption* copied = preemption->clone();
        // The copy serves its own phases: the original's may go away before it.
        const QVector<GKControlPhase*> dwell = copied->getDwellPhases();
        copied->removeDwellPhases();
        for (const GKControlPhase* phase : dwell) {
            if (GKControlPhase* own = phase ? copy->getPhaseById(phase->getId()) : nullptr)
                copied->addDwellPhase(own);
        }
        copy->addBusPreemption(copied);
    }
    copy->barriers = barriers;
    return copy;
}

void GKControlJunction::store(GKDataStream& stream, GKControlPlan* plan) const
{
    stream << qint32(controlJunctionType) << qint8(critical ? 1 : 0) << offset;
    stream.storeId(node);
    stream << cycle << qint8(restInRed ? 1 : 0) << qint8(critical ? 1 : 0) << yellowTime;
    stream << qint32(phases.size());
    for (const GKControlPhase* phase : phases)
        phase->store(stream, plan);
    stream << qint32(busPreemptions.size());
    for (const GKBusPreemption* preemption : busPreemptions)
        preemption->store(stream, plan);
    stream << qint32(1);
    stream << qint32(barriers.size());
    for (int barrier : barriers)
        stream << qint32(barrier);
    stream << qint8(singleEntry ? 1 : 0) << qint32(redPercentageInYellowTime) << startsAt;
}

bool GKControlJunction::restore(GKDataStream& stream, GKControlPlan* plan)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKControlPlan"));
    qint32 type = 0;
    qint8 criticalFlag = 0;
    qint8 flag = 0;
    stream >> type >> criticalFlag >> offset;
    // A kind outside the known ones is damage, as a bad count is: the enum cannot hold it.
    if (type < eUnspecified || type > eActuated) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    node = GKControlStream::readId(stream);
    stream >> cycle >> flag;
    restInRed = flag != 0;
    // Written twice; the first one counts.
    stream >> flag >> yellowTime;

    qint32 count = 0;
    if (!GKControlStream::readCount(stream, count, phaseBytes))
        return false;
    GKModel* model = GKControlModel::modelOf(plan);
    for (qint32 i = 0; i < count; ++i) {
        auto* phase = new GKControlPhase();
        if (!phase->restore(stream, plan)) {
            delete phase;
            return false;
        }
        if (model)
            model->registerUsedId(phase->getId());
        // A phase that starts at or after the end of the cycle cannot run.
        if (!(phase->getFrom() < cycle)) {
            delete phase;
            continue;
        }
        phase->setControlJunction(this);
        phases.append(phase);
    }

    if (!GKControlStream::readCount(stream, count, busPreemptionBytes))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        auto* preemption = new GKBusPreemption();
        preemption->restore(stream, plan, this);
        if (stream.status() != QDataStream::Ok) {
            delete preemption;
            return false;
        }
        busPreemptions.append(preemption);
    }

    controlJunctionType = GKControlJunctionType(type);
    for (GKControlPhase* phase : phases) {
        if (controlJunctionType == eFixed) {
            phase->setMaxDuration(phase->getDuration());
        } else if (phase->getInterphase()) {
            phase->setMinDuration(phase->getDuration());
            phase->setMaxDuration(phase->getDuration());
        }
    }
    critical = criticalFlag != 0;

    qint32 constant = 0;
    stream >> constant;
    if (!GKControlStream::readCount(stream, count, 4))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 barrier = 0;
        stream >> barrier;
        barriers.append(barrier);
    }
    // One ring needs no barriers between phases: a single one closes the cycle.
    if (getNbRings() <= 1 && !barriers.isEmpty())
        barriers = { std::isfinite(cycle) && std::fabs(cycle) < 2.0e9f ? int(cycle) : 0 };

    stream >> flag;
    singleEntry = flag != 0;
    if (version > 1006) {
        qint32 percentage = 50;
        stream >> percentage;
        redPercentageInYellowTime = percentage;
    }
    if (version > 1011)
        stream >> startsAt;
    return stream.status() == QDataStream::Ok;
}

void GKControlJunction::postRestore(GKControlPlan* plan)
{
    GKModel* model = GKControlModel::modelOf(plan);
    if (!model)
        return;
    if (!GKControlModel::nodeOf(plan, node)) {
        auto* byExternalId = dynamic_cast<GKNode*>(
            model->getCatalog().findObjectByExternalId(QString::number(node), nullptr));
        if (!byExternalId)
            return;
        node = byExternalId->getId();
    }
    for (GKControlPhase* phase : phases)
        phase->postRestore(plan, this);
    for (GKBusPreemption* preemption : busPreemptions)
        preemption->postRestore(model);
}
