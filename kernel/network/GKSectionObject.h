#pragma once
// Base of the objects placed on a road section over a run of its lanes: detectors, bus stops, meterings,
// message signs and pedestrian crossings. The section is the object's bottom object.

#include "kernel/geometry/GKGeoObject.h"
#include "kernel/vrxkernel_export.h"

#include <QPair>

class GKSection;

class VRXKERNEL_EXPORT GKSectionObject : public GKGeoObject
{
    Q_DECLARE_TR_FUNCTIONS(GKSectionObject)
public:
    GKSectionObject();
    ~GKSectionObject() override;

    // GKObject overrides.
    void store(GKDataStream& stream) override;
    /// An object without a section is dropped from the read; a pasted one lands on a pasted section.
    void restore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    /// Re-lists the object on its section and moves it to the section's layer.
    void postRestore(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    double getDataValueDouble(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;
    /// The section's box.
    GKBBox getBBox() const override;

    // Placement.
    /// From lane the smaller, to lane the larger, the latter kept within the section's lanes.
    virtual void setLanes(unsigned int a, unsigned int b);
    /// Kept between 0 and the section's length less the object's.
    virtual void setPosition(float value);
    virtual void setLength(float value);
    // How a kind of object uses the lanes.
    virtual bool oneLane() const { return false; }
    virtual bool manyLanes() const { return true; }
    /// The object always covers every lane present along its extent.
    virtual bool allLanes() const { return false; }
    /// The length cannot be changed.
    virtual bool fixedWidth() const { return false; }
    virtual bool canBePlacedOutside() const { return false; }
    virtual bool fixedLane() const { return false; }
    /// Moves the object along its section to where the offset takes its point.
    virtual void directTranslate(const GKPoint& offset);
    /// The position the offset would move the object to, or the current one when it falls off the section.
    virtual float translatePosition(const GKPoint& offset) const;
    /// Keeps the object inside its section and on the lanes present there; always false.
    virtual bool adjust();

    GKSection* getSection() const;
    /// Moves the object onto another section.
    void setSection(GKSection* section);
    float getPosition() const { return position; }
    float getLength() const { return length; }
    unsigned int getFromLane() const { return fromLane; }
    unsigned int getToLane() const { return toLane; }
    /// The section's point at the object's position.
    GKPoint absolutePosition() const;
    /// Position and length measured along the object's lanes rather than the section's reference line.
    float getPositionInLanes() const;
    float getLengthInLanes() const;
    /// The area next to the object on that side (non-zero: behind it, 0: ahead of it), moved by its own
    /// extent plus the extra distance.
    QPair<GKPoints, int> getHullAtSide(int side, float extra) const;

    static GKColumn* posAtt;
    static GKColumn* sectionAtt;
    static GKColumn* lengthAtt;

protected:
    /// The lanes present along the object's extent: all of them for an object that covers every lane, else
    /// its own range kept within them.
    void fitLanes();

private:
    /// The shifted piece of the reference line and the lane polyline it is measured on.
    bool laneMeasures(float& start, float& end) const;

    unsigned int fromLane;
    unsigned int toLane;
    float position;
    float length;
};

extern "C" VRXKERNEL_EXPORT void GKSectionObjectInitType(GKModel* model, GKType* type);
