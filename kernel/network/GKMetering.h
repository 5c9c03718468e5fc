#pragma once
// Ramp metering across every lane of a section: its kind, platoon size, the detectors adaptive kinds
// measure with and, during a simulation, the state of each lane.

#include "kernel/network/GKSectionObject.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QVector>

class GKDetector;

class VRXKERNEL_EXPORT GKMetering : public GKSectionObject
{
    Q_DECLARE_TR_FUNCTIONS(GKMetering)
public:
    enum GKMeteringType : qint32 { eGreenTime = 0, eFlow = 1, eDelay = 2, eFlowAlinea = 3 };
    enum GKMetering3DDrawMode : qint32 { eTrafficLight = 0, eBarrier = 1 };
    /// 0 to 2 steady; 3 flashes state 1, 4 flashes state 0, 5 flashes state 2.
    enum GKMeteringState : qint32 {
        eState0 = 0,
        eState1 = 1,
        eState2 = 2,
        eFlashing1 = 3,
        eFlashing0 = 4,
        eFlashing2 = 5
    };
    typedef QMap<int, GKDetector*> Detectors;

    GKMetering();
    /// The model stops telling it about its detectors.
    ~GKMetering() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Registers the interests in the detectors read.
    void postRestore(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override;
    /// The detector goes from both lists.
    GKObjectConnectionDelCmd* getDelConnectionCmd(GKObject* other) override;
    void nonCommandObjectRemoved(GKObject* object) override;
    void init() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;
    bool oneLane() const override { return false; }
    bool manyLanes() const override { return false; }
    bool allLanes() const override { return true; }
    bool fixedWidth() const override { return true; }
    bool canBePlacedOutside() const override { return false; }
    bool fixedLane() const override { return true; }

    /// Vehicles released per lane at each green.
    unsigned int getVehFlow() const { return vehFlow; }
    void setVehFlow(unsigned int value) { vehFlow = value; }

    const Detectors& getRampDetectors() const { return rampDetectors; }
    void setRampDetectors(const Detectors& value);
    void addRampDetector(GKDetector* detector);
    void removeRampDetector(GKDetector* detector);
    void clearRampDetectors();
    const Detectors& getDownstreamDetectors() const { return downstreamDetectors; }
    void setDownstreamDetectors(const Detectors& value);
    void addDownstreamDetector(GKDetector* detector);
    void removeDownstreamDetector(GKDetector* detector);
    void clearDownstreamDetectors();

    /// 1 for a lane without entry.
    GKMeteringState getState(int lane) const;
    /// Lane -1 sets every entry present; another lane grows the list up to it.
    void setState(int lane, GKMeteringState state);
    const QVector<GKMeteringState>& getStates() const { return states; }
    void setStates(const QVector<GKMeteringState>& value) { states = value; }

    static GKColumn* typeAtt;
    static GKColumn* draw3DAtt;

private:
    void watch(GKDetector* detector);
    /// Drops the interest once neither list holds the detector.
    void unwatch(GKDetector* detector);

    unsigned int vehFlow;
    Detectors rampDetectors;
    Detectors downstreamDetectors;
    QVector<GKMeteringState> states;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKMeteringFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKMeteringInitType(GKModel* model, GKType* type);
