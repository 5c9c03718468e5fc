#pragma once
// Statistics streams of a micro run (chains of sections whose travel is measured).

#include "microkernel/yxkernel_export.h"

#include <map>
#include <vector>

class YXKERNEL_EXPORT StreamManager
{
public:
    struct Stream
    {
        std::vector<int> sections;
        int values[5] = { 0, 0, 0, 0, 0 };
        std::map<int, int> vehicles;
    };

    void Reset()
    {
        streamsAtEntrance.clear();
        streams.clear();
    }

    std::map<int, std::vector<int>> streamsAtEntrance;
    std::map<int, Stream> streams;
};
