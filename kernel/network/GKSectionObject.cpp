#include "kernel/network/GKSectionObject.h"

GKSectionObject::GKSectionObject() = default;
GKSectionObject::~GKSectionObject() = default;
