#pragma once
// The parameter functions through which the micro plug-in configures a run, after the network
// is built and before the run is initialised; their records come with the API's header.

#include "microkernel/api/QKIApi.h"
#include "microkernel/yxkernel_export.h"

extern "C" {
YXKERNEL_EXPORT int QKIGetIdReplication();
}
