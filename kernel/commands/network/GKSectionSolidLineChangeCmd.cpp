#include "kernel/commands/network/GKSectionSolidLineChangeCmd.h"

#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionLane.h"

GKSectionSolidLineChangeCmd::GKSectionSolidLineChangeCmd()
    : section(nullptr)
    , lane(-1)
    , index(-1)
    , oldPosition(0.0f)
    , oldLength(0.0f)
    , oldType(GKSectionLaneSolid::eSolidLine)
    , newPosition(0.0f)
    , newLength(0.0f)
    , newType(GKSectionLaneSolid::eSolidLine)
{
    setName(tr("Solid Line Change"));
}

GKSectionSolidLineChangeCmd::~GKSectionSolidLineChangeCmd() = default;

void GKSectionSolidLineChangeCmd::setData(GKSection* value, GKSectionLaneSolid* solid, float oldPos,
    float oldLen, LineType oldKind, float newPos, float newLen, LineType newKind)
{
    section = value;
    lane = index = -1;
    oldPosition = oldPos;
    oldLength = oldLen;
    oldType = oldKind;
    newPosition = newPos;
    newLength = newLen;
    newType = newKind;
    if (!section || !solid)
        return;
    QVector<GKSectionLane>& lanes = section->getLanes();
    for (int i = 0; i < lanes.size() && index < 0; ++i) {
        const QVector<GKSectionLaneSolid>& lines = lanes[i].getSolidLines();
        for (int k = 0; k < lines.size(); ++k) {
            if (&lines[k] == solid) {
                lane = i;
                index = k;
                break;
            }
        }
    }
}

GKSectionLaneSolid* GKSectionSolidLineChangeCmd::line() const
{
    if (!section || lane < 0 || lane >= section->getLanes().size())
        return nullptr;
    QVector<GKSectionLaneSolid>& lines = section->getLanes()[lane].getSolidLines();
    return index >= 0 && index < lines.size() ? &lines[index] : nullptr;
}

bool GKSectionSolidLineChangeCmd::isEqual(GKCommand* other) const
{
    auto* change = dynamic_cast<GKSectionSolidLineChangeCmd*>(other);
    return change && change->section == section && change->lane == lane && change->index == index
        && index >= 0;
}

void GKSectionSolidLineChangeCmd::merge(GKCommand* other)
{
    if (auto* change = dynamic_cast<GKSectionSolidLineChangeCmd*>(other)) {
        newPosition = change->newPosition;
        newLength = change->newLength;
        newType = change->newType;
    }
}

void GKSectionSolidLineChangeCmd::apply(float position, float length, LineType type)
{
    GKSectionLaneSolid* solid = line();
    if (!solid)
        return;
    solid->setPosition(double(position));
    solid->setLength(double(length));
    solid->setLineType(type);
    section->increaseTick();
}

void GKSectionSolidLineChangeCmd::doit()
{
    apply(newPosition, newLength, newType);
}

void GKSectionSolidLineChangeCmd::undoit()
{
    apply(oldPosition, oldLength, oldType);
}
