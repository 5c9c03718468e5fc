/* An extension that does nothing in each of its entry points: the cost of calling one. */
#include "microkernel/api/QKIApi.h"

int QAPILoad(void)
{
    return 0;
}

int QAPIInit(void)
{
    return 0;
}

int QAPIManage(double time, double timeOfDay, double warmUp, double step)
{
    (void)time;
    (void)timeOfDay;
    (void)warmUp;
    (void)step;
    return 0;
}

int QAPIPostManage(double time, double timeOfDay, double warmUp, double step)
{
    (void)time;
    (void)timeOfDay;
    (void)warmUp;
    (void)step;
    return 0;
}

int QAPIFinish(void)
{
    return 0;
}

int QAPIUnLoad(void)
{
    return 0;
}
