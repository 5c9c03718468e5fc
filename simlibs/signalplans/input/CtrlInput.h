#pragma once
// What the control library reads of the kernel's nodes, signals, turnings, control plans,
// junctions and phases, as plain records. The simulators fill them from the model and hand them
// to the facade and to the plan builder; the library itself never reads the model, so it runs the
// same under every simulator and under test. Each field names the kernel value it stands for.

#include <QMap>
#include <QString>
#include <QVector>

class GKSection;

/// A turning of a node (or a null entry of a signal's turning list when `exists` is false).
struct CtrlTurningInput
{
    bool exists = true;
    GKSection* origin = nullptr; // handed unread to the simulator's identifier services
    GKSection* destination = nullptr;
    unsigned int originFromLane = 0; // kernel lane numbers of the origin lanes the turning takes
    unsigned int originToLane = 0;
    int nodeId = 0; // identifiers of the simulator's turning
    int originId = 0;
    int destinationId = 0;
    int signalCount = 0; // how many of the node's signals use the turning
};

/// A signal of a node (GKControlPlanSignal): its object id, name and turnings.
struct CtrlSignalInput
{
    unsigned int id = 0;
    QString name;
    QVector<CtrlTurningInput> turnings; // GKControlPlanSignal::getTurnings
};

/// A node of the run (GKNode).
struct CtrlNodeInput
{
    int id = 0;
    QString name;
    QString externalId;
    QVector<CtrlTurningInput> turnings; // GKNode::getTurnings
    QVector<CtrlSignalInput> nodeSignals; // GKNode::getSignals, in order: position = index + 1
    /// For hybrid runs: the value of the column "GKSection::behaviourModel" on the origin section
    /// of the node's first turning (0 when the node has no turning or the model no such column).
    short behaviourMode = 0;

    /// The 1-based position of the first signal with that id; 0 when none.
    unsigned int signalPos(unsigned int signalId) const
    {
        for (int i = 0; i < nodeSignals.size(); ++i) {
            if (nodeSignals[i].id == signalId)
                return static_cast<unsigned int>(i + 1);
        }
        return 0;
    }
};

/// A signal of a phase: its position among the node's signals (GKNode::getSignalPos of the
/// signal id; 0 when the node has no such signal) and its flashing flag.
struct CtrlPhaseSignalInput
{
    unsigned int position = 0;
    bool flashing = false;
};

/// A detector of an actuated phase (GKControlDetector with its GKDetector).
struct CtrlControlDetectorInput
{
    int id = 0; // the detector's object id
    bool locking = false; // getLocking: the detector counts vehicles
    double callDelay = 0;
    double callExtension = 0;
    int nbLanes = 1; // getToLane - getFromLane + 1 of the detector
};

/// A phase of a control junction (GKControlPhase).
struct CtrlPhaseInput
{
    int indexInRing = 0; // GKControlJunction::getPhaseIndex
    int ring = 1; // getIdRing
    int barrier = 1; // GKControlJunction::getBarrierIndex
    bool interphase = false;
    double duration = 0;
    double minDuration = 0;
    double maxDuration = 0;
    double yellowTime = -1; // getYellowTimeDuration; negative: the junction's yellow time applies
    QVector<CtrlPhaseSignalInput> phaseSignals;
    // Actuated timing, read for the phases of actuated junctions.
    int recall = 0; // getRecall: 0 none, 1 minimum, 2 maximum, 3 coordinated
    bool isDefault = false; // getIsDefault: the default phase of its barrier
    double passageTime = 0;
    double maximumInitial = 0;
    double secondsActuation = 0;
    double timeBeforeReduce = 0;
    double timeToReduce = 0;
    double minimumGap = 0;
    bool usingGapReduction = false;
    bool hold = false;
    double forceOff = 0; // points in the coordinated cycle, seconds
    double permissiveFrom = 0;
    double permissiveTo = 0;
    QVector<CtrlControlDetectorInput> detectors; // getControlDetectors, in the map's order
    // Filled from the junction by the junction control that builds the phase.
    double junctionYellowTime = 0;
    bool nodeFound = true;
};

/// A dwell phase of a bus pre-emption: its ring (from 1) and position in the ring (from 0).
struct CtrlDwellPhaseInput
{
    int ring = 1;
    int indexInRing = 0;
};

/// A bus pre-emption definition of a junction (GKBusPreemption).
struct CtrlBusPreemptionInput
{
    QVector<CtrlDwellPhaseInput> dwellPhases; // getDwellPhases, in the order they were added
    QVector<int> ptLines; // public-transport line ids
    QVector<int> requestDetectors; // getDetectorPriorityRequest
    QVector<int> endDetectors; // getDetectorPriorityEnd
    double delayTime = 0;
    double inhibitTime = 0;
    double minDwellGreen = 0;
    double maxDwellGreen = 0;
    double reserveTime = 0;
    int type = 0; // getType, passed on unchanged
};

/// A junction of a control plan (GKControlJunction).
struct CtrlJunctionInput
{
    int nodeId = 0; // getNode
    /// Kernel control type: 0 unspecified, 1 uncontrolled, 2 fixed, 3 external, 4 actuated.
    int type = 0;
    double offset = 0;
    double yellowTime = 0;
    int redPercentageInYellowTime = 50;
    /// The model's catalog holds the junction's node id as a node.
    bool nodeFound = true;
    /// The junction's control in the master plan began before this plan's start.
    bool continuesFromLastInterval = false;
    QVector<CtrlPhaseInput> phases; // after sortPhases: by ring, then start
    // Actuated junctions.
    int nbBarriers = 1; // getNbBarriers: the number of barrier times, or 1
    bool restInRed = false;
    bool singleEntry = false;
    QVector<CtrlBusPreemptionInput> busPreemptions; // getBusPreemptionList

    /// getNbRings: the largest ring number among the phases, at least 1.
    int nbRings() const
    {
        int rings = 1;
        for (const CtrlPhaseInput& phase : phases)
            rings = phase.ring > rings ? phase.ring : rings;
        return rings;
    }
};

/// The control of a ramp metering in a control plan (GKControlMetering and its kinds).
struct CtrlMeteringControlInput
{
    /// The run-time class of the kernel record; a flow ALINEA record is also a flow record.
    enum Kind { None = 0, Green, Flow, FlowAlinea, Delay };
    Kind kind = None;
    /// getControlMeteringType: 0 unspecified, 1 uncontrolled, 2 fixed, 3 external.
    int type = 0;
    // Green time (GKControlGreenMetering), seconds.
    double green = 0;
    double minGreen = 0;
    double maxGreen = 0;
    double cycle = 0;
    double offset = 0;
    double yellowTime = 0;
    int redPercentageInYellowTime = 50;
    bool flashInGreen = false;
    // Flow (GKControlFlowMetering), vehicles per hour.
    double flow = 0;
    double minFlow = 0;
    double maxFlow = 0;
    // Flow ALINEA (GKControlFlowAlineaMetering).
    double kr = 0; // vehicles per hour per percent
    double desiredOccupancy = 0; // percent
    double calculationInterval = 0; // whole seconds (GKTimeDuration::toSeconds)
    // Delay (GKControlDelayMetering), seconds.
    double mean = 0;
    double deviation = 0;
};

/// One item of the master control plan's schedule with its control plan.
struct CtrlPlanInput
{
    bool hasPlan = true; // false: no control plan applies; the plan is "Uncontrolled"
    QString name;
    double start = 0; // time of day, seconds since midnight
    double duration = 0;
    double offset = 0; // the control plan's global offset
    QMap<int, CtrlJunctionInput> junctions; // by node id
    QMap<int, CtrlMeteringControlInput> meterings; // by metering id
};

/// A ramp metering of the run.
struct CtrlMeteringInput
{
    int id = 0;
    QString name;
    int type = 0; // kernel "Metering Type": 0 green time, 1 flow, 2 delay, 3 flow ALINEA
    unsigned int vehFlow = 0; // vehicles per green
    double length = 0;
    QVector<int> rampDetectors; // detector ids, in the metering's map order
    QVector<int> downstreamDetectors; // GKMetering::getDownstreamDetectors
};
