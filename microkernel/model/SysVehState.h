#pragma once
// Vehicle counters of a run by vehicle type; entry 0 of each array is the total over all types.

#include "microkernel/yxkernel_export.h"

#include <cstdint>
#include <vector>

class YXKERNEL_EXPORT SysVehState
{
public:
    SysVehState() = default;
    // One owner per counter array.
    SysVehState(const SysVehState&) = delete;
    SysVehState& operator=(const SysVehState&) = delete;

    /// Five zeroed arrays of n + 1 entries.
    void Init(int n);
    void SetNewVehTypes(int n);
    void Reset();
    /// Vehicles that left during the warm-up are no longer counted.
    void EndTransitory();

    // Modifiers take a vehicle type within 1 … n; other types change nothing.
    void IncreaseVehOut(int t) { add(out, t, 1); }
    void IncreaseVehIn(int t, int count) { add(in, t, count); }
    void DecreaseVehIn(int t) { add(in, t, -1); }
    void IncreaseVehLostOut(int t) { add(lostOut, t, 1); }
    void IncreaseVehLostIn(int t) { add(lostIn, t, 1); }
    void DecreaseVehLostIn(int t) { add(lostIn, t, -1); }
    void IncreaseVehWaiting(int t, int count) { add(waiting, t, count); }
    void DecreaseVehWaiting(int t) { add(waiting, t, -1); }

    // Getters take 0 (the total) to n.
    int GetVehOut(int t) const { return get(out, t); }
    int GetVehIn(int t) const { return get(in, t); }
    int GetVehLostOut(int t) const { return get(lostOut, t); }
    int GetVehLostIn(int t) const { return get(lostIn, t); }
    int GetVehWaiting(int t) const { return get(waiting, t); }
    int GetNbVehTypes() const { return types; }

private:
    void add(std::vector<int>& counts, int t, int amount);
    static int get(const std::vector<int>& counts, int t);

    std::uint16_t types = 0;
    std::vector<int> out;
    std::vector<int> in;
    std::vector<int> lostOut;
    std::vector<int> lostIn;
    std::vector<int> waiting;
};
