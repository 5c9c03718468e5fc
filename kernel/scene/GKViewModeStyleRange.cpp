#include "kernel/scene/GKViewModeStyleRange.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/storage/GKColorStream.h"
#include "kernel/storage/GKDataStream.h"

#include <QPixmap>

GKViewModeStyleRange::GKViewModeStyleRange()
    : lowerBound(1.0f)
    , upperBound(1.0f)
    , pattern(QString(), Qt::CaseSensitive, QRegExp::RegExp)
    , color(Qt::black)
    , opacity(1.0f)
    , size(32)
    , units(eGKSizePixels)
    , brushStyle(Qt::NoBrush)
    , penStyle(Qt::SolidLine)
    , spotKind(0)
    , useColorStyle(false)
    , spotColumn(nullptr)
    , style(nullptr)
{
}

GKViewModeStyleRange::GKViewModeStyleRange(const GKViewModeStyleRange& other) = default;
GKViewModeStyleRange& GKViewModeStyleRange::operator=(const GKViewModeStyleRange& other) = default;
GKViewModeStyleRange::~GKViewModeStyleRange() = default;

void GKViewModeStyleRange::setBounds(float lower, float upper)
{
    lowerBound = lower;
    upperBound = upper;
}

void GKViewModeStyleRange::setSymbol(const QPixmap& value)
{
    symbol = value.isNull() ? QSharedPointer<QPixmap>() : QSharedPointer<QPixmap>::create(value);
}

void GKViewModeStyleRange::store(GKDataStream& stream) const
{
    stream << label << lowerBound << upperBound << pattern.pattern() << color << qint32(size) << qint32(units)
           << qint32(brushStyle) << qint32(penStyle) << qint32(spotKind);
    stream << (spotColumn ? spotColumn->getName() : QString()) << spotText;
    if (symbol && !symbol->isNull())
        stream << qint8(1) << *symbol;
    else
        stream << qint8(0);
    stream << qint8(useColorStyle ? 1 : 0) << opacity;
}

void GKViewModeStyleRange::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKViewModeStyle"));
    QString patternText;
    qint32 readSize = 0, readUnits = 0, readBrush = 0, readPen = 0, readSpot = 0;
    QString columnName;
    stream >> label >> lowerBound >> upperBound >> patternText;
    GKRestoreColor(stream, color);
    stream >> readSize >> readUnits >> readBrush >> readPen >> readSpot >> columnName >> spotText;
    pattern = QRegExp(patternText, Qt::CaseSensitive, QRegExp::RegExp);
    size = readSize;
    units = GKSizeUnits(readUnits);
    brushStyle = readBrush;
    penStyle = readPen;
    spotKind = readSpot;

    spotColumn = nullptr;
    if (!columnName.isEmpty() && stream.getModel()) {
        // Columns of old projects were renamed since.
        columnName.replace(QLatin1String("GTulvexModule::"), QLatin1String("DYNAMIC::"));
        columnName.replace(QLatin1String("DYNAMIC::SR_"), QLatin1String("DYNAMIC::DTA_"));
        spotColumn = stream.getModel()->getColumn(columnName);
    }

    qint8 hasSymbol = 1;
    if (version >= 1002)
        stream >> hasSymbol;
    symbol.reset();
    if (hasSymbol == 1 && stream.status() == QDataStream::Ok) {
        QPixmap pixmap;
        stream >> pixmap;
        setSymbol(pixmap);
    }
    if (version >= 1004) {
        qint8 flag = 0;
        stream >> flag;
        useColorStyle = flag != 0;
    }
    if (version >= 1006)
        stream >> opacity;
}
