#pragma once
// What the move and rotate commands share: the selection they act on and the layer conversions.

#include "kernel/geometry/GKPoint.h"

#include <QVector>

class GKDyLabel2D;
class GKGeoObject;
class GKModel;

namespace GMoveCmdSupport {
/// Appends the object's selected labels; true when it has any.
bool addSelectedLabels(GKGeoObject* object, QVector<GKDyLabel2D*>& labels);
/// The selected geometric objects whose labels are not selected (modifiable ones only when asked), and
/// the selected labels.
void collectSelection(
    GKModel* model, bool onlyModifiable, QVector<GKGeoObject*>& objects, QVector<GKDyLabel2D*>& labels);
/// A displacement or point in metres, in the units of the object's layer.
GKPoint inLayerUnits(const GKGeoObject* object, const GKPoint& metres);
/// The object whose drawer shows the label.
GKGeoObject* labelObject(const GKDyLabel2D* label);
bool isNode(const GKGeoObject* object);
/// Tells the 3D floor of the first object's model that the network moved.
void refreshFloor(const QVector<GKGeoObject*>& objects);
} // namespace GMoveCmdSupport
