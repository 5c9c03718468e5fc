#include "simlibs/basecontainers/GITIter.h"

GITIter::~GITIter() = default;
