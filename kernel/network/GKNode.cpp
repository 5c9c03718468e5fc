#include "kernel/network/GKNode.h"

#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

#include <QDebug>

#include <functional>

GKNode::GKNode()
    : userPriorities(false)
{
}

GKNode::~GKNode()
{
    qDeleteAll(signalGroups);
}

void GKNode::addTurning(GKTurning* turning)
{
    if (!turning)
        return;
    if (turnings.contains(turning)) {
        qDebug("Adding turning %d already added to node %d", int(turning->getId()), int(getId()));
        return;
    }
    turnings.append(turning);
    turning->setNode(this);
    if (turning->getOrigin())
        turning->getOrigin()->setDestination(this);
    if (turning->getDestination())
        turning->getDestination()->setOrigin(this);
}

GKBBox GKNode::getBBox() const
{
    GKBBox box;
    for (GKTurning* turning : turnings) {
        GKSection* from = turning->getOrigin();
        GKSection* to = turning->getDestination();
        if (from && from->nbPoints() > 0)
            box.expand3D(from->getPoint(from->nbPoints() - 1));
        if (to && to->nbPoints() > 0)
            box.expand3D(to->getPoint(0));
    }
    return box;
}

// ---- signal groups and give-way relations ----

bool GKNode::PriorityOrder::operator()(
    const std::pair<GKTurning*, GKTurning*>& a, const std::pair<GKTurning*, GKTurning*>& b) const
{
    const auto idOf = [](const GKTurning* turning) { return turning ? turning->getId() : 0u; };
    if (idOf(a.first) != idOf(b.first))
        return idOf(a.first) < idOf(b.first);
    if (idOf(a.second) != idOf(b.second))
        return idOf(a.second) < idOf(b.second);
    // Objects without their ids yet still need a strict order.
    const std::less<const GKTurning*> before;
    if (a.first != b.first)
        return before(a.first, b.first);
    return before(a.second, b.second);
}

void GKNode::addSignal(GKControlPlanSignal* signal)
{
    if (!signal)
        return;
    signal->setNode(this);
    if (signalGroups.contains(signal)) {
        qDebug("GKNode::addSignal: Repeated signal.");
        return;
    }
    signalGroups.append(signal);
}

void GKNode::removeSignal(GKControlPlanSignal* signal)
{
    signalGroups.removeOne(signal);
}

bool GKNode::usesSignal(GKControlPlanSignal* signal) const
{
    return signalGroups.contains(signal);
}

GKControlPlanSignal* GKNode::getSignal(unsigned int id) const
{
    for (GKControlPlanSignal* signal : signalGroups) {
        if (signal && signal->getId() == id)
            return signal;
    }
    return nullptr;
}

unsigned int GKNode::getSignalPos(unsigned int id) const
{
    for (int i = 0; i < signalGroups.size(); ++i) {
        if (signalGroups.at(i) && signalGroups.at(i)->getId() == id)
            return unsigned(i + 1);
    }
    return 0;
}

GKControlPlanSignal* GKNode::getFirstSignal(const GKTurning* turning) const
{
    for (GKControlPlanSignal* signal : signalGroups) {
        if (signal && signal->usedTurning(turning))
            return signal;
    }
    return nullptr;
}

int GKNode::getNumberSignals(const GKTurning* turning) const
{
    int count = 0;
    for (GKControlPlanSignal* signal : signalGroups)
        count += signal && signal->usedTurning(turning) ? 1 : 0;
    return count;
}

QVector<GKControlPlanSignal*> GKNode::getSignalsUsingPedestrianCrossing(GKPedestrianCrossing* crossing) const
{
    QVector<GKControlPlanSignal*> result;
    for (GKControlPlanSignal* signal : signalGroups) {
        if (signal && signal->usedPedestrianCrossing(crossing))
            result.append(signal);
    }
    return result;
}

void GKNode::setPriority(GKTurning* a, GKTurning* b, bool value)
{
    if (!a || !b || !value)
        return;
    priorities.emplace(std::make_pair(a, b), true);
}

bool GKNode::hasPriority(GKTurning* a, GKTurning* b) const
{
    const auto found = priorities.find(std::make_pair(a, b));
    return found != priorities.end() && found->second;
}

void GKNode::removePriorities(const GKTurning* turning)
{
    for (auto it = priorities.begin(); it != priorities.end();) {
        if (it->first.first == turning || it->first.second == turning)
            it = priorities.erase(it);
        else
            ++it;
    }
}
