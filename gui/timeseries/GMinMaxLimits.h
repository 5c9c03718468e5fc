#pragma once
// Asks for new limits of a value axis with the min/max form, as both its callers do: the current limits
// shown with two decimals, the new ones read back only when the form is accepted.

#include "gui/vrxgui_export.h"

class QWidget;

/// Shows the form as a child of the parent; true and the two values replaced when the user accepts. With
/// systemLocale the numbers are written and read in the system's locale, else with a point (text that is not
/// a number reads as 0).
VRXGUI_EXPORT bool GKAskLimits(QWidget* parent, double& minimum, double& maximum, bool systemLocale);
