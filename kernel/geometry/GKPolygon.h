#pragma once
// Closed area of the model: a polyline whose last point joins its first, with a brush and face textures,
// answering which objects lie in the area and where traffic enters and leaves it.

#include "kernel/geometry/GKPolyline.h"
#include "kernel/vrxkernel_export.h"

#include <QColor>
#include <QSet>

#include <memory>

class GKNode;
class GKSection;
class GKTextureApplied;
class QMimeData;

class VRXKERNEL_EXPORT GKPolygon : public GKPolyline
{
    Q_DECLARE_TR_FUNCTIONS(GKPolygon)
public:
    /// 0 classifies every kind of geo object; any other value only road sections and nodes.
    enum GKObjectsClassification { eAllObjects = 0, eNetworkObjects = 1 };

    GKPolygon();
    /// Copies the polyline part and the brush.
    GKPolygon(const GKPolygon& other);
    GKPolygon& operator=(const GKPolygon& other);
    ~GKPolygon() override;

    // Overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// True for data that carries a texture.
    bool canDecode(const QMimeData* data) const override;
    GKObject* clone() const override;
    QVariant* getDataValue(const GKColumn* column, bool* owned) const override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    /// Deletes the selected points while at least three remain, else the whole object.
    GKObjectDelCmd* getDelCmd() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;
    /// A cut when the line meets the outline at least twice.
    GKGeoObjectCutCmd* getCutCmd(const GKPoint& a, const GKPoint& b, bool flag) override;
    /// As the polyline, the closing edge included.
    GKGeoContainer doGetContainedWay(
        const GKBBox& objectBox, const GKPoints& polygon, const GKBBox& polygonBox) const override;

    // Area questions.
    /// The geo objects in the area, over one layer or, with a null layer, all of them.
    virtual QSet<GKGeoObject*> classifyObjects(GKObjectsClassification mode, GKLayer* layer);
    /// True when one of the node's turnings lies wholly inside.
    virtual bool isNodeInside(GKNode* node);
    bool isSectionEntranceGate(GKSection* section);
    bool isSectionExitGate(GKSection* section);

    // Brush and textures.
    QColor getBrushColor() const;
    int getBrushStyle() const;
    /// The brush setters do not advance the drawing tick.
    void setBrushColor(const QColor& value);
    void setBrushStyle(int value);
    bool isFilled() const;
    const GKTextureApplied& getTopTexture() const;
    const GKTextureApplied& getBottomTexture() const;
    void setTopTexture(const QString& name, int horizontalRepetitions, int verticalRepetitions);
    void setBottomTexture(const QString& name, int horizontalRepetitions, int verticalRepetitions);
    /// Whether the polygon keeps a brush of its own rather than the default one.
    bool hasBrush() const { return brush != nullptr; }

    static GKColumn* brushStyleAttr;
    static GKColumn* brushColorAttr;

private:
    struct Brush;
    Brush& getCreateBrush();
    /// Keeps a brush record only when a value differs from the default brush.
    void setBrushFromStored(
        const QColor& color, qint32 style, const GKTextureApplied& top, const GKTextureApplied& bottom);
    /// Whether the section crosses in (entrance) or out of the area.
    bool isSectionGate(GKSection* section, bool entrance);

    std::unique_ptr<Brush> brush;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKPolygonFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKPolygonInitType(GKModel* model, GKType* type);
