#pragma once
// Part of a circle drawn from a start angle to an end angle, both in degrees from the x axis.

#include "kernel/geometry/GKCircle.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKArc : public GKCircle
{
public:
    /// Both angles start at 0; creators set them.
    GKArc();
    GKArc(const GKArc& other);
    GKArc& operator=(const GKArc& other);
    ~GKArc() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObject* clone() const override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    float getStartAngle() const { return startAngle; }
    void setStartAngle(float value) { startAngle = value; }
    float getEndAngle() const { return endAngle; }
    void setEndAngle(float value) { endAngle = value; }

private:
    float startAngle;
    float endAngle;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKArcFactory(GKModel* model, GKType* type);
