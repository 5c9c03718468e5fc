#include "kernel/commands/network/GKSectionChangeLaneWidthCmd.h"

#include "kernel/network/GKSection.h"

#include <QVariant>

GKSectionChangeLaneWidthCmd::GKSectionChangeLaneWidthCmd()
    : section(nullptr)
    , newWidth(0.0f)
    , oldWidth(0.0f)
{
    setName(tr("Width Lane Change"));
}

GKSectionChangeLaneWidthCmd::~GKSectionChangeLaneWidthCmd() = default;

void GKSectionChangeLaneWidthCmd::setData(GKSection* value, float newValue, float oldValue)
{
    section = value;
    newWidth = newValue;
    oldWidth = oldValue;
    if (section)
        section->setStatus(GKObject::eModified);
}

bool GKSectionChangeLaneWidthCmd::isEqual(GKCommand* other) const
{
    auto* width = dynamic_cast<GKSectionChangeLaneWidthCmd*>(other);
    return width && width->section == section;
}

void GKSectionChangeLaneWidthCmd::merge(GKCommand* other)
{
    if (auto* width = dynamic_cast<GKSectionChangeLaneWidthCmd*>(other))
        newWidth = width->newWidth;
}

void GKSectionChangeLaneWidthCmd::apply(float width)
{
    if (!section)
        return;
    section->setDataValue(GKSection::laneWidthAtt, QVariant(double(width)));
    // The turnings' curves follow the section's borders, as they did while the border was dragged.
    section->autoCurveTurnings(false);
    section->setStatus(GKObject::eModified);
}

void GKSectionChangeLaneWidthCmd::doit()
{
    apply(newWidth);
}

void GKSectionChangeLaneWidthCmd::undoit()
{
    apply(oldWidth);
}
