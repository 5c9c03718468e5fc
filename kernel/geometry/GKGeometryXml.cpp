#include "kernel/geometry/GKGeometryXml.h"

#include <QDomElement>
#include <QLocale>

QString GKXMLNumber(double v)
{
    // Projected coordinates reach millions of metres: six digits would move them by metres.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString GKXMLCoordinatesLine(const QString& name, const QString& defaultName, double x, double y, double z)
{
    return QStringLiteral("<%1 x='%2' y='%3' z='%4'/>")
        .arg(name.isNull() ? defaultName : name, GKXMLNumber(x), GKXMLNumber(y), GKXMLNumber(z));
}

void GKXMLReadCoordinates(const QDomNode& node, double& x, double& y, double& z)
{
    const QDomElement element = node.toElement();
    const QString zero = QStringLiteral("0");
    x = element.attribute(QStringLiteral("x"), zero).toDouble();
    y = element.attribute(QStringLiteral("y"), zero).toDouble();
    z = element.attribute(QStringLiteral("z"), zero).toDouble();
}
