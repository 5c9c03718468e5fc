#include "gui/dylabels/GKDyLabel2DInfo.h"

GKDyLabel2DInfo::GKDyLabel2DInfo(const QString& labelName, const QString& labelUserName, GKType* labelType)
    : name(labelName)
    , userName(labelUserName)
    , type(labelType)
{
}
