#pragma once
// One range of a view style: the bounds an attribute value falls into and the colour it is drawn with.

#include "kernel/vrxkernel_export.h"

#include <QColor>
#include <QString>

class GKColumn;
class GKViewModeStyle;

class VRXKERNEL_EXPORT GKViewModeStyleRange
{
public:
    GKViewModeStyleRange();
    GKViewModeStyleRange(const GKViewModeStyleRange& other);
    GKViewModeStyleRange& operator=(const GKViewModeStyleRange& other);
    virtual ~GKViewModeStyleRange();

    const QString& getLabel() const { return label; }
    void setLabel(const QString& value) { label = value; }
    /// For a discrete style only the lower bound counts.
    float getLowerBound() const { return lowerBound; }
    float getUpperBound() const { return upperBound; }
    void setBounds(float lower, float upper);
    const QColor& getColor() const { return color; }
    void setColor(const QColor& value) { color = value; }
    /// A column of the range's own (the spot column); null when none.
    GKColumn* getSpotColumn() const { return spotColumn; }
    void setSpotColumn(GKColumn* value) { spotColumn = value; }
    GKViewModeStyle* getViewModeStyle() const { return style; }
    void setViewModeStyle(GKViewModeStyle* value) { style = value; }

private:
    QString label;
    float lowerBound;
    float upperBound;
    QColor color;
    GKColumn* spotColumn;
    GKViewModeStyle* style;
};
