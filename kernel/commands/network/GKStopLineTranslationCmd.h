#pragma once
// Records a move or a change of length of one stop line of a turning that the 2D view has already
// applied, so that undo puts back the values from before the drag.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKTurning;

class VRXKERNEL_EXPORT GKStopLineTranslationCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKStopLineTranslationCmd)
public:
    GKStopLineTranslationCmd();
    ~GKStopLineTranslationCmd() override;

    /// Keeps the old values; the new ones are those the stop line at the index has now.
    void setData(GKTurning* turning, int index, float oldPosition, float oldLength);
    void doit() override;
    void undoit() override;

private:
    GKTurning* turning = nullptr;
    int index = 0;
    float oldPosition = 0.0f;
    float newPosition = 0.0f;
    float oldLength = 0.0f;
    float newLength = 0.0f;
};
