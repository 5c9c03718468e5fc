#pragma once
// Kernel-side helpers of the extension API that other parts of the kernel call.

#include "microkernel/yxkernel_export.h"

class YXKSection;
struct veh;

/// Rounds halves away from zero.
YXKERNEL_EXPORT int RoundToNearestInt(double value);
/// The length of a section, or of its whole group when it is a part of one.
YXKERNEL_EXPORT double GetSectionGroupLength(const YXKSection* section);
/// A vehicle leaves the system: the API's vehicle list and its map of vehicles driven from
/// outside stop referring to it.
YXKERNEL_EXPORT void ForgetVehicle(const veh* vehicle);
/// Lets the stopped vehicle right behind a signal-stop vehicle move off, unless (checking) the
/// stop still holds back that vehicle's next turning.
YXKERNEL_EXPORT void ReleaseSignalStopFollower(veh* stopVehicle, bool checkAffected);
