/* An API extension that steers a run through the host: on the section where the first vehicle
   enters it sets a speed action, puts a tracked vehicle and removes it ten seconds later, and from
   60 s asks the host to end the run. Every step of that is printed through QKIPrintString; the
   Python extension of the tests prints the same lines. */
#include "microkernel/api/QKIApi.h"

#include <stdio.h>

static int section = 0;
static void* action = NULL;
static int put = 0;
static double putAt = 0.0;
static int removed = 0;
static int steps = 0;
static int lastEntered = 0;
static int lastSection = 0;

static void say(const char* text)
{
    QKIPrintString(text);
}

int QAPILoad(void)
{
    return 0;
}

int QAPIInit(void)
{
    section = 0;
    action = NULL;
    put = 0;
    putAt = 0.0;
    removed = 0;
    steps = 0;
    lastEntered = 0;
    lastSection = 0;
    return 0;
}

int QAPIManage(double time, double timeOfDay, double warmUp, double step)
{
    char line[128];
    (void)timeOfDay;
    (void)warmUp;
    (void)step;
    if (section == 0)
        return 0;
    if (action == NULL) {
        action = QKIActionAddSpeedAction(section, 30.0, 0, 1.0);
        say(action ? "speed action set" : "speed action refused");
    } else if (put == 0) {
        put = QKIPutVehTrafficFlow(section, 1, 1, 20.0, 0.0, -1, true);
        putAt = time;
        snprintf(line, sizeof line, "put %d", put);
        say(line);
        /* The host reports the new vehicle before the put returns its id. */
        if (put > 0 && lastEntered == put) {
            snprintf(line, sizeof line, "enter %d on %d", put, lastSection);
            say(line);
        }
    } else if (put > 0 && !removed && time >= putAt + 10.0) {
        removed = 1;
        snprintf(line, sizeof line, "removed %d", QKIVehTrackedDelete(put));
        say(line);
    }
    return 0;
}

int QAPIPostManage(double time, double timeOfDay, double warmUp, double step)
{
    char line[64];
    (void)timeOfDay;
    (void)warmUp;
    (void)step;
    ++steps;
    if (time >= 60.0) {
        VRXSetSimulationOrder(1, 0);
        snprintf(line, sizeof line, "order 1 at step %d", steps);
        say(line);
    }
    return 0;
}

int QAPIFinish(void)
{
    char line[64];
    snprintf(line, sizeof line, "finish after %d steps", steps);
    say(line);
    return 0;
}

int QAPIUnLoad(void)
{
    return 0;
}

int QAPIEnterVehicle(int idVeh, int idSection)
{
    if (section == 0)
        section = idSection;
    lastEntered = idVeh;
    lastSection = idSection;
    return 0;
}

int QAPIExitVehicle(int idVeh, int idSection)
{
    char line[64];
    if (idVeh == put) {
        snprintf(line, sizeof line, "exit %d on %d", idVeh, idSection);
        say(line);
    }
    return 0;
}
