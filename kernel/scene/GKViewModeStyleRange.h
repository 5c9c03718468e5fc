#pragma once
// One range of a view style: the values an attribute falls into and the graphical settings drawn for them.

#include "kernel/geometry/GKSizeUnits.h"
#include "kernel/vrxkernel_export.h"

#include <QColor>
#include <QRegExp>
#include <QSharedPointer>
#include <QString>

class GKColumn;
class GKDataStream;
class GKViewModeStyle;
class QPixmap;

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
    const QRegExp& getPattern() const { return pattern; }
    void setPattern(const QRegExp& value) { pattern = value; }
    const QColor& getColor() const { return color; }
    void setColor(const QColor& value) { color = value; }
    float getOpacity() const { return opacity; }
    void setOpacity(float value) { opacity = value; }
    int getSize() const { return size; }
    void setSize(int value) { size = value; }
    GKSizeUnits getUnits() const { return units; }
    void setUnits(GKSizeUnits value) { units = value; }
    int getBrushStyle() const { return brushStyle; }
    void setBrushStyle(int value) { brushStyle = value; }
    int getPenStyle() const { return penStyle; }
    void setPenStyle(int value) { penStyle = value; }
    int getSpotKind() const { return spotKind; }
    void setSpotKind(int value) { spotKind = value; }
    bool getUseColorStyle() const { return useColorStyle; }
    void setUseColorStyle(bool value) { useColorStyle = value; }
    /// A column of the range's own (the spot column); null when none.
    GKColumn* getSpotColumn() const { return spotColumn; }
    void setSpotColumn(GKColumn* value) { spotColumn = value; }
    const QString& getSpotText() const { return spotText; }
    void setSpotText(const QString& value) { spotText = value; }
    /// Shared by the copies of the range; null when none.
    const QPixmap* getSymbol() const { return symbol.data(); }
    void setSymbol(const QPixmap& value);
    GKViewModeStyle* getViewModeStyle() const { return style; }
    void setViewModeStyle(GKViewModeStyle* value) { style = value; }

    void store(GKDataStream& stream) const;
    /// Reads the layout of the stream's "GKViewModeStyle" version; the owning style is not changed.
    void restore(GKDataStream& stream);

private:
    QString label;
    float lowerBound;
    float upperBound;
    QRegExp pattern;
    QColor color;
    float opacity;
    int size;
    GKSizeUnits units;
    int brushStyle;
    int penStyle;
    int spotKind;
    bool useColorStyle;
    GKColumn* spotColumn;
    QString spotText;
    QSharedPointer<QPixmap> symbol;
    GKViewModeStyle* style;
};
