#pragma once
// Height column of the extruded shapes and how their outline follows it.

class GKColumn;
class GKDataStream;
class GKGeoObject;
class GKObject;
class GKPoints;
class QVariant;

/// The object's own column named name, else shared: a static column belongs to the model initialised last.
const GKColumn* GKExtrudedHeightColumn(const GKObject* object, const char* name, const GKColumn* shared);
/// True for an external column that is the shared one or the object's own column named name.
bool GKIsExtrudedHeight(const GKObject* object, const GKColumn* column, const char* name, const GKColumn* shared);
/// Before the height column takes value, shifts the outline's z values by the change of height.
void GKFollowExtrudedHeight(GKObject& object, GKPoints& outline, const GKColumn* column, const QVariant& value);
/// Reads the height that older records kept in the shape's own record into the column; returns it as read.
float GKRestoreOldExtrudedHeight(GKDataStream& stream, GKObject& object, const GKColumn* column);
/// Records older than "GKGeoObject" 1004 had no altitude: the object takes the outline's altitude less
/// the height, and the outline is lowered by it.
void GKConvertOldExtrudedAltitude(GKDataStream& stream, GKGeoObject& object, GKPoints& outline,
                                  const GKColumn* column);
