#include "microkernel/input/QKAVehicle.h"

QKAPollutant::~QKAPollutant() = default;
