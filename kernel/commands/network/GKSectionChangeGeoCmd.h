#pragma once
// Keeps what lies on a section by position and lane (section objects, scenario actions, solid lines) fitted
// to it when its shape or lanes change, and puts them back on undo.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKSection;
class GKSectionChange;
class GKSectionLaneSolid;
class GKSectionObject;

class VRXKERNEL_EXPORT GKSectionChangeGeoCmd : public GKCommand
{
public:
    GKSectionChangeGeoCmd();
    ~GKSectionChangeGeoCmd() override;

    /// Stores the section and appends the snapshot of what lies on it now.
    void setSection(GKSection* section);
    GKSection* getSection() const { return section; }
    /// One lane was inserted at (or removed from) index 0: lane-bound objects shift by one lane.
    void setLeftLaneCreated(bool value) { leftLaneCreated = value; }
    void setLeftLaneRemoved(bool value) { leftLaneRemoved = value; }
    int getNbFullLanes() const { return nbFullLanes; }

    /// Re-curves the section's turnings.
    void merge(GKCommand* other) override;
    /// Fits the recorded objects, actions and solid lines to the section as it is now.
    void doit() override;
    /// Puts the recorded objects, actions and solid lines back as they were in the snapshot.
    void undoit() override;

private:
    struct ObjectRecord
    {
        GKSectionObject* object;
        unsigned int fromLane;
        unsigned int toLane;
        float position;
        float length;
    };
    // A solid line is found again by lane and place in the lane's list: the list holds lines by value, so
    // a pointer would not survive a later insertion that reallocates it.
    struct SolidRecord
    {
        int lane;
        int index;
        float position;
        float length;
    };
    struct ChangeRecord
    {
        GKSectionChange* change;
        int fromLane;
        int toLane;
        float offset;
        float length;
    };

    /// The recorded line in the lane shifted by the lane flags, or null when it is no longer there.
    GKSectionLaneSolid* lineOf(const SolidRecord& record, int shift) const;
    void fitSolidLine(const SolidRecord& record) const;
    int laneShift() const { return leftLaneCreated ? 1 : leftLaneRemoved ? -1 : 0; }

    GKSection* section;
    QVector<ObjectRecord> objects;
    QVector<SolidRecord> solids;
    QVector<ChangeRecord> changes;
    bool leftLaneCreated;
    bool leftLaneRemoved;
    int nbFullLanes;
};
