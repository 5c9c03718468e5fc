#pragma once
// Setting one attribute of one or several objects from a text, as one undoable command.

#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QString>
#include <QVariant>

class GKColumn;
class GKObject;

/// Sets the column of every object from the text through the column's command; true when the
/// command was handed to the commander.
VRXKERNEL_EXPORT bool GKObjectsSetDataValue(QList<GKObject*>& objects, GKColumn* column, const QString& value);
VRXKERNEL_EXPORT bool GKObjectSetDataValue(GKObject* object, GKColumn* column, const QString& value);
/// The value a text stands for in the column's value type.
VRXKERNEL_EXPORT QVariant GKColumnValueFromText(const GKColumn* column, const QString& text);
