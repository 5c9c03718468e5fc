#pragma once
// A group of geo objects that are selected, moved, rotated, scaled and raised together.

#include "kernel/geometry/GKGeoObject.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class VRXKERNEL_EXPORT GKGeoObjectGroup : public GKGeoObject
{
public:
    GKGeoObjectGroup();
    GKGeoObjectGroup(const GKGeoObjectGroup& other);
    GKGeoObjectGroup& operator=(const GKGeoObjectGroup& other);
    ~GKGeoObjectGroup() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Members found invalid leave the group; a group left empty is invalid itself.
    bool checkForValidity(GKDataStream& stream) override;
    /// Keeps the member list; the members' group pointers are left alone.
    GKObject* clone() const override;
    GKObjectDelCmd* getDelCmd() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;
    void translate(const GKPoint& offset) override;
    void rotate(const GKPoint& centre, double angle) override;
    void scale(const GKPoint& factors) override;
    /// The first member's altitude; the group's own without members.
    double getAltitude() const override;
    void setAltitude(double value) override;
    GKBBox getBBox() const override;

    /// Ignores null, members and anything that would make a group contain itself.
    void addObject(GKGeoObject* object);
    void removeObject(GKGeoObject* object);
    bool contains(GKGeoObject* object) const;
    const QVector<GKGeoObject*>& getObjects() const { return objects; }

private:
    /// Appends a member not yet in the group and ticks.
    bool join(GKGeoObject* object);
    /// Whether the group is the object or lies, member by member, inside it.
    bool isInside(const GKGeoObject* object) const;

    QVector<GKGeoObject*> objects;
    // Set while an operation runs through the members, so that damaged nesting cannot loop.
    mutable bool walking;
};

extern "C" VRXKERNEL_EXPORT void GKGeoObjectGroupInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKGeoObjectGroupFactory(GKModel* model, GKType* type);
