#pragma once
// A view mode: a named list of view styles that decides how the views draw geometric objects.

#include "kernel/core/GKContext.h"
#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QString>
#include <QVector>

class GKColumn;
class GKViewModeStyle;
class GKViewModeStyleRange;

class VRXKERNEL_EXPORT GKViewMode : public GKObject
{
public:
    /// One list of styles per style type.
    static constexpr int styleTypeCount = 7;

    GKViewMode();
    ~GKViewMode() override;
    GKViewMode(const GKViewMode&) = delete;
    /// Takes the name and settings, adds the source's styles after its own and takes the source's model;
    /// the mark style is not copied.
    GKViewMode& operator=(const GKViewMode& other);

    const QString& getInternalName() const { return internalName; }
    void setInternalName(const QString& value) { internalName = value; }
    bool isHidden() const { return hidden; }
    void setHidden(bool value) { hidden = value; }

    /// The range that applies to the object for the style type at the scale and time: the mark style's
    /// colour first for a marked object, then the first style of the type that is visible, applies to the
    /// object's type, matches its condition and gives a range. Null when none does.
    GKViewModeStyleRange* getRange(double scale, int styleType, GKObject* object,
        const GKContext& context = GKContext::anyContext) const;
    /// The first style of the type on the column; null when none.
    GKViewModeStyle* getStyle(int styleType, const GKColumn* column) const;
    /// Whether some style applies to the type or one of its super types.
    bool usedType(const GKType* type) const;

    /// The mode refers to its styles; the model owns them.
    const QList<GKViewModeStyle*>& getStyles() const { return styles; }
    /// Appends a style not yet in the mode; null is ignored.
    void addStyle(GKViewModeStyle* style);
    void removeStyle(GKViewModeStyle* style);
    /// Empties the list, deleting nothing.
    void removeAllStyles();
    bool isStyleInThisMode(GKViewModeStyle* style) const { return styles.contains(style); }
    /// Recomputes the per-type lists and used types; a change inside a style is seen only then.
    void calculateUsedStylesAndTypes();
    /// Finds the model's mark style once; drawing contexts call it before drawing.
    void initMode();

    bool getDrawSpotsBeforeObjects() const { return drawSpotsBeforeObjects; }
    void setDrawSpotsBeforeObjects(bool value) { drawSpotsBeforeObjects = value; }
    bool sortAscending() const { return ascending; }
    GKViewModeStyle* getSortStyle() const { return sortStyle; }
    void setSortStyle(GKViewModeStyle* value) { sortStyle = value; }
    void setSort(bool ascendingOrder, GKViewModeStyle* style);

    GKObjectDelCmd* getDelCmd() override;

    /// Writes the styles ordered by object id; the list keeps that order.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    void postRestore(GKDataStream& stream) override;
    /// Lets go of styles whose damaged records a read is about to delete; the mode itself stays valid.
    bool checkForValidity(GKDataStream& stream) override;
    /// The XML form adds the internal name and the hidden flag to the object's part.
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

protected:
    bool typeUsedInAnyStyle(const GKType* type) const;

private:
    QList<GKViewModeStyle*> stylesByType[styleTypeCount];
    /// Indexed by the types' positions in the model.
    QVector<bool> usedTypes;
    QString internalName;
    QList<GKViewModeStyle*> styles;
    bool hidden;
    bool hasStyles;
    GKViewModeStyle* markStyle;
    bool drawSpotsBeforeObjects;
    bool ascending;
    GKViewModeStyle* sortStyle;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKViewModeFactory(GKModel* model, GKType* type);
