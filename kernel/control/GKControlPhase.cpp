#include "kernel/control/GKControlPhase.h"

#include "kernel/control/GKControlDetector.h"
#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/control/GKControlSupport.h"
#include "kernel/network/GKDetector.h"
#include "kernel/storage/GKReferenceList.h"

#include <functional>

namespace {
// Smallest stream size of a control detector entry: a reference and the record.
constexpr qint64 controlDetectorBytes = 4 + 9;
// Smallest stream size of a signal entry: the id and the flashing flag.
constexpr qint64 phaseSignalBytes = 4;
} // namespace

bool GKControlPhase::DetectorOrder::operator()(const GKDetector* a, const GKDetector* b) const
{
    const unsigned int idA = a ? a->getId() : 0u;
    const unsigned int idB = b ? b->getId() : 0u;
    if (idA != idB)
        return idA < idB;
    return std::less<const GKDetector*>()(a, b);
}

GKControlPhase::GKControlPhase()
    : minDuration(0.0f)
    , maxDuration(0.0f)
    , yellowTimeDuration(-1.0f)
    , duration(0.0f)
    , interphase(false)
    , recall(eNoRecall)
    , passageTime(0.0f)
    , maximumInitial(0.0f)
    , secondsActuation(0.0f)
    , timeBeforeReduce(0.0f)
    , timeToReduce(0.0f)
    , minimumGap(0.0f)
    , from(0.0f)
    , permissivePeriodFrom(0.0f)
    , permissivePeriodTo(0.0f)
    , forceOff(0.0f)
    , hold(false)
    , idRing(-1)
    , idBarrier(-1)
    , isDefault(false)
    , controlJunction(nullptr)
    , beginCoord(GKControlPhaseBeginCoord(0))
    , id(0)
    , usingGapReduction(false)
{
}

GKControlPhase::~GKControlPhase()
{
    deleteControlDetectors();
}

void GKControlPhase::deleteControlDetectors()
{
    for (auto& entry : controlDetectors)
        delete entry.second;
    controlDetectors.clear();
}

// ---- signal groups ----

void GKControlPhase::addSignal(unsigned int signal, const QString& name, bool flashing)
{
    phaseSignals.append(GKControlPhaseSignal(signal, name, flashing));
}

void GKControlPhase::removeSignal(unsigned int signal)
{
    for (int i = 0; i < phaseSignals.size(); ++i) {
        if (phaseSignals.at(i).getSignal() == signal) {
            phaseSignals.remove(i);
            return;
        }
    }
}

bool GKControlPhase::findSignal(unsigned int signal) const
{
    for (const GKControlPhaseSignal& entry : phaseSignals) {
        if (entry.getSignal() == signal)
            return true;
    }
    return false;
}

bool GKControlPhase::isFlashing(unsigned int signal) const
{
    for (const GKControlPhaseSignal& entry : phaseSignals) {
        if (entry.getSignal() == signal)
            return entry.isFlashing();
    }
    return false;
}

void GKControlPhase::setFlashing(unsigned int signal, bool value)
{
    for (GKControlPhaseSignal& entry : phaseSignals) {
        if (entry.getSignal() == signal)
            entry.setFlashing(value);
    }
}

// ---- control detectors ----

GKControlDetector* GKControlPhase::createControlDetector(const GKDetector* detector) const
{
    auto* record = new GKControlDetector();
    record->setDetector(detector);
    return record;
}

bool GKControlPhase::addControlDetector(GKControlDetector* record)
{
    if (!record)
        return false;
    const auto found = controlDetectors.find(record->getDetector());
    if (found != controlDetectors.end() && found->second)
        return true;
    controlDetectors[record->getDetector()] = record;
    return false;
}

void GKControlPhase::removeControlDetector(GKControlDetector* record)
{
    for (auto it = controlDetectors.begin(); it != controlDetectors.end(); ++it) {
        if (it->second == record) {
            controlDetectors.erase(it);
            return;
        }
    }
}

// ---- queries ----

bool GKControlPhase::turningHasGreen(const GKTurning* turning) const
{
    if (!controlJunction)
        return false;
    const GKNode* node
        = GKControlModel::nodeOf(controlJunction->getControlPlan(), controlJunction->getNode());
    if (!node)
        return false;
    for (const GKControlPhaseSignal& entry : phaseSignals) {
        const GKControlPlanSignal* signal = node->getSignal(entry.getSignal());
        if (signal && signal->usedTurning(turning))
            return true;
    }
    return false;
}

bool GKControlPhase::operator<(const GKControlPhase& other) const
{
    return idRing < other.idRing || (idRing == other.idRing && from < other.from);
}

bool GKControlPhase::operator<=(const GKControlPhase& other) const
{
    return idRing < other.idRing || (idRing == other.idRing && from <= other.from);
}

bool GKControlPhase::operator>(const GKControlPhase& other) const
{
    return idRing > other.idRing || (idRing == other.idRing && from > other.from);
}

bool GKControlPhase::operator>=(const GKControlPhase& other) const
{
    return idRing > other.idRing || (idRing == other.idRing && from >= other.from);
}

// ---- copy and records ----

GKControlPhase* GKControlPhase::clone() const
{
    auto* copy = new GKControlPhase(*this);
    for (auto& entry : copy->controlDetectors) {
        if (entry.second)
            entry.second = entry.second->clone();
    }
    return copy;
}

void GKControlPhase::store(GKDataStream& stream, GKControlPlan*) const
{
    stream << minDuration << maxDuration << duration << yellowTimeDuration << qint8(interphase ? 1 : 0)
           << qint32(recall) << passageTime << maximumInitial << secondsActuation << timeBeforeReduce
           << timeToReduce << minimumGap << from << qint32(beginCoord) << qint8(hold ? 1 : 0);
    stream << qint32(phaseSignals.size());
    for (const GKControlPhaseSignal& entry : phaseSignals) {
        stream.storeId(entry.getSignal());
        stream << entry.getSignalName() << qint8(entry.isFlashing() ? 1 : 0);
    }
    qint32 detectors = 0;
    for (const auto& entry : controlDetectors)
        detectors += entry.second ? 1 : 0;
    stream << detectors;
    for (const auto& entry : controlDetectors) {
        if (!entry.second)
            continue;
        stream.storeReference(const_cast<GKDetector*>(entry.first), GKDataStream::eReferencedObject);
        entry.second->store(stream);
    }
    stream << permissivePeriodFrom << permissivePeriodTo << forceOff << qint32(idRing) << qint32(idBarrier)
           << qint8(isDefault ? 1 : 0);
    stream.storeId(id);
    stream << qint8(usingGapReduction ? 1 : 0);
}

bool GKControlPhase::restore(GKDataStream& stream, GKControlPlan*)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKControlPlan"));
    stream >> minDuration >> maxDuration >> duration;
    if (version > 1010)
        stream >> yellowTimeDuration;
    qint8 flag = 0;
    qint32 number = 0;
    stream >> flag >> number;
    interphase = flag != 0;
    recall = GKControlPhaseRecall(number);
    stream >> passageTime >> maximumInitial >> secondsActuation >> timeBeforeReduce >> timeToReduce
        >> minimumGap >> from >> number >> flag;
    beginCoord = GKControlPhaseBeginCoord(number);
    hold = flag != 0;

    qint32 count = 0;
    if (!GKControlStream::readCount(stream, count, phaseSignalBytes))
        return false;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        const unsigned int signal = GKControlStream::readId(stream);
        QString name;
        qint8 flashing = 0;
        if (version > 1007)
            stream >> name;
        if (version >= 1004)
            stream >> flashing;
        phaseSignals.append(GKControlPhaseSignal(signal, name, flashing != 0));
    }
    if (!GKControlStream::readCount(stream, count, controlDetectorBytes))
        return false;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        GKObject* object = stream.restoreReference();
        auto* record = new GKControlDetector();
        record->restore(stream);
        auto* detector = GKReferenceAs<GKDetector>(stream, object);
        if (!detector || stream.status() != QDataStream::Ok) {
            delete record;
            continue;
        }
        record->setDetector(detector);
        GKControlDetector*& slot = controlDetectors[detector];
        delete slot;
        slot = record;
    }
    qint32 ring = 0;
    stream >> permissivePeriodFrom >> permissivePeriodTo >> forceOff >> ring;
    idRing = ring;
    if (version < 1003)
        stream >> number;
    qint32 barrier = 0;
    stream >> barrier >> flag;
    idBarrier = barrier;
    isDefault = flag != 0;
    id = GKControlStream::readId(stream);
    if (version >= 1005) {
        stream >> flag;
        usingGapReduction = flag != 0;
    } else {
        usingGapReduction = passageTime != minimumGap;
    }
    return stream.status() == QDataStream::Ok;
}

void GKControlPhase::postRestore(GKControlPlan* plan, GKControlJunction* junction)
{
    if (!junction || !GKControlModel::nodeOf(plan, junction->getNode()))
        return;
    if (id == 0) {
        GKModel* model = GKControlModel::modelOf(plan);
        id = model->getNewId();
        model->registerUsedId(id);
    }
    if (idRing == -1 || idRing == 0)
        idRing = 1;
    if (idBarrier == -1 || idBarrier == 0)
        idBarrier = 1;
}
