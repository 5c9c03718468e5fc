#pragma once
// The register of the traffic-management actions of a run, which the vehicle-entry code of the
// kernel consults: actions by model section identifier, in order of creation.

#include "microkernel/yxkernel_export.h"

class YXKAction;
class YXKSection;
struct veh;

/// Appends a non-null action to the list of the section, creating the entry when missing.
YXKERNEL_EXPORT void RegisterSectionAction(int idSection, YXKAction* action);
/// Sets or clears the has-actions flag on every part of the section's group.
YXKERNEL_EXPORT void MarkSectionHasActions(const YXKSection* section);
YXKERNEL_EXPORT void ClearSectionHasActions(const YXKSection* section);
/// Whether the section carries registered actions (tested before consulting the register).
YXKERNEL_EXPORT bool SectionHasActions(const YXKSection* section);
/// Every action of the section in order; `inserted` for a vehicle generated or put on it.
YXKERNEL_EXPORT void ApplyActionsToVehicle(int idSection, veh* vehicle, bool inserted);
/// The speed actions of the section only.
YXKERNEL_EXPORT void ApplySpeedActionsToVehicle(int idSection, veh* vehicle);
/// Takes the action out of the section's list; when it was there, deletes it and clears the
/// flag once the list is empty.
YXKERNEL_EXPORT void RemoveSectionAction(YXKAction* action, int idSection);
