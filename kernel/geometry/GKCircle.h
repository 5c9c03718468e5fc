#pragma once
// Circle drawn around a point object's position, with a radius, a pen and a brush.

#include "kernel/geometry/GKDPoint.h"
#include "kernel/geometry/GKSizeUnits.h"
#include "kernel/vrxkernel_export.h"

#include <QColor>

class VRXKERNEL_EXPORT GKCircle : public GKDPoint
{
    Q_DECLARE_TR_FUNCTIONS(GKCircle)
public:
    GKCircle();
    GKCircle(const GKCircle& other);
    GKCircle& operator=(const GKCircle& other);
    ~GKCircle() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObject* clone() const override;
    QVariant* getDataValue(const GKColumn* column, bool* owned) const override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    double getDataValueDouble(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;
    /// The circle's square around the centre.
    GKBBox getBBox() const override;

    float getRadius() const { return radius; }
    /// A radius below gkMinRadius is ignored.
    void setRadius(float value);

    // Plain accessors: no tick, no status change.
    Qt::PenStyle getPenStyle() const { return penStyle; }
    void setPenStyle(Qt::PenStyle value) { penStyle = value; }
    const QColor& getPenColor() const { return penColor; }
    void setPenColor(const QColor& value) { penColor = value; }
    float getPenSize() const { return penSize; }
    void setPenSize(float value) { penSize = value; }
    GKSizeUnits getPenSizeUnits() const { return penSizeUnits; }
    void setPenSizeUnits(GKSizeUnits value) { penSizeUnits = value; }
    Qt::BrushStyle getBrushStyle() const { return brushStyle; }
    void setBrushStyle(Qt::BrushStyle value) { brushStyle = value; }
    const QColor& getBrushColor() const { return brushColor; }
    void setBrushColor(const QColor& value) { brushColor = value; }

    static const float gkMinRadius;
    static GKColumn* radiusAtt;
    static GKColumn* penStyleAttr;
    static GKColumn* penColorAttr;
    static GKColumn* penSizeAttr;
    static GKColumn* brushStyleAttr;
    static GKColumn* brushColorAttr;

private:
    float radius;
    Qt::PenStyle penStyle;
    QColor penColor;
    float penSize;
    GKSizeUnits penSizeUnits;
    Qt::BrushStyle brushStyle;
    QColor brushColor;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKCircleFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKCircleInitType(GKModel* model, GKType* type);
