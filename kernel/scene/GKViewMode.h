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

    bool getDrawSpotsBeforeObjects() const { return drawSpotsBeforeObjects; }
    void setDrawSpotsBeforeObjects(bool value) { drawSpotsBeforeObjects = value; }
    bool sortAscending() const { return ascending; }
    GKViewModeStyle* getSortStyle() const { return sortStyle; }
    void setSortStyle(GKViewModeStyle* value) { sortStyle = value; }
    void setSort(bool ascendingOrder, GKViewModeStyle* style);

    /// Writes the styles ordered by object id; the list keeps that order.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Lets go of styles whose damaged records a read is about to delete; the mode itself stays valid.
    bool checkForValidity(GKDataStream& stream) override;
    /// The XML form adds the internal name and the hidden flag to the object's part.
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

private:
    QString internalName;
    QList<GKViewModeStyle*> styles;
    bool hidden;
    bool drawSpotsBeforeObjects;
    bool ascending;
    GKViewModeStyle* sortStyle;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKViewModeFactory(GKModel* model, GKType* type);
