#pragma once
// A layer: a geo object holding other geo objects and sub-layers, with what applies to all of them
// (drawing level and scale range, units, style, geographic reference, display transforms, editing).

#include "kernel/geometry/GKDrawStyle.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKSizeUnits.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QString>

class GKGeoModel;
class GKPoints;

class VRXKERNEL_EXPORT GKLayer : public GKGeoObject
{
    Q_DECLARE_TR_FUNCTIONS(GKLayer)
    friend class GKGeoModel;

public:
    /// 0 never drawn, 1 always drawn, 2 drawn within the scale range.
    enum GKLayerDrawMode : qint32 { eNeverDraw = 0, eAlwaysDraw = 1, eDrawInScaleRange = 2 };

    GKLayer();
    GKLayer(const GKLayer& other);
    GKLayer& operator=(const GKLayer& other);
    ~GKLayer() override;

    // GKObject and GKGeoObject overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    /// Drops objects that ended up in another layer; the geo-object step is not run for layers.
    void postRestore(GKDataStream& stream) override;
    /// This layer's tick and its parent's (one level only).
    void increaseTick() override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    bool getDataValueBool(const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    bool canBeModified() const override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;
    /// The union of the objects' and then the sub-layers' boxes.
    GKBBox getBBox() const override;

    // External contents.
    virtual void restoreExternalData();
    virtual void unloadExternalData();
    /// Moves the object, and then what is stacked on it, from this layer to newLayer.
    virtual void moveToNewLayer(GKLayer* newLayer, GKGeoObject* object);

    // Contents.
    const QList<GKGeoObject*>& getObjects() const { return objects; }
    const QList<GKLayer*>& getLayers() const { return layers; }
    /// A layer is looked for among the direct sub-layers, anything else among the direct objects.
    bool contains(GKGeoObject* object) const;
    unsigned int nbObjects(bool onlyThisLayer) const;
    /// Depth-first over the sub-layers by internal name.
    GKLayer* findLayer(const QString& internalName) const;
    void removeAllObjects(GKType* type, bool includeSubtypes);
    void selectAll();

    // Identity and drawing.
    bool isExternal() const { return external; }
    void setAsExternal(bool value) { external = value; }
    const QString& getInternalName() const { return internalName; }
    void setInternalName(const QString& value) { internalName = value; }
    GKLayerDrawMode getDrawMode() const { return drawMode; }
    void setDrawMode(GKLayerDrawMode value) { drawMode = value; }
    unsigned int getFromScale() const { return fromScale; }
    unsigned int getToScale() const { return toScale; }
    /// The smaller value becomes the lower bound (compared as signed 32-bit integers).
    void setDrawScale(unsigned int a, unsigned int b);
    /// Scale -1 stands for any scale.
    bool layerVisible(double scale) const;
    unsigned int getLevel() const { return level; }
    void setLevel(unsigned int value) { level = value; }
    bool getUseStyle() const { return useStyle; }
    void setUseStyle(bool value) { useStyle = value; }
    /// The style of the nearest layer up the tree that uses its style, else the top layer's own.
    const GKDrawStyle& getStyle() const;
    void setStyle(const GKDrawStyle& value);

    // Editing.
    void setAllowObjectsEdition(bool value) { allowEdition = value; }
    /// False as soon as one of the display transforms is in use.
    bool allowObjectsEdition() const;
    /// This layer and every layer above it allow editing (the plain flags).
    bool allowObjectsEditionRec() const;

    // Units and geography.
    GKSizeUnits getUnits() const { return units; }
    /// Raises the tick of every object of this layer so that drawers recompute.
    void setUnits(GKSizeUnits value);
    double toMeters(double value) const;
    static double toMeters(GKSizeUnits units, double value);
    GKPoint toMeters(const GKPoint& point) const;
    GKPoint toMeters(GKSizeUnits units, const GKPoint& point) const;
    void toMeters(const GKPoints& in, GKPoints& out) const;
    void toMeters(GKSizeUnits units, const GKPoints& in, GKPoints& out) const;
    /// The UTM point of this layer's zone in degrees.
    GKPoint toDegrees(const GKPoint& point) const;
    /// A metre point back into this layer's units.
    GKPoint fromMeters(const GKPoint& point) const;
    int getUTMZone() const { return utmZone; }
    bool getNorthing() const { return northing; }
    void setUTMZone(int zone, bool north);
    const QString& getCS() const { return coordinateSystem; }
    void setCS(const QString& value) { coordinateSystem = value; }

    // Display transforms.
    bool getUseRotation() const { return useRotation; }
    void setUseRotation(bool value) { useRotation = value; }
    bool getUseTranslation() const { return useTranslation; }
    void setUseTranslation(bool value) { useTranslation = value; }
    bool getUseScale() const { return useScale; }
    void setUseScale(bool value) { useScale = value; }
    double getRotation() const { return rotation; }
    void setRotation(double value) { rotation = value; }
    const GKPoint& getTranslation() const { return translation; }
    void setTranslation(const GKPoint& value);
    const GKPoint& getScale() const { return scaleFactors; }
    void setScale(const GKPoint& value);

    /// Takes the object out of the object list and returns the one that followed it.
    virtual GKGeoObject* removeWithPos(GKGeoObject* object);
    /// Inserts the object in front of `before`, or appends it when `before` is null or absent.
    virtual void addInPos(GKGeoObject* object, GKGeoObject* before);

    static GKColumn* utmZoneAtt;
    static GKColumn* levelAtt;
    static GKColumn* allowEditingAtt;

protected:
    /// A layer becomes a sub-layer (once), anything else an object.
    virtual void add(GKGeoObject* object);
    virtual bool remove(GKGeoObject* object);

    GKGeoModel* getGeoModel() const;
    void announceAdded(GKGeoObject* object, GKGeoObject* before);
    void announceRemoved(GKGeoObject* object);

private:
    /// Whether candidate is this layer or lies above it.
    bool isSelfOrAncestor(const GKLayer* candidate) const;
    /// The parent, or null when following it would loop.
    const GKLayer* parentLayer() const;

    bool useStyle;
    GKDrawStyle style;
    QList<GKLayer*> layers;
    QList<GKGeoObject*> objects;
    bool external;
    QString internalName;
    GKLayerDrawMode drawMode;
    unsigned int fromScale;
    unsigned int toScale;
    unsigned int level;
    bool allowEdition;
    GKSizeUnits units;
    int utmZone;
    bool northing;
    QString coordinateSystem;
    bool useRotation;
    bool useTranslation;
    bool useScale;
    double rotation;
    GKPoint translation;
    GKPoint scaleFactors;
    // Set while a walk over the layer tree is inside this layer, so that a damaged tree cannot loop.
    mutable bool walking;
};

extern "C" VRXKERNEL_EXPORT void GKLayerInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKLayerFactory(GKModel* model, GKType* type);
