#pragma once
// The context of one drawing or picking pass of a 2D view: the view, its clip area and time, and
// the view mode the drawers style objects with.

#include "gui/vrxgui_export.h"

#include <QMutex>

class G2DView;
class GKBBox;
class GKContext;
class GKViewMode;

class VRXGUI_EXPORT G2DDrawContext
{
public:
    /// The mode of a view that has neither a mode nor a mark mode.
    static const GKViewMode emptyMode;

    G2DDrawContext(G2DView* view, const GKBBox& clipBox, const GKContext& timeContext);
    /// Shares view, clip area and time; a fresh mutex and no base pass.
    G2DDrawContext(const G2DDrawContext& other);
    ~G2DDrawContext();

    void lock() { mutex.lock(); }
    void unlock() { mutex.unlock(); }
    /// The view's mode, else its mark mode, else the empty mode.
    const GKViewMode& getMode() const;
    /// Lets the view's mode (else its mark mode) find what it needs before drawing.
    static void initMode(G2DView* view);
    /// The mode a view draws with: its mode, else its mark mode, else the empty mode.
    static const GKViewMode& modeOf(G2DView* view);

    G2DView* view;
    const GKBBox& clipBox;
    const GKContext& timeContext;
    /// Every object is drawn, none discarded (the view's draw mode 1).
    bool fullDraw;
    /// Set by a layer from its base pass until the end of its main pass.
    bool basePass;

private:
    G2DDrawContext& operator=(const G2DDrawContext&) = delete;

    QMutex mutex;
};
