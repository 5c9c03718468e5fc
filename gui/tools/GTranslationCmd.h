#pragma once
// Undoable move of the selected geometric objects, or of their selected labels, by one displacement
// ("Translation"), or of given objects each by its own; successive moves of one selection merge.

#include "gui/vrxgui_export.h"
#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKPoint.h"

#include <QCoreApplication>
#include <QPair>
#include <QVector>

class GKDyLabel2D;
class GKGeoObject;

class VRXGUI_EXPORT GTranslationCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GTranslationCmd)
public:
    GTranslationCmd();
    ~GTranslationCmd() override;

    /// The displacement, in metres, of the selection.
    void setDelta(const GKPoint& delta);
    /// Moves this object by its own displacement instead of the selection.
    void setDelta(GKGeoObject* object, const GKPoint& delta);

    /// Takes the selected objects, or their selected labels; code -1 (dropped silently) when nothing moves.
    GKCommandReport* init(GKModel* model) override;
    /// The same objects in the same order, neither with displacements of its own.
    bool isEqual(GKCommand* other) const override;
    /// Adds the other's displacement.
    void merge(GKCommand* other) override;
    void doit() override;
    void undoit() override;

    const QVector<GKGeoObject*>& getObjects() const { return objects; }
    const QVector<GKDyLabel2D*>& getLabels() const { return labels; }
    const GKPoint& getDelta() const { return delta; }

protected:
    /// Appends the object's selected labels; true when it has any.
    bool addDyLabels(GKGeoObject* object);

private:
    void move(double sign);

    QVector<GKGeoObject*> objects;
    QVector<GKDyLabel2D*> labels;
    GKPoint delta;
    QVector<QPair<GKGeoObject*, GKPoint>> deltas;
};
