#pragma once
// Traffic-management actions that act on the vehicles of one section: the base and the kinds
// the extension API creates. The API's register owns them.

#include "microkernel/yxkernel_export.h"

#include <vector>

class YXKCnxa;
class YXKModel;
class YXKSection;

class YXKERNEL_EXPORT YXKAction
{
public:
    /// `compliance`: 1 every vehicle, 0 each by its own guidance acceptance, else a probability.
    YXKAction(YXKSection* section, int vehicleType, double compliance);
    YXKAction(const YXKAction&) = delete;
    YXKAction& operator=(const YXKAction&) = delete;
    virtual ~YXKAction();

    virtual void vehicleEffect(void* vehicle, bool enteringCheck);
    /// Real vehicles of the action's type that comply; one draw from the section's stream
    /// unless the compliance is exactly 1.
    virtual bool IsAffected(void* vehicle, bool enteringCheck) const;
    virtual void execute() = 0;
    virtual void finishAction() { }
    virtual double GetProb(int, int) { return 0.0; }
    virtual double GetSpeed(int) { return 0.0; }
    virtual bool IsChangingSpeed() const { return false; }
    virtual bool IsChangingDestination() const { return false; }
    virtual bool IsChangingTurningOD() const { return false; }
    virtual bool IsChangingTurningResult() const { return false; }
    virtual bool IsChangingSubPathOD() const { return false; }
    virtual bool IsChangingSubPathResult() const { return false; }
    virtual bool IsChangingTurningProb() const { return false; }
    virtual bool IsClosingTurningOD() const { return false; }

    void setComplicanceLevel(double value) { compliance = value; }
    double getComplianceLevel() const { return compliance; }
    YXKSection* getSection() const { return section; }
    int getVehicleType() const { return vehicleType; }

protected:
    /// Applies `vehicleEffect` to the vehicles on every entity of the section's group.
    void applyToVehiclesOnSection();

    YXKSection* section;
    int vehicleType;
    double compliance;
    bool active = true;
};

/// A speed limit, in m/s, for a lane (−1 all) of a segment (−1 the whole section).
class YXKERNEL_EXPORT YXKActionSpeed : public YXKAction
{
public:
    YXKActionSpeed(
        YXKSection* section, int lane, int segment, double speed, int vehicleType, double compliance);
    void vehicleEffect(void* vehicle, bool enteringCheck) override;
    bool IsAffected(void* vehicle, bool enteringCheck) const override;
    void execute() override;
    double GetSpeed(int) override { return speed; }
    bool IsChangingSpeed() const override { return true; }

private:
    int lane;
    int segment;
    double speed;
};

/// Closes one lane of a section; deleting the action reopens it.
class YXKERNEL_EXPORT YXKActionCloseLane : public YXKAction
{
public:
    YXKActionCloseLane(YXKSection* section, int lane, int vehicleType, bool markAdjacent);
    ~YXKActionCloseLane() override;
    void vehicleEffect(void*, bool) override { }
    void execute() override;

private:
    int lane;
    bool markAdjacent;
};

/// A new next turning for vehicles that took the old one (−1: any), traffic-state vehicles only.
class YXKERNEL_EXPORT YXKActionNextTurningResult : public YXKAction
{
public:
    YXKActionNextTurningResult(
        YXKSection* section, YXKCnxa* oldTurning, YXKCnxa* newTurning, int vehicleType, double compliance);
    void vehicleEffect(void* vehicle, bool enteringCheck) override;
    void execute() override;
    bool IsChangingTurningResult() const override { return true; }

private:
    YXKCnxa* oldTurning;
    YXKCnxa* newTurning;
};

/// The next turning of traffic-state vehicles drawn from proportions, one per connection.
class YXKERNEL_EXPORT YXKActionChangeTurningProb : public YXKAction
{
public:
    YXKActionChangeTurningProb(YXKSection* section, std::vector<double> proportions, int vehicleType);
    void vehicleEffect(void* vehicle, bool enteringCheck) override;
    void execute() override;
    double GetProb(int connection, int) override;
    bool IsChangingTurningProb() const override { return true; }

private:
    std::vector<double> proportions;
};
