#pragma once
// A solid line along one lane of a section: where it starts, how long it is and its kind.

#include "kernel/vrxkernel_export.h"

#include <QtGlobal>

class GKDataStream;
class GKTextStream;
class QDomNode;

class VRXKERNEL_EXPORT GKSectionLaneSolid
{
public:
    /// Kind of line; travels as a plain integer, 0 by default.
    enum GKSectionLaneSolidLineType : qint32 { eSolidLine = 0 };

    GKSectionLaneSolid();
    virtual ~GKSectionLaneSolid();
    /// Writes the children of a "solid" element.
    virtual void storeXML(GKTextStream& stream);
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

    /// Distance along the section from its entrance.
    double getPosition() const { return position; }
    void setPosition(const double& value) { position = value; }
    double getLength() const { return length; }
    void setLength(const double& value) { length = value; }
    GKSectionLaneSolidLineType getLineType() const { return lineType; }
    void setLineType(GKSectionLaneSolidLineType value) { lineType = value; }
    /// Editing mark; never stored.
    void selected(bool value) { selectedFlag = value; }
    bool isSelected() const { return selectedFlag; }

    void store(GKDataStream& stream) const;
    void restore(GKDataStream& stream);

private:
    bool selectedFlag;
    double position;
    double length;
    GKSectionLaneSolidLineType lineType;
};
