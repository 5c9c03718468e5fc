#pragma once
// Undoable lane-width change of one section ("Width Lane Change"), recorded after the user dragged the
// section's border; successive drags on one section make one step.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKSection;

class VRXKERNEL_EXPORT GKSectionChangeLaneWidthCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKSectionChangeLaneWidthCmd)
public:
    GKSectionChangeLaneWidthCmd();
    ~GKSectionChangeLaneWidthCmd() override;

    /// Stores the values and marks the section modified.
    void setData(GKSection* section, float newWidth, float oldWidth);
    /// A width change of the same section.
    bool isEqual(GKCommand* other) const override;
    /// Takes the other's new width.
    void merge(GKCommand* other) override;
    void doit() override;
    void undoit() override;

    float getNewWidth() const { return newWidth; }
    float getOldWidth() const { return oldWidth; }

private:
    void apply(float width);

    GKSection* section;
    float newWidth;
    float oldWidth;
};
