#pragma once
// A view mode: a named list of view styles that decides how the views draw geometric objects.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QString>

class GKViewModeStyle;

class VRXKERNEL_EXPORT GKViewMode : public GKObject
{
public:
    GKViewMode();
    ~GKViewMode() override;

    const QString& getInternalName() const { return internalName; }
    void setInternalName(const QString& value) { internalName = value; }
    bool isHidden() const { return hidden; }
    void setHidden(bool value) { hidden = value; }

    /// The mode refers to its styles; the model owns them.
    const QList<GKViewModeStyle*>& getStyles() const { return styles; }
    /// Appends a style not yet in the mode; null is ignored.
    void addStyle(GKViewModeStyle* style);
    void removeStyle(GKViewModeStyle* style);
    /// Empties the list, deleting nothing.
    void removeAllStyles();

private:
    QString internalName;
    QList<GKViewModeStyle*> styles;
    bool hidden;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKViewModeFactory(GKModel* model, GKType* type);
