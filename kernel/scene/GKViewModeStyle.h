#pragma once
// A view style: binds an object type and one of its attribute columns to ranges drawn each their own way.

#include "kernel/core/GKContext.h"
#include "kernel/core/GKObject.h"
#include "kernel/geometry/GKSizeUnits.h"
#include "kernel/scene/GKDataClassificator.h"
#include "kernel/scene/GKMultiCondition.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QString>

class GKColumn;
class GKType;
class GKViewModeStyleRange;

class VRXKERNEL_EXPORT GKViewModeStyle : public GKObject
{
public:
    enum GKViewModeStyleType : qint32 {
        eColor = 0,
        ePenWidth = 1,
        ePenStyle = 2,
        eBrushStyle = 3,
        eSpot = 4,
        eHide = 5,
        eColorOpacity = 6
    };
    /// Continuous ranges are closed intervals; discrete ones a single value.
    // Stored as 32-bit numbers: a fixed underlying type keeps any value read from a file well defined.
    enum GKViewModeStyleVariableType : qint32 { eContinuous = 0, eDiscrete = 1 };
    /// How filled shapes take the colour: filled and outlined black, outlined only, or filled only.
    enum GKViewModeStyleColorType : qint32 { eFilledOutlined = 0, eOutlined = 1, eFilled = 2 };

    GKViewModeStyle();
    /// Deletes the ranges the style owns.
    ~GKViewModeStyle() override;
    GKViewModeStyle(const GKViewModeStyle&) = delete;
    /// Takes the name, copies of the ranges and the settings, and the source's model; not the internal
    /// name.
    GKViewModeStyle& operator=(const GKViewModeStyle& other);

    const QString& getInternalName() const { return internalName; }
    void setInternalName(const QString& value) { internalName = value; }
    bool isHidden() const { return hidden; }
    void setHidden(bool value) { hidden = value; }
    GKViewModeStyleType getStyleType() const { return styleType; }
    void setStyleType(GKViewModeStyleType value) { styleType = value; }
    GKViewModeStyleVariableType getVariableType() const { return variableType; }
    void setVariableType(GKViewModeStyleVariableType value) { variableType = value; }
    GKViewModeStyleColorType getColorType() const { return colorType; }
    void setColorType(GKViewModeStyleColorType value) { colorType = value; }
    bool isScaleDependand() const { return scaleDependent; }
    void setScaleDependand(bool value) { scaleDependent = value; }
    unsigned int getFromScale() const { return fromScale; }
    unsigned int getToScale() const { return toScale; }
    /// From becomes the smaller and to the larger of the two.
    void setDrawScale(unsigned int a, unsigned int b);
    /// True when not scale dependent, or from ≤ scale ≤ to.
    bool visibleAtThisScale(unsigned int scale) const;
    unsigned int getPrecision() const { return precision; }
    void setPrecision(unsigned int value) { precision = value; }
    /// The condition that restricts the style to some objects; empty matches all.
    GKMultiCondition getCondition() const { return condition; }
    /// Copies the condition, gives it the style's model and compiles it.
    void setCondition(GKMultiCondition value);
    bool matchCondition(GKObject* object) const;
    /// Also the model of the condition.
    void setModel(GKModel* value) override;

    /// The type the style applies to (sub-types included) and the column whose value picks the range.
    void setColumn(GKType* owner, GKColumn* column);
    GKColumn* getColumn() const { return column; }
    GKType* getTypeOwner() const { return typeOwner; }
    /// Whether the column is the style's, or the spot column of one of its ranges.
    bool usesColumn(const GKColumn* column) const;

    const QList<GKViewModeStyleRange*>& getRanges() const { return ranges; }
    GKViewModeStyleRange* getDefaultRange() const { return defaultRange; }
    /// The range given when none matches; one of the ranges, or one the style then owns.
    void setDefaultRange(GKViewModeStyleRange* range);
    /// The range for the object's value at the context: the first that matches, else the default range.
    /// Null without column, or when the object has no value to read.
    GKViewModeStyleRange* getRange(GKObject* object, const GKContext& context) const;
    /// The first range with these bounds (the lower one only for a discrete style); null when none.
    GKViewModeStyleRange* getRange(float a, float b) const;
    /// Null when i is not below the number of ranges.
    GKViewModeStyleRange* getRangeByIndex(unsigned int i) const;
    /// Appends a range the style then owns.
    void addRange(GKViewModeStyleRange* range);
    /// A continuous range from `from` to `to`, made the default range or appended.
    GKViewModeStyleRange* addRange(float from, float to, bool isDefault);
    /// A discrete range of one value, made the default range or appended.
    GKViewModeStyleRange* addRange(float value, bool isDefault);
    /// A discrete range of texts that the pattern (a case-sensitive regular expression) matches.
    GKViewModeStyleRange* addRange(const QString& pattern, bool isDefault);
    /// Takes the range out and deletes it.
    void removeRange(GKViewModeStyleRange* range);
    void removeAllRanges();
    /// By ascending lower bound; equal bounds keep no particular order.
    void sortRanges();
    /// Replaces the ranges by classes of the column's values over the objects of the type.
    const QList<GKViewModeStyleRange*>& generateRanges(
        GKType* type, GKColumn* column, GKDataClassificator::GKDataClassificatorMethod method, int classes);
    /// The units of every range; reading gives those of the first range, 0 without ranges.
    void setUnits(GKSizeUnits value);
    GKSizeUnits getUnits() const;

    GKObjectDelCmd* getDelCmd() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// The XML form adds the internal name and the hidden flag to the object's part.
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

private:
    GKViewModeStyleRange* newRange(float from, float to, bool isDefault);
    GKViewModeStyleRange* matchNumber(double value) const;
    GKViewModeStyleRange* matchText(const QString& text, bool anywhere) const;
    GKViewModeStyleRange* matchVariant(GKObject* object) const;

    GKType* typeOwner;
    GKColumn* column;
    QList<GKViewModeStyleRange*> ranges;
    GKViewModeStyleRange* defaultRange;
    GKViewModeStyleType styleType;
    GKViewModeStyleVariableType variableType;
    GKViewModeStyleColorType colorType;
    bool hidden;
    bool scaleDependent;
    unsigned int fromScale;
    unsigned int toScale;
    QString internalName;
    GKMultiCondition condition;
    unsigned int precision;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKViewModeStyleFactory(GKModel* model, GKType* type);
