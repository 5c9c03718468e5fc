#include "microkernel/model/VehQueued.h"
#include "microkernel/model/YXKPTArrival.h"

VehQueued::~VehQueued() = default;
YXKPTArrival::~YXKPTArrival() = default;
