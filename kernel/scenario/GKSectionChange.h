#pragma once
// A traffic-management action on a stretch of one section: a lane range over an offset and a length.

#include "kernel/scenario/GKScenarioChange.h"
#include "kernel/vrxkernel_export.h"

class GKSection;

class VRXKERNEL_EXPORT GKSectionChange : public GKScenarioChange
{
public:
    GKSectionChange();
    GKSectionChange(const GKSectionChange& other) = default;
    GKSectionChange& operator=(const GKSectionChange& other) = default;
    ~GKSectionChange() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    /// Fits the stretch to a section that has lanes.
    void postRestore(GKDataStream& stream) override;
    /// Without a sub-network in the experiment's scenario always; otherwise when the section is inside it.
    bool canBeUsed(const GKGenericExperiment* experiment) const override;
    /// Fits offset, length and lanes to the section.
    virtual void adjust();

    GKSection* getSection() const { return section; }
    void setSection(GKSection* value) { section = value; }
    /// -1: all lanes.
    int getFromLane() const { return fromLane; }
    void setFromLane(int value) { fromLane = value; }
    int getToLane() const { return toLane; }
    void setToLane(int value) { toLane = value; }
    /// -1: the whole section.
    int getFromSegment() const { return fromSegment; }
    void setFromSegment(int value) { fromSegment = value; }
    int getToSegment() const { return toSegment; }
    void setToSegment(int value) { toSegment = value; }
    float getOffset() const { return offset; }
    void setOffset(float value) { offset = value; }
    float getLength() const { return length; }
    void setLength(float value) { length = value; }

protected:
    void setLaneAndSegmentRange(int value);

private:
    GKSection* section;
    qint32 fromLane;
    qint32 toLane;
    qint32 fromSegment;
    qint32 toSegment;
    float offset;
    float length;
};
