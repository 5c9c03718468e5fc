#pragma once
// A view style: binds an object type and one of its attribute columns to ranges drawn each their own way.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QString>

class GKColumn;
class GKType;
class GKViewModeStyleRange;

class VRXKERNEL_EXPORT GKViewModeStyle : public GKObject
{
public:
    enum GKViewModeStyleType {
        eColor = 0,
        ePenWidth = 1,
        ePenStyle = 2,
        eBrushStyle = 3,
        eSpot = 4,
        eHide = 5,
        eColorOpacity = 6
    };
    /// Continuous ranges are closed intervals; discrete ones a single value.
    enum GKViewModeStyleVariableType { eContinuous = 0, eDiscrete = 1 };

    GKViewModeStyle();
    /// Deletes the ranges the style owns.
    ~GKViewModeStyle() override;

    const QString& getInternalName() const { return internalName; }
    void setInternalName(const QString& value) { internalName = value; }
    bool isHidden() const { return hidden; }
    void setHidden(bool value) { hidden = value; }
    GKViewModeStyleType getStyleType() const { return styleType; }
    void setStyleType(GKViewModeStyleType value) { styleType = value; }
    GKViewModeStyleVariableType getVariableType() const { return variableType; }
    void setVariableType(GKViewModeStyleVariableType value) { variableType = value; }

    /// The type the style applies to (sub-types included) and the column whose value picks the range.
    void setColumn(GKType* owner, GKColumn* column);
    GKColumn* getColumn() const { return column; }
    GKType* getTypeOwner() const { return typeOwner; }
    /// Whether the column is the style's, or the spot column of one of its ranges.
    bool usesColumn(const GKColumn* column) const;

    const QList<GKViewModeStyleRange*>& getRanges() const { return ranges; }
    GKViewModeStyleRange* getDefaultRange() const { return defaultRange; }
    /// The first range with these bounds (the lower one only for a discrete style); null when none.
    GKViewModeStyleRange* getRange(float a, float b) const;
    /// A continuous range from `from` to `to`, made the default range or appended.
    GKViewModeStyleRange* addRange(float from, float to, bool isDefault);
    /// A discrete range of one value, made the default range or appended.
    GKViewModeStyleRange* addRange(float value, bool isDefault);
    void removeAllRanges();

private:
    GKViewModeStyleRange* newRange(float from, float to, bool isDefault);

    GKType* typeOwner;
    GKColumn* column;
    QList<GKViewModeStyleRange*> ranges;
    GKViewModeStyleRange* defaultRange;
    GKViewModeStyleType styleType;
    GKViewModeStyleVariableType variableType;
    bool hidden;
    QString internalName;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKViewModeStyleFactory(GKModel* model, GKType* type);
