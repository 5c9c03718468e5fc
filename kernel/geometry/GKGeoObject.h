#pragma once
// Base of every model object with a place on the map: layer, selection, marks, stacking, connections and
// group.

#include "kernel/core/GKObject.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QVector>

class GKGeoObjectCutCmd;
class GKGeoObjectGroup;
class GKLayer;
class GKObjectConnection;
class GKPoints;

/// What a container does with the objects it lets go of: 0 deletes them, any other value only forgets them.
enum GKObjectDeletionBehaviour : int { eDeleteObjects = 0, eDontDeleteObjects = 1 };

class VRXKERNEL_EXPORT GKGeoObject : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKGeoObject)
public:
    /// How an object lies in a selection polygon.
    enum GKGeoContainer { eOutside = 0, ePartiallyInside = 1, eInside = 2 };
    /// How an object's connections reach one other object (see objectConnectionType).
    enum GKConnectionTypes {
        eConnectionTypeA = 0,
        eConnectionTypeB = 1,
        eConnectionTypeBoth = 2,
        eConnectionTypeNone = 3
    };

    GKGeoObject();
    /// Copies flags, layer, bottom object, group, altitude and label placement; lists start empty.
    GKGeoObject(const GKGeoObject& other);
    /// Copies the object part, then drops the marks, the top list and the bottom object of this one.
    GKGeoObject& operator=(const GKGeoObject& other);
    ~GKGeoObject() override;

    // GKObject overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    void postRestore(GKDataStream& stream) override;
    /// Advances this object's tick and, up the stack, that of every object placed on it.
    void increaseTick() override;
    GKObject* clone() const override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    double getDataValueDouble(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    bool canBeModified() const override;
    QString getToolTipString() const override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    // Operations of drawable objects.
    virtual void selected(bool value);
    virtual bool isSelected() const;
    /// True when the object belongs to no group.
    virtual bool canBeGrouped() const;
    virtual void setLayer(GKLayer* value);
    virtual void translate(const GKPoint& offset);
    virtual void rotate(const GKPoint& centre, double angle);
    virtual void scale(const GKPoint& factors);
    virtual double getAltitude() const;
    virtual void setAltitude(double value);
    /// The object's 3D box; empty in the base.
    virtual GKBBox getBBox() const;
    /// A ready cut for the line from a to b, owned by the caller; null when the object cannot be cut.
    virtual GKGeoObjectCutCmd* getCutCmd(const GKPoint& a, const GKPoint& b, bool flag);
    /// How the object, whose box is objectBox, lies in the polygon; the base judges by the box alone.
    virtual GKGeoContainer doGetContainedWay(
        const GKBBox& objectBox, const GKPoints& polygon, const GKBBox& polygonBox) const;
    /// The owned connection list, or null while the object keeps none.
    virtual QVector<GKObjectConnection*>* getConnections() const;
    virtual void addConnection(GKObjectConnection* connection);
    virtual void removeConnection(GKObjectConnection* connection);
    virtual void changeConnectionObject(GKGeoObject* from, GKGeoObject* to);
    virtual void removeAllConnections(GKObjectDeletionBehaviour behaviour);
    /// True unless a connection already leads to the object.
    virtual bool acceptConnection(GKGeoObject* object) const;

    /// doGetContainedWay with the object's own box.
    GKGeoContainer getContainedWay(const GKPoints& polygon, const GKBBox& polygonBox) const;

    // Layer, group and label.
    GKLayer* getLayer() const { return layer; }
    GKGeoObjectGroup* getGroup() const { return group; }
    void setGroup(GKGeoObjectGroup* value) { group = value; }
    bool isLabeled() const { return labeled; }
    void setLabeled(bool value) { labeled = value; }
    const GKPoint& getSpotOffset() const { return spotOffset; }
    void setSpotOffset(const GKPoint& value);
    float getSpotAngle() const { return spotAngle; }
    void setSpotAngle(float value) { spotAngle = value; }

    // Marks.
    /// The mark list, or null before the first mark.
    QVector<int>* getMarks() const { return marks; }
    void addMark(int mark);
    /// A non-zero mark becomes the only one; 0 empties an existing list.
    void setMark(int mark);
    void unmark();
    int getMark() const;
    int getMark(int index) const;
    int getNumberOfMarks() const;

    // Stacking.
    GKGeoObject* getBottomObject() const { return bottomObject; }
    void setBottomObject(GKGeoObject* value) { bottomObject = value; }
    /// The objects placed on this one, in order, or null when there never were any.
    QVector<GKGeoObject*>* getTopObjects() const { return topObjects; }
    void addTopObject(GKGeoObject* object);
    void addTopObjectInPos(GKGeoObject* object, GKGeoObject* before);
    bool removeTopObject(GKGeoObject* object);
    /// Removes the object from the top list and returns the one that followed it; its bottom is kept.
    GKGeoObject* removeTopObjectWithPos(GKGeoObject* object);

    // Connections to one object.
    /// A new vector, owned by the caller, of the connections that lead to the object.
    QVector<GKObjectConnection*>* getConnections(const GKGeoObject* object) const;
    bool anyConnection(const GKGeoObject* object) const;
    GKConnectionTypes objectConnectionType(const GKGeoObject* object) const;

    // Models being simulated.
    static void setInSimulation(GKModel* model, bool value);
    static bool inSimulation(GKModel* model);

    static GKColumn* markAtt;
    static GKColumn* altitudeAtt;
    static GKColumn* numberOfConnectionsAtt;
    static GKColumn* layerAtt;
    static GKColumn* groupAtt;

private:
    void dropTopObjects();
    void leaveBottomObject();
    /// Stands this object on the bottom read from a record, listed there, so both sides always agree.
    void linkToBottom(GKGeoObject* bottom);
    /// Adds a top read from a record unless it is already listed.
    void listTopObject(GKGeoObject* top);

    bool isSelectedFlag;
    bool labeled;
    QVector<int>* marks;
    GKLayer* layer;
    GKGeoObject* bottomObject;
    QVector<GKGeoObject*>* topObjects;
    QVector<GKObjectConnection*>* connections;
    GKGeoObjectGroup* group;
    double altitude;
    GKPoint spotOffset;
    float spotAngle;

    static QMap<GKModel*, bool> beingSimulated;
};

extern "C" VRXKERNEL_EXPORT void GKGeoObjectInitType(GKModel* model, GKType* type);
