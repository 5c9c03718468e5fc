#pragma once
// Undoable move of selected vertices of a section ("Translate Section Point"), recorded after the drag; what
// lies on the section follows the new shape, and undo puts it back as it was before the drag.

#include "kernel/commands/network/GKSectionChangeGeoCmd.h"
#include "kernel/commands/shapes/GKBezierCurveTranslateVertexCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QVector>

class GKSection;
class GKSectionObject;

class VRXKERNEL_EXPORT GKSectionTranslateVertexCmd : public GKBezierCurveTranslateVertexCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKSectionTranslateVertexCmd)
public:
    /// A position that the drag gave an object on the section (a detector kept at its distance from the end).
    struct ObjectMove
    {
        GKSectionObject* object;
        float before;
        float after;
    };

    GKSectionTranslateVertexCmd();
    ~GKSectionTranslateVertexCmd() override;

    /// The section as the curve, then the snapshot of what lies on it.
    void setData(GKSection* section, const QVector<int>& indices, const GKPoint& offset);
    /// The objects the drag moved, with their positions before it: the snapshot is taken after the drag.
    void setObjectMoves(const QVector<ObjectMove>& moves);
    const QVector<ObjectMove>& getObjectMoves() const { return moves; }

    GKCommandReport* init(GKModel* model) override;
    /// Adds the other's offset, re-curves the turnings and keeps the earliest position of each moved object.
    void merge(GKCommand* other) override;
    void commandDone() override;
    void commandUndoed() override;

private:
    GKSectionChangeGeoCmd geometry;
    QVector<ObjectMove> moves;
};
