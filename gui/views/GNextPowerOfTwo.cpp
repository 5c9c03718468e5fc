#include "gui/views/GNextPowerOfTwo.h"

int GNextPowerOfTwo(int value)
{
    if (value <= 0)
        return 0;
    // No larger power of two fits in an int.
    if (value > (1 << 30))
        return value;
    int power = 1;
    while (power < value)
        power <<= 1;
    return power;
}
