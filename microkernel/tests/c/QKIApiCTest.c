/* A C extension's view of the kernel: this source includes the exported header alone and
   calls the kernel through it, records passed by value and by pointer. */
#include "microkernel/api/QKIApi.h"

#include <stdio.h>
#include <string.h>

static int failures = 0;

static void check(int condition, const char* what)
{
    if (!condition) {
        printf("failed: %s\n", what);
        ++failures;
    }
}

int main(void)
{
    unsigned short* wide = QKIConvertFromAsciiString("abc\xe9");
    bool nonAscii = false;
    char* narrow = NULL;
    char folder[QKI_DEFAULT_DIRECTORY_SIZE];
    InfVeh inf;
    StaticInfVeh parameters;
    ParamRandom random;
    int value = 0;

    check(wide != NULL && wide[0] == 'a' && wide[3] == 0xE9 && wide[4] == 0, "widening as Latin-1");
    narrow = QKIConvertToAsciiString(wide, true, &nonAscii);
    check(narrow != NULL && strcmp(narrow, "abci") == 0 && nonAscii, "narrowing to ASCII");
    check(QKIPrintString("%s%s%n") == 0, "a text with conversions prints as it is");

    inf = QKIVehGetInf(123456);
    check(inf.report == -4006, "an unknown vehicle by value");
    parameters = QKIVehGetStaticInf(123456);
    check(parameters.report == -4006, "an unknown vehicle's parameters");
    check(QKIVehStateGetNbVehiclesSection(-5, false) == -4002, "an unknown section");

    random.seed = 3;
    random.idReplication = 42;
    check(QKIParamRandom(&random) == 0, "a record by pointer");

    QKIOutputGetDefaultDirectoryName(folder);
    check(strlen(folder) < sizeof folder, "the default folder fits its bound");

    VRXSetSimulationOrder(4, 30);
    check(VRXGetSimulationOrder(&value) == 4 && value == 30, "the simulation order");
    QKIActionReset();

    if (failures == 0)
        printf("the C API answers as its header says\n");
    return failures == 0 ? 0 : 1;
}
