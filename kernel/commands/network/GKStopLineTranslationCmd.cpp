#include "kernel/commands/network/GKStopLineTranslationCmd.h"

#include "kernel/network/GKTurning.h"

GKStopLineTranslationCmd::GKStopLineTranslationCmd()
{
    setName(tr("Stop Line Change"));
}

GKStopLineTranslationCmd::~GKStopLineTranslationCmd() = default;

void GKStopLineTranslationCmd::setData(GKTurning* value, int at, float position, float length)
{
    turning = value;
    index = at;
    oldPosition = position;
    oldLength = length;
    if (!turning || index < 0 || index >= turning->getStopLines().size())
        return;
    newPosition = turning->getStopLines().at(index).getPosition();
    newLength = turning->getStopLines().at(index).getLength();
}

void GKStopLineTranslationCmd::doit()
{
    // The turning ignores an index outside its list.
    if (!turning)
        return;
    turning->setStopLinePosition(index, newPosition);
    turning->setStopLineLength(index, newLength);
}

void GKStopLineTranslationCmd::undoit()
{
    if (!turning)
        return;
    turning->setStopLinePosition(index, oldPosition);
    turning->setStopLineLength(index, oldLength);
}
