#include "kernel/geometry/GKDrawStyle.h"

#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomElement>

GKDrawStyle::GKDrawStyle()
    : pen(QBrush(Qt::black, Qt::SolidPattern), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      brush(Qt::NoBrush), penSize(0.0f), penSizeUnits(eGKSizePixels), reserved(0)
{
}

GKDrawStyle::GKDrawStyle(const GKDrawStyle& other) = default;
GKDrawStyle& GKDrawStyle::operator=(const GKDrawStyle& other) = default;
GKDrawStyle::~GKDrawStyle() = default;

void GKDrawStyle::store(GKDataStream& stream) const
{
    QDataStream& data = stream;
    data << pen << brush << penSize << qint32(penSizeUnits);
}

void GKDrawStyle::restore(GKDataStream& stream)
{
    QDataStream& data = stream;
    QPen readPen;
    QBrush readBrush;
    float readSize = 0.0f;
    qint32 readUnits = 0;
    if (!stream.restorePen(readPen) || !stream.restoreBrush(readBrush))
        return;
    data >> readSize >> readUnits;
    if (data.status() != QDataStream::Ok)
        return;
    pen = readPen;
    brush = readBrush;
    penSize = readSize;
    penSizeUnits = static_cast<GKSizeUnits>(readUnits);
}

void GKDrawStyle::storeXML(GKTextStream& stream)
{
    stream.storeXML(QStringLiteral("<penSize>%1</penSize>").arg(double(penSize), 0, 'g', -1));
    stream.storeXML(QStringLiteral("<penSizeUnits>%1</penSizeUnits>").arg(qint32(penSizeUnits)));
}

void GKDrawStyle::restoreXML(GKTextStream&, QDomNode& node)
{
    // Elements "pen" and "brush" are recognised but carry nothing this form reads.
    for (QDomElement element = node.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        const QString tag = element.tagName();
        if (tag == QLatin1String("penSize"))
            penSize = static_cast<float>(element.text().toDouble());
        else if (tag == QLatin1String("penSizeUnits"))
            penSizeUnits = static_cast<GKSizeUnits>(element.text().toUInt());
    }
}
