#pragma once
// A pedestrian crossing across every lane of a section at one of its ends, next to the node the section
// leaves or reaches.

#include "kernel/network/GKSectionObject.h"
#include "kernel/vrxkernel_export.h"

#include <QStringList>
#include <QVector>

class GKNode;
class GKTurning;

class VRXKERNEL_EXPORT GKPedestrianCrossing : public GKSectionObject
{
    Q_DECLARE_TR_FUNCTIONS(GKPedestrianCrossing)
public:
    GKPedestrianCrossing();
    ~GKPedestrianCrossing() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    QVariant* getDataValue(const GKColumn* column, bool* owned) const override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    double getDataValueDouble(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    /// A new crossing is considered a yellow box.
    void init() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    void setPosition(float value) override;
    void setLength(float value) override;
    bool manyLanes() const override { return false; }
    bool allLanes() const override { return true; }
    /// Snaps the crossing to the nearer end of its section, over every lane present there.
    bool adjust() override;

    float getSafetyMarginFront() const { return safetyMarginFront; }
    void setSafetyMarginFront(float value) { safetyMarginFront = value; }
    float getSafetyMarginBack() const { return safetyMarginBack; }
    void setSafetyMarginBack(float value) { safetyMarginBack = value; }
    const QStringList& getDirectionModifiers() const { return directionModifiers; }
    bool getConsiderAsYellowBox() const;
    void setConsiderAsYellowBox(bool value);
    bool isAtTheBeginning() const;
    bool isAtTheEnd() const;

    /// The node beside the crossing: the section's origin node at its beginning, its destination node at its
    /// end.
    GKNode* getNode() const;
    /// Some signal group of the section's origin node, or failing that of its destination node, lists it.
    bool isSignalized() const;
    /// The turnings of that node the crossing covers, other than those of its own section.
    QVector<GKTurning*> getTurningsOnTop() const;
    /// The crossing's area, narrowed by inset at both ends along the section.
    QPair<GKPoints, int> getPolygon(double inset) const;
    /// The strip where pedestrians wait on that side (non-zero: left); with followOverlaps a crossing that
    /// the strip overlaps gives its own strip instead.
    GKPoints getWaitingArea(float depth, int side, bool followOverlaps) const;

    static GKColumn* safetyMarginAtt;
    static GKColumn* safetyMarginBackAtt;
    static GKColumn* directionModifiersAtt;

private:
    GKPoints getAreaFromOverlappedCrossing(GKNode* node, const GKPoints& area, float depth) const;

    float safetyMarginFront;
    float safetyMarginBack;
    QStringList directionModifiers;
};

extern "C" VRXKERNEL_EXPORT void GKPedestrianCrossingInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKPedestrianCrossingFactory(GKModel* model, GKType* type);
