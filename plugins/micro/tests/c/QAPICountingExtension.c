/* An API extension that counts the vehicles the host reports entering and leaving the network and
   prints both counts when the run ends, so a test compares them with the kernel's counters. */
#include "microkernel/api/QKIApi.h"

#include <stdio.h>

static int entered = 0;
static int exited = 0;

int QAPILoad(void)
{
    return 0;
}

int QAPIInit(void)
{
    entered = 0;
    exited = 0;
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
    char line[64];
    snprintf(line, sizeof line, "entered %d exited %d", entered, exited);
    QKIPrintString(line);
    return 0;
}

int QAPIUnLoad(void)
{
    return 0;
}

int QAPIEnterVehicle(int idVeh, int idSection)
{
    (void)idVeh;
    (void)idSection;
    ++entered;
    return 0;
}

int QAPIExitVehicle(int idVeh, int idSection)
{
    (void)idVeh;
    (void)idSection;
    ++exited;
    return 0;
}
