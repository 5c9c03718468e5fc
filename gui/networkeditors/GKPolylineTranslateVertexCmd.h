#pragma once
// Undoable move of some vertices of a polyline by one offset ("Translate Vertex"); consecutive moves of
// the same vertices of the same polyline merge into one step.

#include "gui/vrxgui_export.h"
#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKPoint.h"

#include <QCoreApplication>
#include <QVector>

class GKPolyline;

class VRXGUI_EXPORT GKPolylineTranslateVertexCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKPolylineTranslateVertexCmd)
public:
    GKPolylineTranslateVertexCmd();
    ~GKPolylineTranslateVertexCmd() override;

    void setData(GKPolyline* polyline, const QVector<int>& indexes, const GKPoint& offset);
    /// The same polyline and the same vertices in the same order.
    bool isEqual(GKCommand* other) const override;
    /// Adds the other's offset to this one.
    void merge(GKCommand* other) override;
    void doit() override;
    void undoit() override;

    const QVector<int>& getIndexes() const { return indexes; }
    const GKPoint& getOffset() const { return offset; }

private:
    void move(double sign);

    GKPolyline* polyline;
    QVector<int> indexes;
    GKPoint offset;
};
