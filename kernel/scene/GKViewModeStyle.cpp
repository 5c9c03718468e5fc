#include "kernel/scene/GKViewModeStyle.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scene/GKViewModeStyleRange.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

VRX_DECLARE_TYPE(GKViewModeStyle)

GKViewModeStyle::GKViewModeStyle()
    : typeOwner(nullptr)
    , column(nullptr)
    , defaultRange(nullptr)
    , styleType(eColor)
    , variableType(eContinuous)
    , colorType(eFilled)
    , hidden(false)
    , scaleDependent(false)
    , fromScale(1)
    , toScale(1)
    , precision(1)
{
}

GKViewModeStyle::~GKViewModeStyle()
{
    // The default range may be one of the list or a range of its own.
    if (defaultRange && !ranges.contains(defaultRange))
        delete defaultRange;
    qDeleteAll(ranges);
}

void GKViewModeStyle::setColumn(GKType* owner, GKColumn* value)
{
    typeOwner = owner;
    column = value;
}

bool GKViewModeStyle::usesColumn(const GKColumn* value) const
{
    if (!value)
        return false;
    if (column == value)
        return true;
    if (styleType != eSpot)
        return false;
    for (const GKViewModeStyleRange* range : ranges) {
        if (range->getSpotColumn() == value)
            return true;
    }
    return false;
}

GKViewModeStyleRange* GKViewModeStyle::getRange(float a, float b) const
{
    for (GKViewModeStyleRange* range : ranges) {
        if (range->getLowerBound() != a)
            continue;
        if (variableType == eDiscrete || range->getUpperBound() == b)
            return range;
    }
    return nullptr;
}

GKViewModeStyleRange* GKViewModeStyle::newRange(float from, float to, bool isDefault)
{
    auto* range = new GKViewModeStyleRange();
    range->setBounds(from, to);
    range->setViewModeStyle(this);
    if (isDefault) {
        if (defaultRange && !ranges.contains(defaultRange))
            delete defaultRange;
        defaultRange = range;
    } else {
        ranges.append(range);
    }
    return range;
}

GKViewModeStyleRange* GKViewModeStyle::addRange(float from, float to, bool isDefault)
{
    variableType = eContinuous;
    return newRange(from, to, isDefault);
}

GKViewModeStyleRange* GKViewModeStyle::addRange(float value, bool isDefault)
{
    GKViewModeStyleRange* range = newRange(value, value, isDefault);
    variableType = eDiscrete;
    return range;
}

void GKViewModeStyle::removeAllRanges()
{
    if (ranges.contains(defaultRange))
        defaultRange = nullptr;
    qDeleteAll(ranges);
    ranges.clear();
}

void GKViewModeStyle::setDefaultRange(GKViewModeStyleRange* range)
{
    if (defaultRange && defaultRange != range && !ranges.contains(defaultRange))
        delete defaultRange;
    defaultRange = range;
    if (range)
        range->setViewModeStyle(this);
}

void GKViewModeStyle::setDrawScale(unsigned int a, unsigned int b)
{
    // Compared as signed numbers, as stored.
    const bool ordered = qint32(a) <= qint32(b);
    fromScale = ordered ? a : b;
    toScale = ordered ? b : a;
}

void GKViewModeStyle::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << (typeOwner ? typeOwner->getName() : QString()) << (column ? column->getName() : QString());
    stream << qint32(styleType) << qint32(variableType) << qint32(colorType) << qint32(ranges.size());
    for (const GKViewModeStyleRange* range : ranges)
        range->store(stream);
    // A default range of its own is not kept.
    stream << qint32(ranges.indexOf(defaultRange));
    stream << qint8(hidden ? 1 : 0) << qint8(scaleDependent ? 1 : 0) << qint32(fromScale) << qint32(toScale);
    stream << internalName << conditionText << qint32(precision);
}

void GKViewModeStyle::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKViewModeStyle"));
    if (version > 1000)
        GKObject::restore(stream);
    removeAllRanges();
    if (defaultRange)
        delete defaultRange;
    defaultRange = nullptr;

    QString typeName, columnName;
    qint32 readStyle = 0, readVariable = 0, readColor = eFilled, count = 0;
    stream >> typeName >> columnName >> readStyle >> readVariable;
    if (version >= 1005)
        stream >> readColor;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return;
    styleType = GKViewModeStyleType(readStyle);
    variableType = GKViewModeStyleVariableType(readVariable);
    colorType = GKViewModeStyleColorType(readColor);

    GKModel* owner = stream.getModel() ? stream.getModel() : getModel();
    typeOwner = owner && !typeName.isEmpty() ? owner->getType(typeName) : nullptr;
    column = nullptr;
    if (!columnName.isEmpty()) {
        // Columns of old projects were renamed since.
        columnName.replace(QLatin1String("GTulvexModule::"), QLatin1String("DYNAMIC::"));
        columnName.replace(QLatin1String("DYNAMIC::SR_"), QLatin1String("DYNAMIC::DTA_"));
        column = owner ? owner->getColumn(columnName) : nullptr;
        if (!column)
            qDebug("In Style: %i <%s> missing column: <%s> (type <%s>)", int(getId()),
                getName().toLocal8Bit().constData(), columnName.toLocal8Bit().constData(),
                typeName.toLocal8Bit().constData());
    }

    // The smallest range record is well above 50 bytes.
    if (count < 0 || !stream.checkCount(count, 50))
        return;
    for (qint32 i = 0; i < count; ++i) {
        auto* range = new GKViewModeStyleRange();
        range->restore(stream);
        range->setViewModeStyle(this);
        ranges.append(range);
        if (stream.status() != QDataStream::Ok)
            return;
    }
    qint32 position = -1;
    qint8 readHidden = 0, readScaleDependent = 0;
    qint32 from = 1, to = 1;
    stream >> position >> readHidden >> readScaleDependent >> from >> to;
    if (stream.status() != QDataStream::Ok)
        return;
    defaultRange = position >= 0 && position < ranges.size() ? ranges.at(position) : nullptr;
    hidden = readHidden != 0;
    scaleDependent = readScaleDependent != 0;
    fromScale = quint32(from);
    toScale = quint32(to);
    if (version >= 1003)
        stream >> internalName;
    if (version >= 1007)
        stream >> conditionText;
    if (version >= 1008) {
        qint32 digits = 1;
        stream >> digits;
        precision = quint32(digits);
    }
}

void GKViewModeStyle::storeXML(GKTextStream& stream)
{
    GKObject::storeXML(stream);
    stream.storeXML(QStringLiteral("<internalName>%1</internalName>").arg(internalName.toHtmlEscaped()));
    if (hidden)
        stream.storeXML(QStringLiteral("<hidden/>"));
}

void GKViewModeStyle::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKObject::restoreXML(stream, node);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString tag = child.nodeName();
        if (tag == QLatin1String("internalName"))
            internalName = child.firstChild().nodeValue();
        else if (tag == QLatin1String("hidden"))
            hidden = true;
    }
}

GKObject* GKViewModeStyleFactory(GKModel*, GKType*)
{
    return new GKViewModeStyle();
}
