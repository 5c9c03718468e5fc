#pragma once
// The context of one geometry update of the drawers: the open 2D views it is for, with their times
// and modes.

#include "gui/vrxgui_export.h"

#include <QList>

class G2DView;
class GKContext;
class GKViewMode;

class VRXGUI_EXPORT G2DUpdateGeometryContext
{
public:
    explicit G2DUpdateGeometryContext(const QList<G2DView*>& views);
    G2DUpdateGeometryContext(const G2DUpdateGeometryContext& other);
    G2DUpdateGeometryContext& operator=(const G2DUpdateGeometryContext& other);
    ~G2DUpdateGeometryContext();

    /// The view's time context.
    const GKContext& getContext(G2DView* view) const;
    /// The view's mode, else its mark mode, else the empty mode.
    const GKViewMode& getMode(G2DView* view) const;

    QList<G2DView*> views;
    /// Set in print mode: the whole area is updated.
    bool fullDraw;
};
