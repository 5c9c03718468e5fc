#pragma once
// Undoable turn of a section's entrance or exit line ("Entrance Line Angle Change", "Exit Line Angle
// Change"), recorded after the user dragged its handle; successive turns of one line make one step.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKSection;

class VRXKERNEL_EXPORT GKSectionChangeEntranceOrExitLineCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKSectionChangeEntranceOrExitLineCmd)
public:
    GKSectionChangeEntranceOrExitLineCmd();
    ~GKSectionChangeEntranceOrExitLineCmd() override;

    /// handle: -4 or -5 the entrance line, -6 or -7 the exit line (the section drawer's handle codes).
    void setData(GKSection* section, double newAngle, double oldAngle, int handle);
    /// The same line handle of the same section.
    bool isEqual(GKCommand* other) const override;
    /// Takes the other's new angle.
    void merge(GKCommand* other) override;
    void doit() override;
    void undoit() override;

private:
    void apply(double angle);

    GKSection* section;
    double newAngle;
    double oldAngle;
    int handle;
};
