#pragma once
// Undoable move, resize or retype of one solid line of a section ("Solid Line Change"), recorded after the
// user dragged it; successive drags of one line make one step.

#include "kernel/core/GKCommand.h"
#include "kernel/network/GKSectionLaneSolid.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKSection;

class VRXKERNEL_EXPORT GKSectionSolidLineChangeCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKSectionSolidLineChangeCmd)
public:
    typedef GKSectionLaneSolid::GKSectionLaneSolidLineType LineType;

    GKSectionSolidLineChangeCmd();
    ~GKSectionSolidLineChangeCmd() override;

    void setData(GKSection* section, GKSectionLaneSolid* line, float oldPosition, float oldLength,
        LineType oldType, float newPosition, float newLength, LineType newType);
    /// A change of the same solid line.
    bool isEqual(GKCommand* other) const override;
    /// Takes the other's new position, length and type.
    void merge(GKCommand* other) override;
    void doit() override;
    void undoit() override;

private:
    void apply(float position, float length, LineType type);
    GKSectionLaneSolid* line() const;

    // The line is found again by lane and place in the list: the lane keeps its lines by value.
    GKSection* section;
    int lane;
    int index;
    float oldPosition;
    float oldLength;
    LineType oldType;
    float newPosition;
    float newLength;
    LineType newType;
};
