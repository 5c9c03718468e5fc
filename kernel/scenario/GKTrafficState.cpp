#include "kernel/scenario/GKTrafficState.h"

#include "kernel/commands/demand/GKTrafficStateDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

VRX_DECLARE_TYPE(GKTrafficState)

GKTrafficState::GKTrafficState() = default;
GKTrafficState::~GKTrafficState() = default;

GKTrafficState& GKTrafficState::operator=(const GKTrafficState& other)
{
    GKTrafficDemandItem::operator=(other);
    sections = other.sections;
    inputTurnings = other.inputTurnings;
    return *this;
}

GKObject* GKTrafficState::clone() const
{
    auto* copy = dynamic_cast<GKTrafficState*>(GKTrafficDemandItem::clone());
    if (copy) {
        copy->sections = sections;
        copy->inputTurnings = inputTurnings;
    }
    return copy;
}

GKObjectDelCmd* GKTrafficState::getDelCmd()
{
    auto* command = new GKTrafficStateDelCmd();
    if (!command->init(this)) {
        delete command;
        return nullptr;
    }
    return command;
}

bool GKTrafficState::use(GKSection* section) const
{
    if (sections.contains(section))
        return true;
    for (const SectionItems& items : sections) {
        for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
            if (it.key() == section || it->usesSection(section))
                return true;
        }
    }
    return false;
}

const GKTrafficStateItem* GKTrafficState::findItem(GKSection* main, GKSection* upstream) const
{
    auto found = sections.constFind(main);
    if (found == sections.constEnd())
        return nullptr;
    auto item = found->constFind(upstream);
    return item == found->constEnd() ? nullptr : &*item;
}

float GKTrafficState::getEntranceFlow(GKSection* main, GKSection* upstream) const
{
    const GKTrafficStateItem* item = findItem(main, upstream);
    return item ? item->getEntranceFlow() : -1.0f;
}

void GKTrafficState::setEntranceFlow(GKSection* main, GKSection* upstream, float value)
{
    sections[main][upstream].setEntranceFlow(value);
}

float GKTrafficState::getKeepFlowPercentage(GKSection* main, GKSection* upstream) const
{
    const GKTrafficStateItem* item = findItem(main, upstream);
    return item ? item->getKeepFlowPercentage() : -1.0f;
}

void GKTrafficState::setKeepFlowPercentage(GKSection* main, GKSection* upstream, float value)
{
    sections[main][upstream].setKeepFlowPercentage(value);
}

float GKTrafficState::getTurningPercentage(GKSection* main, GKSection* destination, GKSection* upstream) const
{
    const GKTrafficStateItem* item = findItem(main, upstream);
    return item ? item->getTurningPercentage(destination) : -1.0f;
}

void GKTrafficState::setTurningPercentage(
    GKSection* main, GKSection* destination, GKSection* upstream, float value)
{
    sections[main][upstream].setTurningPercentage(destination, value);
}

void GKTrafficState::setExitFlow(GKSection* main, GKSection* destination, GKSection* upstream, float value)
{
    sections[main][upstream].setExitFlow(destination, value);
}

float GKTrafficState::getExitFlow(
    GKSection* main, GKSection* destination, GKSection* upstream, bool derive) const
{
    if (const GKTrafficStateItem* item = findItem(main, upstream)) {
        const float own = item->getExitFlow(destination);
        if (own >= 0.0f)
            return own;
    }
    if (upstream || !derive || !main || !main->getOrigin())
        return -1.0f;
    float sum = 0.0f;
    for (GKTurning* turning : main->getOrigin()->getToTurnings(main)) {
        const float term = getExitFlow(main, destination, turning->getOrigin(), false);
        if (term < 0.0f)
            return -1.0f;
        sum += term;
    }
    return sum;
}

void GKTrafficState::addTurningPercentageForSectionToSectionComingFromSection(
    GKSection* main, GKSection* destination, GKSection* upstream, const GKTrafficStateItemTurning& turning)
{
    GKTrafficStateItem& item = sections[main][upstream];
    item.setTurningPercentage(destination, turning.percentage);
    item.setExitFlow(destination, turning.exitFlow);
}

void GKTrafficState::removeTurningPercentageForSectionToSectionComingFromSection(
    GKSection* main, GKSection* destination, GKSection* upstream)
{
    auto found = sections.find(main);
    if (found == sections.end())
        return;
    auto item = found->find(upstream);
    if (item != found->end())
        item->removeTurningPercentage(destination);
}

void GKTrafficState::clear()
{
    sections.clear();
    inputTurnings.clear();
}

void GKTrafficState::calculateTurnPercentagesFromExitFlows()
{
    GKModel* owner = getModel();
    GKType* sectionType = owner ? owner->getType(QStringLiteral("GKSection")) : nullptr;
    if (!sectionType)
        return;
    for (const GKCatalog::ObjectMap* objects : owner->getCatalog().getUsedSubTypesFromType(sectionType)) {
        for (GKObject* object : *objects) {
            auto* main = dynamic_cast<GKSection*>(object);
            if (!main || !main->getDestination())
                continue;
            QVector<GKTurning*> outgoing;
            for (GKTurning* turning : main->getDestination()->getTurnings()) {
                if (turning->getOrigin() == main)
                    outgoing.append(turning);
            }
            QVector<GKSection*> upstreams;
            if (useInputTurnings(main) && main->getOrigin()) {
                for (GKTurning* turning : main->getOrigin()->getToTurnings(main))
                    upstreams.append(turning->getOrigin());
            } else {
                upstreams.append(nullptr);
            }
            for (GKSection* upstream : upstreams) {
                double total = 0.0;
                int count = 0;
                for (GKTurning* turning : outgoing) {
                    total += qMax(0.0f, getExitFlow(main, turning->getDestination(), upstream, false));
                    ++count;
                }
                for (GKTurning* turning : outgoing) {
                    const float exit = getExitFlow(main, turning->getDestination(), upstream, false);
                    double percentage = 0.0;
                    if (exit > 0.0f)
                        percentage = 100.0 * exit / total;
                    else if (total == 0.0)
                        percentage = 100.0 / count;
                    sections[main][upstream].setTurningPercentage(
                        turning->getDestination(), float(percentage));
                }
            }
        }
    }
}

GKTrafficState::Sections GKTrafficState::getEntriesUsing(GKSection* section) const
{
    Sections found;
    for (auto entry = sections.constBegin(); entry != sections.constEnd(); ++entry) {
        bool involved = entry.key() == section || entry->contains(section);
        for (const GKTrafficStateItem& item : *entry)
            involved = involved || item.usesSection(section);
        if (involved)
            found.insert(entry.key(), entry.value());
    }
    return found;
}

void GKTrafficState::sectionRemoved(GKSection* section)
{
    sections.remove(section);
    for (SectionItems& items : sections) {
        items.remove(section);
        for (GKTrafficStateItem& item : items)
            item.sectionRemoved(section);
    }
    inputTurnings.remove(section);
}

void GKTrafficState::store(GKDataStream& stream)
{
    GKTrafficDemandItem::store(stream);
    for (auto main = sections.constBegin(); main != sections.constEnd(); ++main) {
        stream.storeReference(main.key(), GKDataStream::eReferencedObject);
        for (auto item = main->constBegin(); item != main->constEnd(); ++item) {
            stream.storeReference(item.key(), GKDataStream::eReferencedObject);
            item->store(stream);
        }
        stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    for (auto it = inputTurnings.constBegin(); it != inputTurnings.constEnd(); ++it) {
        if (it.value())
            stream.storeReference(it.key(), GKDataStream::eReferencedObject);
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

void GKTrafficState::restore(GKDataStream& stream)
{
    GKTrafficDemandItem::restore(stream);
    clear();
    if (stream.status() != QDataStream::Ok)
        return;
    const bool withExitFlows = stream.getTypeVersion(QStringLiteral("GKTrafficState")) > 1000;
    const bool mainsRead = GKReadReferenceEntries(stream, [&](GKObject* object) {
        auto* main = GKValidReferenceAs<GKSection>(stream, object);
        SectionItems items;
        GKReadReferenceEntries(stream, [&](GKObject* upstreamObject) {
            auto* upstream = GKValidReferenceAs<GKSection>(stream, upstreamObject);
            GKTrafficStateItem item;
            item.restore(stream, withExitFlows);
            // An upstream section that no longer resolves is read and dropped with its item.
            if (!upstreamObject || upstream)
                items.insert(upstream, item);
        });
        if (main)
            sections.insert(main, items);
    });
    if (!mainsRead)
        return;
    GKReadValidReferenceList<GKSection>(
        stream, [&](GKSection* section) { inputTurnings.insert(section, true); });
}

GKObject* GKTrafficStateFactory(GKModel*, GKType*)
{
    return new GKTrafficState();
}
