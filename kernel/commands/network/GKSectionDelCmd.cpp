#include "kernel/commands/network/GKSectionDelCmd.h"

#include "kernel/commands/network/GKNodeDelCmd.h"
#include "kernel/commands/network/GKTurningDelCmd.h"
#include "kernel/core/GKCatalogVisit.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/network/GKRoute.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKForceTurning.h"
#include "kernel/scenario/GKTurningClosingChange.h"

GKSectionDelCmd::GKSectionDelCmd()
    : originNodeDeletion(nullptr)
    , destinationNodeDeletion(nullptr)
{
}

GKSectionDelCmd::~GKSectionDelCmd()
{
    delete originNodeDeletion;
    delete destinationNodeDeletion;
    qDeleteAll(turningDeletions);
    qDeleteAll(changeDeletions);
}

namespace {
// The node goes whole when only the section's turnings use it; else just those turnings go. The deletions are
// made here, never through getDelCmd, which hands out nothing or a vertex deletion for selected parts.
GKObjectDelCmd* endDeletion(
    GKSection* section, GKNode* node, bool intoSection, QVector<GKObjectDelCmd*>& turningDeletions)
{
    if (!node)
        return nullptr;
    if (node->neededSection(section))
        return GKObjectDelCmd::prepare(new GKNodeDelCmd(), node);
    const QVector<GKTurning*> turnings
        = intoSection ? node->getToTurnings(section) : node->getFromTurnings(section);
    for (GKTurning* turning : turnings) {
        auto* deletion = new GKTurningDelCmd();
        deletion->setKeepNodeSelectedOnDelete(false);
        if (GKObjectDelCmd* prepared = GKObjectDelCmd::prepare(deletion, turning))
            turningDeletions.append(prepared);
    }
    return nullptr;
}
} // namespace

bool GKSectionDelCmd::init(GKObject* object)
{
    const bool result = GKObjectDelCmd::init(object);
    auto* section = dynamic_cast<GKSection*>(object);
    if (!section)
        return false;
    originNodeDeletion = endDeletion(section, section->getOrigin(), true, turningDeletions);
    // A section that leaves and enters the same node: that node is handled once.
    if (section->getDestination() != section->getOrigin())
        destinationNodeDeletion = endDeletion(section, section->getDestination(), false, turningDeletions);

    GKModel* model = section->getModel();
    GKForEachObjectOfType(model, QStringLiteral("GKTrafficState"), [&](GKObject* candidate) {
        auto* state = dynamic_cast<GKTrafficState*>(candidate);
        if (!state)
            return;
        const GKTrafficState::Sections entries = state->getEntriesUsing(section);
        if (!entries.isEmpty() || state->useInputTurnings(section))
            trafficStates.insert(state, entries);
        // Removing the section drops its flag as well.
        if (state->useInputTurnings(section))
            inputTurnings.append(state);
    });
    // The actions on the section first, then the forced turnings that only lead to it, then the turning
    // closures from or to it.
    QVector<GKObjectDelCmd*> forcedTurnings;
    QVector<GKObjectDelCmd*> turningClosings;
    GKForEachObjectOfType(model, QStringLiteral("GKScenarioChange"), [&](GKObject* candidate) {
        auto* change = dynamic_cast<GKSectionChange*>(candidate);
        auto* forced = dynamic_cast<GKForceTurning*>(candidate);
        auto* closing = dynamic_cast<GKTurningClosingChange*>(candidate);
        QVector<GKObjectDelCmd*>* list = nullptr;
        if (change && change->getSection() == section)
            list = &changeDeletions;
        else if (forced
            && (forced->getNextSection() == section || forced->getOriginalNextSection() == section))
            list = &forcedTurnings;
        else if (closing && (closing->getFromSection() == section || closing->getToSection() == section))
            list = &turningClosings;
        if (list) {
            if (GKObjectDelCmd* deletion = candidate->getDelCmd())
                list->append(deletion);
        }
    });
    changeDeletions += forcedTurnings;
    changeDeletions += turningClosings;
    return result;
}

void GKSectionDelCmd::doit()
{
    if (objectStillInModel()) {
        if (originNodeDeletion)
            originNodeDeletion->doit();
        if (destinationNodeDeletion)
            destinationNodeDeletion->doit();
        for (GKObjectDelCmd* deletion : turningDeletions)
            deletion->doit();
        subNetworks.clear();
        auto* section = static_cast<GKSection*>(getObject());
        routes.clear();
        GKForEachObjectOfType(section->getModel(), QStringLiteral("GKRoute"), [&](GKObject* candidate) {
            auto* route = dynamic_cast<GKRoute*>(candidate);
            if (route && route->use(section)) {
                routes.append(qMakePair(route, route->getRoute()));
                route->remove(section);
            }
        });
        for (auto state = trafficStates.constBegin(); state != trafficStates.constEnd(); ++state)
            state.key()->sectionRemoved(section);
        for (GKObjectDelCmd* deletion : changeDeletions)
            deletion->doit();
        GKForEachObjectOfType(section->getModel(), QStringLiteral("GKProblemNet"), [&](GKObject* candidate) {
            auto* subNetwork = dynamic_cast<GKProblemNet*>(candidate);
            if (subNetwork && subNetwork->containsManualSection(section->getId())) {
                subNetwork->removeManualSection(section->getId());
                subNetworks.append(subNetwork);
            }
        });
    }
    GKObjectDelCmd::doit();
}

void GKSectionDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    if (wasSkipped())
        return;
    for (GKProblemNet* subNetwork : subNetworks)
        subNetwork->addManualSection(getObject()->getId());
    subNetworks.clear();
    for (int i = changeDeletions.size() - 1; i >= 0; --i)
        changeDeletions.at(i)->undoit();
    for (const auto& record : routes)
        record.first->setRoute(record.second);
    routes.clear();
    auto* section = static_cast<GKSection*>(getObject());
    for (auto state = trafficStates.constBegin(); state != trafficStates.constEnd(); ++state) {
        for (auto entry = state->constBegin(); entry != state->constEnd(); ++entry)
            state.key()->setSection(entry.key(), entry.value());
    }
    for (GKTrafficState* state : inputTurnings)
        state->setUseInputTurnings(section, true);
    for (int i = turningDeletions.size() - 1; i >= 0; --i)
        turningDeletions.at(i)->undoit();
    if (destinationNodeDeletion)
        destinationNodeDeletion->undoit();
    if (originNodeDeletion)
        originNodeDeletion->undoit();
}

void GKSectionDelCmd::setDone(bool value)
{
    GKObjectDelCmd::setDone(value);
    if (originNodeDeletion)
        originNodeDeletion->setDone(value);
    if (destinationNodeDeletion)
        destinationNodeDeletion->setDone(value);
    for (GKObjectDelCmd* deletion : turningDeletions)
        deletion->setDone(value);
    for (GKObjectDelCmd* deletion : changeDeletions)
        deletion->setDone(value);
}

void GKSectionDelCmd::discardConnectionCommands()
{
    originNodeDeletion = nullptr;
    destinationNodeDeletion = nullptr;
    turningDeletions.clear();
}
