#pragma once
// The next arrival of one vehicle type at one section of a traffic-state demand.

class YXKSection;

struct SectionArrival
{
    int vehicleType = 0;
    YXKSection* section = nullptr;
    /// The largest double: no arrival in this slice.
    double nextTime = 0.0;
    bool reported = false;
};
