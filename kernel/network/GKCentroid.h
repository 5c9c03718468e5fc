#pragma once
// Centroid: a zone where trips start or end, joined to sections and nodes by its connections, each carrying
// a share of the zone's trips. Drawn as a marker at its position; its polygon is normally collapsed there.

#include "kernel/core/GKObjectConnection.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKCenConnection;
class GKCentroidConfiguration;

class VRXKERNEL_EXPORT GKCentroid : public GKPolygon
{
    Q_DECLARE_TR_FUNCTIONS(GKCentroid)
public:
    /// Which connections the centroid has: from-connections make it a destination, to-connections an origin.
    enum GKCentroidTypes : qint32 { eFrom = 0, eTo = 1, eFromTo = 2, eNotConnected = 3 };
    /// Which side keeps the user's percentages; the other sides are spread evenly after a change.
    enum GKCentroidPercentages : qint32 {
        eNoPercentages = 0,
        eOriginPercentages = 1,
        eDestinationPercentages = 2,
        eBothPercentages = 3,
        eSamePercentages = 4
    };

    GKCentroid();
    ~GKCentroid() override;

    // GKObject overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// False without a valid configuration.
    bool checkForValidity(GKDataStream& stream) override;
    /// A centroid read without configuration joins the model's active one.
    void postRestore(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    /// The object's rule and its configuration's.
    bool canBeDeleted() const override;
    bool canBeModified() const override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    // GKGeoObject overrides.
    void translate(const GKPoint& offset) override;
    void rotate(const GKPoint& centre, double angle) override;
    /// The list changes, then the percentages (unless restoring) and the centroid type follow.
    void addConnection(GKObjectConnection* connection) override;
    void removeConnection(GKObjectConnection* connection) override;
    void removeAllConnections(GKObjectDeletionBehaviour behaviour) override;

    /// The polygon's centre when automatic, else the manual position.
    virtual GKPoint getPosition() const;
    /// Moves the polygon's centre onto the point, or makes a polygon of three points there.
    virtual void setFromPosition(const GKPoint& point);
    virtual bool isOrigin() const;
    virtual bool isDestination() const;

    void setAutoPosition(bool value) { automaticPosition = value; }
    bool isAutoPosition() const { return automaticPosition; }
    /// Clears the automatic flag.
    void setManualPosition(const GKPoint& point);

    /// Derived from the connection list whenever it is asked, so that no load order leaves it stale.
    GKCentroidTypes getCentroidType() const;
    GKCentroidPercentages getConsPercentages() const { return considerPercentages; }
    /// Recalculates nothing.
    void setConsPercentages(GKCentroidPercentages value);
    bool isActive() const { return active; }
    void setActive(bool value) { active = value; }
    bool useInMatrix() const { return inMatrix; }
    void setUseInMatrix(bool value) { inMatrix = value; }
    bool getUseBestEntrance() const { return useBestEntrance; }
    void setUseBestEntrance(bool value) { useBestEntrance = value; }
    bool getShowConnections() const { return showConnections; }
    void setShowConnections(bool value) { showConnections = value; }
    GKCentroidConfiguration* getCentroidConfiguration() const { return configuration; }
    /// Set by the configuration when it takes the centroid in.
    void setCentroidConfiguration(GKCentroidConfiguration* value) { configuration = value; }

    /// By object id.
    bool operator<(const GKCentroid& other) const { return isLessThan(&other); }
    bool isLessThan(const GKCentroid* other) const;

    /// Sets the type of one of its connections and recalculates as a connection change does.
    void changeConnectionType(GKCenConnection* connection, GKObjectConnection::GKObjectConnectionType type);
    void recalculatePercentages();
    /// Connections of any kind whose type is not 0 (not 1 for the "to" count).
    int getNumberConnectionsFrom() const;
    int getNumberConnectionsTo() const;
    /// The centroid type that the centroid connections to that object alone would give.
    GKCentroidTypes objectConnectionType(const GKGeoObject* object) const;
    /// Every centroid connection of this one has a match (same type and object) in the other's; unless
    /// subset, both lists have the same length too.
    bool hasTheSameConnections(const GKCentroid* other, bool subset) const;
    /// Points the centroid connections of that type from one object to another; recalculates nothing.
    void changeConnectionsToAnotherObject(
        GKGeoObject* from, GKGeoObject* to, GKObjectConnection::GKObjectConnectionType type);
    /// Places the centroid at the end of the section (or the node) of its last connection.
    void setPositionByConnections();

    static GKColumn* centroidConfigurationAttr;
    static GKColumn* centroidTypeAttr;
    static GKColumn* centroidConsiderPercentagesAttr;

protected:
    void recalculatePercentagesDestination();
    void recalculatePercentagesOrigin();

private:
    /// Spreads 100 % evenly over the centroid connections of that type.
    void spreadPercentages(GKObjectConnection::GKObjectConnectionType type);
    void connectionsChanged();

    bool automaticPosition;
    GKPoint manualPosition;
    GKCentroidPercentages considerPercentages;
    bool active;
    bool inMatrix;
    bool useBestEntrance;
    bool showConnections;
    GKCentroidConfiguration* configuration;
    bool restoring;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKCentroidFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKCentroidInitType(GKModel* model, GKType* type);
