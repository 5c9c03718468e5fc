/* An API extension as users write one: it includes the exported header alone, reads the vehicles
   of section 1, limits their speed with an action, puts a tracked vehicle and removes it again,
   and asks the host to end the run. It reports every step of that through QKIPrintString, so a
   test compares its transcript with the kernel's own view; the Python extension of the tests
   writes the same transcript. */
#include "microkernel/api/QKIApi.h"

#include <stdio.h>

static void* action = NULL;
static int put = 0;
static int removed = 0;

static void say(const char* text)
{
    QKIPrintString(text);
}

int QAPILoad(void)
{
    say("load");
    return 0;
}

int QAPIInit(void)
{
    action = NULL;
    put = 0;
    removed = 0;
    say("init");
    return 0;
}

int QAPIManage(double time, double timeOfDay, double warmUp, double step)
{
    char line[128];
    (void)warmUp;
    (void)step;
    if (time >= 5.0 && action == NULL) {
        action = QKIActionAddSpeedAction(1, 30.0, 0, 1.0);
        snprintf(line, sizeof line, "speed action %s at %g of day %g", action ? "set" : "refused", time,
            timeOfDay);
        say(line);
    }
    if (time >= 10.0 && put == 0) {
        put = QKIPutVehTrafficFlow(1, 1, 1, 900.0, 0.0, -1, true);
        snprintf(line, sizeof line, "put %d", put);
        say(line);
    }
    if (time >= 20.0 && put > 0 && !removed) {
        removed = 1;
        snprintf(line, sizeof line, "removed %d", QKIVehTrackedDelete(put));
        say(line);
    }
    return 0;
}

int QAPIPostManage(double time, double timeOfDay, double warmUp, double step)
{
    char line[128];
    int n = QKIVehStateGetNbVehiclesSection(1, false);
    int i;
    double furthest = -1.0;
    (void)timeOfDay;
    (void)warmUp;
    (void)step;
    for (i = 0; i < n; ++i) {
        InfVeh inf = QKIVehStateGetVehicleInfSection(1, i);
        if (inf.report == 0 && inf.CurrentPos > furthest)
            furthest = inf.CurrentPos;
    }
    snprintf(line, sizeof line, "seen %d at %g furthest %.3f", n, time, furthest);
    say(line);
    if (time >= 30.0)
        VRXSetSimulationOrder(1, 0);
    return 0;
}

int QAPIFinish(void)
{
    say("finish");
    return 0;
}

int QAPIUnLoad(void)
{
    say("unload");
    return 0;
}

int QAPIEnterVehicle(int idVeh, int idSection)
{
    char line[64];
    snprintf(line, sizeof line, "enter %d on %d", idVeh, idSection);
    say(line);
    return 0;
}

int QAPIExitVehicle(int idVeh, int idSection)
{
    char line[64];
    snprintf(line, sizeof line, "exit %d on %d", idVeh, idSection);
    say(line);
    return 0;
}
