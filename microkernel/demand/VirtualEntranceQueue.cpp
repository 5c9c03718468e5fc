#include "microkernel/demand/VirtualEntranceQueue.h"

VirtualEntranceQueue::~VirtualEntranceQueue() = default;
