#pragma once
// Which entity a vehicle enters at the end of its entity: the lane-level path of its next
// turning, cached on the vehicle; and the way out of a vehicle whose turning is not valid.

#include "microkernel/yxkernel_export.h"

class YXKCnxa;
class YXKModel;
struct EntiSuccessorLink;
struct enti;
struct veh;

YXKERNEL_EXPORT EntiSuccessorLink* GetVehNextEntity(YXKModel& model, veh* vehicle, enti* entity, int index);
YXKERNEL_EXPORT EntiSuccessorLink* GetVehNextEntityCached(
    YXKModel& model, veh* vehicle, enti* entity, int index, bool force = false);
/// A random link of a section lane with several (from the section's stream); else the first.
YXKERNEL_EXPORT EntiSuccessorLink* ChooseRandomConnection(YXKModel& model, enti* entity, veh* vehicle);
/// The turning a vehicle without a valid one takes.
YXKERNEL_EXPORT YXKCnxa* ChooseExitConnection(YXKModel& model, veh* vehicle);
