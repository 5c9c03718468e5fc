#pragma once
// Undoable join of another polyline's points to one end of a polyline ("Join Polylines"); the other
// polyline stays as it is.

#include "gui/vrxgui_export.h"
#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKPoints.h"

#include <QCoreApplication>

class GKPolyline;

class VRXGUI_EXPORT GKPolylineJoinCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKPolylineJoinCmd)
public:
    GKPolylineJoinCmd();
    ~GKPolylineJoinCmd() override;

    /// The points go before the first vertex when atStart, after the last one otherwise.
    void setData(GKPolyline* polyline, const GKPoints& points, bool atStart);
    void doit() override;
    void undoit() override;

private:
    GKPolyline* polyline;
    GKPoints joined;
    bool atStart;
    GKPoints before;
};
