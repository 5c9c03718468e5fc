#pragma once
// Whether the main window shows the objects of one type in the 2D views: never, always, or within a
// range of zooms.

#include "gui/vrxgui_export.h"

class VRXGUI_EXPORT G2DObjectVisibility
{
public:
    enum G2DObjectVisibilityMode { eNeverVisible = 0, eAlwaysVisible = 1, eVisibleByScale = 2 };

    G2DObjectVisibility() = default;
    G2DObjectVisibility(G2DObjectVisibilityMode value, int from, int to);

    G2DObjectVisibilityMode getVisibilityMode() const { return mode; }
    int getFromScale() const { return fromScale; }
    int getToScale() const { return toScale; }
    void setVisibilityMode(G2DObjectVisibilityMode value) { mode = value; }
    /// Stores the two scales in ascending order.
    void setDrawScale(int a, int b);
    /// Whether objects under this record are shown at the zoom.
    bool visibleAt(double zoom) const;

private:
    G2DObjectVisibilityMode mode = eAlwaysVisible;
    int fromScale = -1;
    int toScale = -1;
};
