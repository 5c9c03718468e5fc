#include "kernel/commands/network/GKSectionChangeEntranceOrExitLineCmd.h"

#include "kernel/network/GKSection.h"

GKSectionChangeEntranceOrExitLineCmd::GKSectionChangeEntranceOrExitLineCmd()
    : section(nullptr)
    , newAngle(0.0)
    , oldAngle(0.0)
    , handle(0)
{
}

GKSectionChangeEntranceOrExitLineCmd::~GKSectionChangeEntranceOrExitLineCmd() = default;

void GKSectionChangeEntranceOrExitLineCmd::setData(
    GKSection* value, double newValue, double oldValue, int code)
{
    section = value;
    newAngle = newValue;
    oldAngle = oldValue;
    handle = code;
    if (handle == -6 || handle == -7)
        setName(tr("Exit Line Angle Change"));
    else if (handle == -4 || handle == -5)
        setName(tr("Entrance Line Angle Change"));
    else
        setName(QString());
}

bool GKSectionChangeEntranceOrExitLineCmd::isEqual(GKCommand* other) const
{
    auto* line = dynamic_cast<GKSectionChangeEntranceOrExitLineCmd*>(other);
    return line && line->section == section && line->handle == handle;
}

void GKSectionChangeEntranceOrExitLineCmd::merge(GKCommand* other)
{
    if (auto* line = dynamic_cast<GKSectionChangeEntranceOrExitLineCmd*>(other))
        newAngle = line->newAngle;
}

void GKSectionChangeEntranceOrExitLineCmd::apply(double angle)
{
    if (!section)
        return;
    if (handle == -6 || handle == -7)
        section->setExitLineAngle(angle);
    else if (handle == -4 || handle == -5)
        section->setEntranceLineAngle(angle);
}

void GKSectionChangeEntranceOrExitLineCmd::doit()
{
    apply(newAngle);
}

void GKSectionChangeEntranceOrExitLineCmd::undoit()
{
    apply(oldAngle);
}
