#pragma once
// XML text of the coordinate elements that points and vectors write into project files.

#include <QString>

class QDomNode;

/// Number text that reads back as exactly the same double (shortest round-trip form).
QString GKXMLNumber(double v);
/// "<name x='..' y='..' z='..'/>", named defaultName when name is a null string.
QString GKXMLCoordinatesLine(const QString& name, const QString& defaultName, double x, double y, double z);
/// Reads the attributes "x", "y" and "z" of the node as an element; absent or unreadable ones give 0.
void GKXMLReadCoordinates(const QDomNode& node, double& x, double& y, double& z);
