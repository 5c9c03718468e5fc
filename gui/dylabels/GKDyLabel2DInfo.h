#pragma once
// One kind of dynamic label: its internal name (from which its factory and editor names derive), the
// name shown to users and the type of the objects it applies to.

#include "gui/vrxgui_export.h"

#include <QString>

class GKType;

class VRXGUI_EXPORT GKDyLabel2DInfo
{
public:
    GKDyLabel2DInfo(const QString& name, const QString& userName, GKType* type);

    const QString& getName() const { return name; }
    const QString& getUserName() const { return userName; }
    GKType* getType() const { return type; }

private:
    QString name;
    QString userName;
    GKType* type;
};
