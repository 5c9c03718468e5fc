#pragma once
// Reactions: a head's green or red on its way to the simulator, run when its time comes. The
// reaction queue holds at most one per head, the one the head names as pending.

#include "simlibs/signalplans/events/ControlBaseEvent.h"

#include <vector>

class Semafor;

class SIGNALPLANS_EXPORT CtrlReaccio : public ControlBaseEvent
{
public:
    CtrlReaccio(Semafor* head, double time, int kind);
    CtrlReaccio(const CtrlReaccio&) = delete;
    CtrlReaccio& operator=(const CtrlReaccio&) = delete;
    ~CtrlReaccio() override;

    /// Sends the green or red to the simulator and clears the head's pending reaction.
    virtual void Manage() = 0;

    /// 1 green, 0 red.
    int GetType() const { return kind; }
    Semafor* GetSem() const { return head; }

protected:
    unsigned char kind;
    Semafor* head;
};

/// Green per lane entity: it takes the head's stop vehicles over at creation and releases them.
class SIGNALPLANS_EXPORT CtrlReaccioVerd : public CtrlReaccio
{
public:
    CtrlReaccioVerd(Semafor* head, double time);
    /// A green deleted before it ran still releases the vehicles it took.
    ~CtrlReaccioVerd() override;
    void Manage() override;

private:
    void Release();

    std::vector<void*> vehicles;
    bool managed;
};

/// Green per turning (or per kernel metering).
class SIGNALPLANS_EXPORT CtrlReaccioVerdbyTurning : public CtrlReaccio
{
public:
    CtrlReaccioVerdbyTurning(Semafor* head, double time);
    ~CtrlReaccioVerdbyTurning() override;
    void Manage() override;
};

/// Red: per turning or a stop vehicle on every lane entity.
class SIGNALPLANS_EXPORT CtrlReaccioVermell : public CtrlReaccio
{
public:
    /// flag 1 when the red ends the yellow of an actuated junction; handed to the simulator.
    CtrlReaccioVermell(Semafor* head, double time, int flag);
    void Manage() override;

private:
    unsigned char flag;
};

/// Queues the reaction of a head's new state (1 green, else red) and makes it the head's pending one.
SIGNALPLANS_EXPORT void AddReaccio(double time, Semafor* head, int newState, int flag);
/// Programs a head's change: open is 1 when vehicles may now pass, wasOpen when they could before.
/// A repeated red replaces the pending reaction unrun; otherwise the pending reaction runs at once.
SIGNALPLANS_EXPORT void ProgramReaccio(Semafor* head, int open, int wasOpen, double time, int flag);
/// Takes the reaction out of the queue (not deleted).
SIGNALPLANS_EXPORT void RemoveReaccio(CtrlReaccio* reaction);
/// The earliest pending reaction, or null.
SIGNALPLANS_EXPORT CtrlReaccio* FirstReaccio();
/// Deletes every queued reaction unrun, clearing the heads' pending references first.
SIGNALPLANS_EXPORT void ClearReaccions();
