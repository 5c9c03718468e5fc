#pragma once
// A connection: one turning as its origin section sees it, from a range of the section's lanes
// to a range of lanes of the destination, with its speeds, angles, junction entities, stop lines
// and the connections it gives way to. An exit section holds one connection without destination.

#include "microkernel/network/KernelList.h"
#include "microkernel/yxkernel_export.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class DTATurningCost;
class QKATurning;
class YXKSection;
struct enti;

class YXKERNEL_EXPORT YXKCnxa
{
public:
    /// Position along the entity, clearance, kind, length, flag.
    using StopLine = std::array<double, 5>;

    YXKCnxa();
    YXKCnxa(const YXKCnxa&) = delete;
    YXKCnxa& operator=(const YXKCnxa&) = delete;
    ~YXKCnxa();

    /// False when `other` is one of the connections this one gives way to.
    bool isPriority(const YXKCnxa* other) const;
    /// Position of the last stop line of the entity at or before the position; 0 when none.
    double getStopLinePrevioustoPosition(const enti* entity, double position) const;
    /// Stop lines of a junction entity of this connection, ascending by position.
    void setStopLines(enti* entity, std::vector<StopLine> lines);
    const std::vector<StopLine>* getStopLines(const enti* entity) const;

    YXKSection* destination = nullptr;
    std::uint8_t originFromLane = 0;
    std::uint8_t originToLane = 0;
    std::uint8_t destinationFromLane = 0;
    std::uint8_t destinationToLane = 0;
    /// m/s.
    double speed = 0.0;
    double yellowBoxSpeed = 0.0;
    double length = 0.0;
    /// Key of the connection among the section's: the (distinct) turning angle + 180.
    int exitAngle = 0;
    /// The turning's own angle + 180.
    int turnAngle = 0;
    /// The junction entities of the connection; the connection releases them.
    KernelList entities;
    /// The shadow entities of the junction entities; released with them.
    KernelList shadowEntities;
    double geometryValue1 = 0.0;
    double geometryValue2 = 0.0;
    bool warning = false;
    int stopLineCount = 0;
    /// The connections this one gives way to.
    std::vector<YXKCnxa*> yieldTo;
    /// veh/h.
    double capacity = 0.0;
    std::unique_ptr<DTATurningCost> initialCost;
    std::unique_ptr<DTATurningCost> dynamicCost;
    int auxValues[2] = { 0, 0 };

private:
    std::map<const enti*, std::vector<StopLine>> stopLines;
};
