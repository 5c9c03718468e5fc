#pragma once
// Runs the command a drawer makes when an object is dragged onto another one, so that a refusal by
// the kernel reaches the user the same way whatever drawer made the command.

#include "gui/vrxgui_export.h"

class G2DView;
class GKCommand;
class GKModel;

/// Hands the command to the model's commander; a refusal is shown in an "Error" box on the view and
/// gives false. The command is owned by the commander from then on.
VRXGUI_EXPORT bool runConnexionCommand(G2DView* view, GKModel* model, GKCommand* command);
