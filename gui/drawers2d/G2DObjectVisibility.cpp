#include "gui/drawers2d/G2DObjectVisibility.h"

#include <QtGlobal>

G2DObjectVisibility::G2DObjectVisibility(G2DObjectVisibilityMode value, int from, int to)
    : mode(value)
    , fromScale(from)
    , toScale(to)
{
}

void G2DObjectVisibility::setDrawScale(int a, int b)
{
    fromScale = qMin(a, b);
    toScale = qMax(a, b);
}

bool G2DObjectVisibility::visibleAt(double zoom) const
{
    switch (mode) {
    case eNeverVisible:
        return false;
    case eVisibleByScale:
        return fromScale <= zoom && zoom <= toScale;
    default:
        return true;
    }
}
