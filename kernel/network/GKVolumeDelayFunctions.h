#pragma once
// The volume-delay functions that sections and road types take by default.

#include "kernel/vrxkernel_export.h"

class GKFunctionCost;
class GKModel;
class GKObject;

/// The first cost function of the volume-delay kind, walking the catalog's cost-function types and their
/// objects in catalog order; null when there is none.
VRXKERNEL_EXPORT GKFunctionCost* GKFirstVolumeDelayFunction(GKModel* model);
/// Whether the object is a cost function of the volume-delay kind.
VRXKERNEL_EXPORT bool GKIsVolumeDelayFunction(const GKObject* object);
