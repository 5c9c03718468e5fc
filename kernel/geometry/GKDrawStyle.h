#pragma once
// Pen and brush with which a layer asks its objects to be drawn.

#include "kernel/geometry/GKSizeUnits.h"
#include "kernel/vrxkernel_export.h"

#include <QBrush>
#include <QPen>

class GKDataStream;
class GKTextStream;
class QDomNode;

class VRXKERNEL_EXPORT GKDrawStyle
{
public:
    GKDrawStyle();
    GKDrawStyle(const GKDrawStyle& other);
    GKDrawStyle& operator=(const GKDrawStyle& other);
    virtual ~GKDrawStyle();
    /// Pen size and units only: pen and brush are not part of the XML form.
    virtual void storeXML(GKTextStream& stream);
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

    void store(GKDataStream& stream) const;
    void restore(GKDataStream& stream);

    const QPen& getPen() const { return pen; }
    void setPen(const QPen& value) { pen = value; }
    const QBrush& getBrush() const { return brush; }
    void setBrush(const QBrush& value) { brush = value; }
    float getPenSize() const { return penSize; }
    void setPenSize(float value) { penSize = value; }
    /// 0: the pen size is in pixels; any other value: in model length units.
    GKSizeUnits getPenSizeUnits() const { return penSizeUnits; }
    void setPenSizeUnits(GKSizeUnits value) { penSizeUnits = value; }

private:
    QPen pen;
    QBrush brush;
    float penSize;
    GKSizeUnits penSizeUnits;
    // Copied with the style, never stored.
    qint32 reserved;
};
