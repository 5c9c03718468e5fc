#pragma once
// A vehicle of a running microscopic simulation as a model object: it points at the kernel's
// vehicle record and answers its attribute values from it, so the kernel stays the only owner of
// the vehicle's dynamic state.

#include "kernel/geometry/GKDPoint.h"
#include "plugins/micro/vemoramicro_export.h"

#include <QCoreApplication>
#include <QDateTime>

class GKMobileAgent;
class GKSection;
class GVemoraRunVehicles;

/// The columns of the simulated-vehicle types of one model. Held per model, so that a vehicle
/// never reaches a column of another (or a closed) model.
struct VEMORAMICRO_EXPORT GKSimVehicleColumns
{
    GKColumn* vehicleTypeAtt = nullptr;
    GKColumn* originCentroidAtt = nullptr;
    GKColumn* destinationCentroidAtt = nullptr;
    GKColumn* speedAtt = nullptr;
    GKColumn* accelerationAtt = nullptr;
    GKColumn* distanceAtt = nullptr;
    GKColumn* systemTimeAtt = nullptr;
    GKColumn* turnAreaAtt = nullptr;
    GKColumn* lostAtt = nullptr;
    GKColumn* publicTransportAtt = nullptr;
    GKColumn* fleetAtt = nullptr;
    GKColumn* enroutedAtt = nullptr;
    GKColumn* equippedAtt = nullptr;
    GKColumn* trackedAtt = nullptr;
    GKColumn* vemoraIdAtt = nullptr;
    GKColumn* reactionTimeAtt = nullptr;
    GKColumn* reactionTimeAtStopAtt = nullptr;
    GKColumn* reactionTimeAtTrafficLightAtt = nullptr;
    GKColumn* lengthAtt = nullptr;
    GKColumn* widthAtt = nullptr;
    GKColumn* pathTypeAtt = nullptr;
    GKColumn* nbLostTurningsAtt = nullptr;
    GKColumn* firstLostWhereAtt = nullptr;
    GKColumn* distanceTSAtt = nullptr;
    GKColumn* speedTSAtt = nullptr;
    GKColumn* accelerationTSAtt = nullptr;
    GKColumn* ptLineAtt = nullptr;
};

class VEMORAMICRO_EXPORT GKSimVehicle : public GKDPoint
{
    Q_DECLARE_TR_FUNCTIONS(GKSimVehicle)
public:
    GKSimVehicle();
    GKSimVehicle(const GKSimVehicle&) = delete;
    GKSimVehicle& operator=(const GKSimVehicle&) = delete;
    ~GKSimVehicle() override;

    /// The columns of the model's simulated-vehicle types; all null for a model without them.
    static const GKSimVehicleColumns& getColumns(const GKModel* model);
    /// The model's entry, made for a type being initialised; forgotten when the type goes.
    static GKSimVehicleColumns& columnsForType(GKModel* model, GKType* type);
    /// Adds the three time-series columns to the model's "GKSimVehicle" type once per model.
    void initColumns();

    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    double getDataValueDouble(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    const QString& getDataValueString(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    bool getDataValueBool(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    QString getToolTipString() const override;
    bool canBeGrouped() const override { return false; }
    /// A simulated vehicle is not moved by editing.
    void translate(const GKPoint&) override { }
    GKBBox getBBox() const override;

    void setSimulator(GVemoraRunVehicles* value) { simulator = value; }
    GVemoraRunVehicles* getSimulator() const { return simulator; }
    void setVemoraVehicle(void* value) { vemoraVehicle = value; }
    void* getVemoraVehicle() const { return vemoraVehicle; }
    unsigned int getVemoraId() const;
    void setVehicleType(const GKMobileAgent* value) { vehicleType = value; }
    const GKMobileAgent* getVehicleType() const { return vehicleType; }
    void setVehicleShape3D(int value) { shape3D = value; }
    int getVehicleShape3D() const { return shape3D; }
    void setCurrentObject(const GKGeoObject* value) { currentObject = value; }
    const GKGeoObject* getCurrentObject() const { return currentObject; }

    double getLength() const;
    double getWidth() const;
    double getTotalDistance() const;
    /// Current speed in km/h (single-precision factor, as the kernel's API reports it).
    double getSpeedKmh() const;
    /// (current − previous speed) / step, m/s²; 0 without a step length.
    double getAcceleration() const;
    bool isDoingAStop() const;

    /// Front, back, and the position before the latest move.
    void setPosition(const GKPoint& front, double backX, double backY, double backZ);
    void calcCurrentMidPos();
    const GKPoint& getCurrentBackPos() const { return backPosition; }
    const GKPoint& getCurrentMidPos() const { return midPosition; }
    const GKPoint& getLastPosition() const { return lastPosition; }
    void setLengthOut(double value) { lengthOut = value; }
    double getLengthOut() const { return lengthOut; }

    /// Takes a kernel lane (numbered from the other side of the section) as a model lane.
    void setGKLane(int kernelLane, GKSection* section);
    int getGKLane() const { return lane; }
    void setNextGKSection(GKSection* section, int kernelLane);
    void setNextNextGKSection(GKSection* section, int kernelLane);
    GKSection* getNextGKSection() const { return nextSection; }
    int getNextGKLane() const { return nextLane; }
    GKSection* getNextNextGKSection() const { return nextNextSection; }
    int getNextNextGKLane() const { return nextNextLane; }

    /// Centroid identifiers of an O/D vehicle; 0 for any other.
    unsigned int getOriginCentroid() const;
    unsigned int getDestinationCentroid() const;
    bool isLost() const;
    bool isPublicTransport() const;
    bool isFleetVehicle() const;
    bool isEnRouted() const;
    bool isEquipped() const;
    bool isTracked() const;
    int getPathType() const;

    void setTurnArea(int value) { turnArea = value; }
    int getTurnArea() const { return turnArea; }
    /// Leaving the stopped state raises last stopped; a change ticks.
    void setStopped(bool value);
    bool isStopped() const { return stopped; }
    void setLastStopped(bool value) { lastStopped = value; }
    bool isLastStopped() const { return lastStopped; }
    void setInsideBusTerminus(bool) { }
    bool isInsideBusTerminus() const;
    bool isArticulated() const { return articulated; }
    void setArticulated(bool value) { articulated = value; }

    bool getCollectTS() const { return collectTS; }
    const QDateTime& getStartTimeCollectTS() const { return startTimeCollectTS; }
    /// Starts (first values appended) or stops (series cleared, kept) the vehicle's own series.
    void setCollectTS(bool value);
    /// Appends the current distance, speed and acceleration to the vehicle's series.
    void appendTSValues();
    bool isValid() const { return true; }

protected:
    const GKSimVehicleColumns& columns() const { return getColumns(getModel()); }

private:
    void* vemoraVehicle = nullptr;
    GVemoraRunVehicles* simulator = nullptr;
    int turnArea = 2;
    GKPoint backPosition;
    GKPoint midPosition;
    double lengthOut = 0.0;
    int lane = -1;
    int nextLane = -1;
    int nextNextLane = -1;
    GKSection* nextSection = nullptr;
    GKSection* nextNextSection = nullptr;
    const GKGeoObject* currentObject = nullptr;
    const GKMobileAgent* vehicleType = nullptr;
    int shape3D = -1;
    bool stopped = false;
    bool lastStopped = false;
    bool articulated = false;
    bool collectTS = false;
    QDateTime startTimeCollectTS;
    GKPoint lastPosition;
};

extern "C" {
VEMORAMICRO_EXPORT void GKSimVehicleInitType(GKModel* model, GKType* type);
VEMORAMICRO_EXPORT GKObject* GKSimVehicleFactory(GKModel* model, GKType* type);
}
