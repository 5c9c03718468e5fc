#pragma once
// Signal heads: what a control shows on a set of lane entities, the head of a junction's signal
// group or of a ramp metering. A red head is represented in the simulator by a stop vehicle on
// each of its lane entities (or, handled per turning, by closed turnings or metering).

#include "simlibs/signalplans/signalplans_export.h"

#include <vector>

class CanviEstat;
class CtrlMetering;
class CtrlNode;
class CtrlReaccio;
class CtrlSignalGroup;

class SIGNALPLANS_EXPORT Semafor
{
public:
    enum State { Red = 0, Green = 1, Yellow = 2, FlashingGreen = 3, FlashingRed = 4, FlashingYellow = 5 };
    enum Type { GreenTimeMetering = 1, FlowMetering = 2, SignalGroupHead = 3, DelayMetering = 4 };

    static bool IsGreenState(int state) { return state == Green || state == FlashingGreen; }
    static bool IsRedState(int state) { return state == Red || state == FlashingRed; }
    static bool IsYellowState(int state) { return state == Yellow || state == FlashingYellow; }

    Semafor(int entityCount, int type);
    Semafor(const Semafor&) = delete;
    Semafor& operator=(const Semafor&) = delete;
    virtual ~Semafor();

    /// Releases what the head holds in the simulator, state red, nothing pending.
    virtual void Reset() = 0;
    virtual int GetIdArc(int entity) const = 0;
    virtual void* GetpArc(int entity) const = 0;
    virtual int GetIdEntity(int entity) const = 0;
    /// Position of the stop on the entity; -1.0 for signal group heads.
    virtual double GetDistance(int entity) const;
    virtual double GetLength(int entity) const;
    virtual void AddEntity(int arcId, int lane, double distance);
    virtual bool GetEntityShared(int entity) const;
    virtual double GetDistanceofEntity(int arcId, int lane) const;
    /// The number of the head's connections leaving that arc; -1 for metering heads.
    virtual int GetNbCnxaAffected(int arcId) const;
    /// The destination arcs of the first n connections leaving that arc.
    virtual void GetDestinationArc(int arcId, int n, int* destinations) const;
    virtual CtrlSignalGroup* GetSignalGroup() const;
    /// Entity count, state and type of the other head.
    virtual void Copy(const Semafor& other);

    int GetNbEntities() const { return entityCount; }
    int GetState() const { return state; }
    void SetState(int value) { state = static_cast<unsigned char>(value); }
    int GetType() const { return type; }
    void* GetVehicleSemafor(int entity) const { return stopVehicles[static_cast<size_t>(entity)]; }
    void SetVehicleSemafor(void* handle, int entity) { stopVehicles[static_cast<size_t>(entity)] = handle; }
    CtrlReaccio* GetEventReaccioPending() const { return pendingReaction; }
    void SetEventReaccioPending(CtrlReaccio* value) { pendingReaction = value; }
    CanviEstat* GetEventCanviEstatPending() const { return pendingStateChange; }
    void SetEventCanviEstatPending(CanviEstat* value) { pendingStateChange = value; }

    /// Whether the head's green reaches the simulator per turning (or metering) rather than per lane.
    bool ChangesByTurning() const;
    /// Places a stop vehicle on every lane entity; a shared entity stops only this head's turnings.
    void PlaceStopVehicles(int flag);
    /// Stops the head's traffic in the simulator now, without a reaction: per turning, or by stop
    /// vehicles and the turnings' red on red.
    void StopAtOnce();
    /// Releases the given stop vehicles of the head's entities and sets them to null.
    void ReleaseStopVehicles(std::vector<void*>& vehicles) const;
    /// The stop vehicles, taken away from the head.
    std::vector<void*> TakeStopVehicles();

    // Per-turning services over the connections of a signal group head (nothing for other heads).
    void TurningsToGreen() const;
    void TurningsToRed() const;
    void TurningsToGreenRTOR() const;
    void TurningsToRedRTOR() const;

protected:
    /// Clears state and pending references, without touching the event lists.
    void ClearState();

    unsigned char entityCount;
    unsigned char state;
    unsigned char type;
    std::vector<void*> stopVehicles;
    CtrlReaccio* pendingReaction;
    CanviEstat* pendingStateChange;
};

/// The head of a junction's signal group; its entities are the signal group's.
class SIGNALPLANS_EXPORT SemaforSignalGroup : public Semafor
{
public:
    SemaforSignalGroup(CtrlNode* junction, int entityCount, CtrlSignalGroup* signalGroup);
    ~SemaforSignalGroup() override;

    void Reset() override;
    int GetIdArc(int entity) const override;
    void* GetpArc(int entity) const override;
    int GetIdEntity(int entity) const override;
    bool GetEntityShared(int entity) const override;
    int GetNbCnxaAffected(int arcId) const override;
    void GetDestinationArc(int arcId, int n, int* destinations) const override;
    CtrlSignalGroup* GetSignalGroup() const override { return signalGroup; }
    void Copy(const Semafor& other) override;

    CtrlNode* GetNode() const { return junction; }

private:
    CtrlSignalGroup* signalGroup;
    CtrlNode* junction;
};

/// The head of a ramp metering; it holds its own entities.
class SIGNALPLANS_EXPORT SemaforMetering : public Semafor
{
public:
    SemaforMetering(int entityCount, int type);
    ~SemaforMetering() override;

    void Reset() override;
    int GetIdArc(int entity) const override;
    void* GetpArc(int entity) const override;
    int GetIdEntity(int entity) const override;
    double GetDistance(int entity) const override;
    /// Fills the next free place; ignored when every place is taken.
    void AddEntity(int arcId, int lane, double distance) override;
    double GetDistanceofEntity(int arcId, int lane) const override;

    CtrlMetering* GetCtrlMetering() const { return metering; }
    void SetCtrlMetering(CtrlMetering* value) { metering = value; }

private:
    std::vector<double> distances;
    std::vector<int> lanes;
    std::vector<int> arcIds;
    std::vector<void*> arcHandles;
    unsigned char added;
    CtrlMetering* metering;
};
