#pragma once
// Undoable turn of the selected geometric objects, or of their selected labels, about a centre
// ("Rotation"); successive turns about one centre merge.

#include "gui/vrxgui_export.h"
#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKPoint.h"

#include <QCoreApplication>
#include <QVector>

class GKDyLabel2D;
class GKGeoObject;

class VRXGUI_EXPORT GRotationCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GRotationCmd)
public:
    GRotationCmd();
    ~GRotationCmd() override;

    /// The centre in metres and the angle in radians.
    void setData(const GKPoint& centre, double angle);
    /// Takes the selected objects, or their selected labels.
    GKCommandReport* init(GKModel* model) override;
    /// The same centre and the same objects in the same order.
    bool isEqual(GKCommand* other) const override;
    /// Adds the other's angle.
    void merge(GKCommand* other) override;
    void doit() override;
    void undoit() override;

    const QVector<GKGeoObject*>& getObjects() const { return objects; }
    const QVector<GKDyLabel2D*>& getLabels() const { return labels; }
    double getAngle() const { return angle; }

protected:
    bool addDyLabels(GKGeoObject* object);

private:
    void turn(double by);

    QVector<GKGeoObject*> objects;
    QVector<GKDyLabel2D*> labels;
    GKPoint centre;
    double angle;
};
