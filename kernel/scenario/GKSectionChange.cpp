#include "kernel/scenario/GKSectionChange.h"

#include "kernel/network/GKSection.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <algorithm>

GKSectionChange::GKSectionChange()
    : section(nullptr)
    , fromLane(1)
    , toLane(1)
    , fromSegment(0)
    , toSegment(0)
    , offset(0.0f)
    , length(1.0f)
{
}

GKSectionChange::~GKSectionChange() = default;

void GKSectionChange::setLaneAndSegmentRange(int value)
{
    fromLane = toLane = fromSegment = toSegment = value;
}

void GKSectionChange::store(GKDataStream& stream)
{
    GKScenarioChange::store(stream);
    stream.storeReference(section, GKDataStream::eReferencedObject);
    stream << fromLane << toLane << fromSegment << toSegment << offset << length;
}

void GKSectionChange::restore(GKDataStream& stream)
{
    GKScenarioChange::restore(stream);
    section = GKReadValidReference<GKSection>(stream);
    stream >> fromLane >> toLane >> fromSegment >> toSegment >> offset >> length;
}

bool GKSectionChange::checkForValidity(GKDataStream& stream)
{
    section = dynamic_cast<GKSection*>(stream.isAnInvalidRestoredObject(section));
    return GKScenarioChange::checkForValidity(stream);
}

void GKSectionChange::postRestore(GKDataStream& stream)
{
    GKScenarioChange::postRestore(stream);
    if (section && section->getNbLanes() > 0)
        adjust();
}

bool GKSectionChange::canBeUsed(const GKGenericExperiment* experiment) const
{
    return insideSubNetwork(experiment, section);
}

void GKSectionChange::adjust()
{
    if (!section)
        return;
    const float sectionLength = float(section->length2D());
    if (sectionLength < offset + length) {
        if (sectionLength < offset) {
            if (sectionLength < length) {
                offset = 0.0f;
                length = sectionLength;
            } else {
                offset = sectionLength - length;
            }
        } else {
            length = sectionLength - offset;
        }
    }
    const QPair<int, int> atStart = section->getLanesAtPos(offset);
    const QPair<int, int> atEnd = section->getLanesAtPos(offset + length);
    fromLane = std::min(std::max({ int(fromLane), atStart.first, atEnd.first }), atStart.second);
    toLane = std::max(std::min({ int(toLane), atStart.second, atEnd.second }), atStart.first);
    if (fromLane > toLane)
        fromLane = toLane;
}
