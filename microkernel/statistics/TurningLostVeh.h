#pragma once
// Vehicles that got lost at a turning (found no next turning to take), per turning and per
// vehicle-type slot; the micro plug-in shows them per node.

#include "microkernel/yxkernel_export.h"

#include <QVector>

#include <map>

/// The lost-vehicle counts of one turning: slot 0 all types, slot k vehicle type k.
class YXKERNEL_EXPORT TurningLostVehItem
{
public:
    void setNbVehTypes(int n);
    /// Counts one vehicle of slot 1 … n (and in slot 0); other slots change nothing.
    void addNewVeh(int slot);
    int getNbVehs(int slot) const;

private:
    QVector<int> counts;
};

class YXKERNEL_EXPORT TurningLostVeh
{
public:
    TurningLostVeh() = default;
    explicit TurningLostVeh(int n)
        : nbVehTypes(n)
    {
    }
    TurningLostVeh(const TurningLostVeh&) = delete;
    TurningLostVeh& operator=(const TurningLostVeh&) = delete;

    /// Items made from now on get n + 1 slots.
    void setNbVehTypes(int n) { nbVehTypes = n; }
    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
    /// Removes every item and switches counting off.
    void reset();
    /// A vehicle found no next turning: counted at the turning it was to take, after the
    /// warm-up and while enabled. Safe from the blocks of a parallel update (model lock).
    void addNewVeh(void* turning, void* vehicle, int slot);
    /// The count at the turning from the section towards the destination section; 0 while
    /// disabled or when there is no such section, turning or item.
    int getNbVehs(int sectionId, int destSectionId, int slot) const;
    /// The count of a slot over every turning; 0 while disabled.
    int GetLost(int slot) const;
    int GetTotal() const { return GetLost(0); }

private:
    int getNbVehs(const void* turning, int slot) const;

    int nbVehTypes = 0;
    bool enabled = false;
    std::map<const void*, TurningLostVehItem> items;
};
