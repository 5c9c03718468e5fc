#include "kernel/scene/GKViewModeStyle.h"

#include "kernel/commands/view/GKViewModeStyleDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/scene/GKViewModeStyleRange.h"
#include "kernel/statistics/GKSException.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>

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

GKViewModeStyle& GKViewModeStyle::operator=(const GKViewModeStyle& other)
{
    if (this == &other)
        return *this;
    setName(other.getName());
    removeAllRanges();
    setDefaultRange(nullptr);
    for (const GKViewModeStyleRange* range : other.ranges) {
        auto* copy = new GKViewModeStyleRange(*range);
        addRange(copy);
        if (range == other.defaultRange)
            defaultRange = copy;
    }
    styleType = other.styleType;
    variableType = other.variableType;
    colorType = other.colorType;
    typeOwner = other.typeOwner;
    column = other.column;
    hidden = other.hidden;
    scaleDependent = other.scaleDependent;
    fromScale = other.fromScale;
    toScale = other.toScale;
    condition = other.condition;
    precision = other.precision;
    setModel(other.getModel());
    return *this;
}

void GKViewModeStyle::setModel(GKModel* value)
{
    GKObject::setModel(value);
    condition.setModel(value);
}

void GKViewModeStyle::setCondition(GKMultiCondition value)
{
    condition = value;
    condition.setModel(getModel());
    condition.compile();
}

bool GKViewModeStyle::matchCondition(GKObject* object) const
{
    return condition.isEmpty() || condition.match(object);
}

bool GKViewModeStyle::visibleAtThisScale(unsigned int scale) const
{
    return !scaleDependent || (fromScale <= scale && scale <= toScale);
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

GKViewModeStyleRange* GKViewModeStyle::getRangeByIndex(unsigned int i) const
{
    return i < unsigned(ranges.size()) ? ranges.at(int(i)) : nullptr;
}

GKViewModeStyleRange* GKViewModeStyle::matchNumber(double value) const
{
    // Bounds are single precision: compared in it, a value equal to a bound stays equal to it.
    const float x = float(value);
    for (GKViewModeStyleRange* range : ranges) {
        const bool matches = variableType == eDiscrete
            ? x == range->getLowerBound()
            : range->getLowerBound() <= x && x <= range->getUpperBound();
        if (matches)
            return range;
    }
    return defaultRange;
}

GKViewModeStyleRange* GKViewModeStyle::matchText(const QString& text, bool anywhere) const
{
    if (text.isEmpty())
        return defaultRange;
    for (GKViewModeStyleRange* range : ranges) {
        if (range->getPattern().exactMatch(text))
            return range;
    }
    if (anywhere) {
        for (GKViewModeStyleRange* range : ranges) {
            if (range->getPattern().indexIn(text) >= 0)
                return range;
        }
    }
    return defaultRange;
}

GKViewModeStyleRange* GKViewModeStyle::matchVariant(GKObject* object) const
{
    bool owned = false;
    QVariant* value = object->getDataValue(column, &owned);
    const std::unique_ptr<QVariant> release(owned ? value : nullptr);
    if (!value)
        return nullptr;
    if (column->getColumnType() == GKColumn::SegmentedAttribute) {
        // The first segment: a list of numbers, or one number for a single segment.
        const QVariantList segments
            = value->type() == QVariant::List ? value->toList() : QVariantList { *value };
        return segments.isEmpty() ? nullptr : matchNumber(segments.first().toDouble());
    }
    switch (value->type()) {
    case QVariant::Bool:
        return matchNumber(value->toBool() ? 1.0 : 0.0);
    case QVariant::Double:
    case QVariant::Int:
    case QVariant::UInt:
        return matchNumber(value->toDouble());
    case QVariant::String:
        return matchText(value->toString(), false);
    default:
        return defaultRange;
    }
}

GKViewModeStyleRange* GKViewModeStyle::getRange(GKObject* object, const GKContext& context) const
{
    if (!column || !object)
        return nullptr;
    switch (column->getColumnType()) {
    case GKColumn::Double:
        return matchNumber(object->getDataValueDouble(column, context));
    case GKColumn::Int:
    case GKColumn::UInt:
    case GKColumn::Enum:
    case GKColumn::Object:
        return matchNumber(double(object->getDataValueInt(column, context)));
    case GKColumn::Bool:
        return matchNumber(object->getDataValueBool(column, context) ? 1.0 : 0.0);
    case GKColumn::String:
        return matchText(object->getDataValueString(column, context), true);
    case GKColumn::TimeSerie: {
        const GKTimeSerie* series = object->getDataValueTS(column);
        return series ? matchNumber(series->getValue(context)) : nullptr;
    }
    default:
        return matchVariant(object);
    }
}

void GKViewModeStyle::addRange(GKViewModeStyleRange* range)
{
    if (!range || ranges.contains(range))
        return;
    ranges.append(range);
    range->setViewModeStyle(this);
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

GKViewModeStyleRange* GKViewModeStyle::addRange(const QString& pattern, bool isDefault)
{
    GKViewModeStyleRange* range = newRange(1.0f, 1.0f, isDefault);
    range->setPattern(QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp));
    variableType = eDiscrete;
    return range;
}

void GKViewModeStyle::removeRange(GKViewModeStyleRange* range)
{
    if (!range || !ranges.removeOne(range))
        return;
    // The style never hands out a deleted range.
    if (defaultRange == range)
        defaultRange = nullptr;
    delete range;
}

void GKViewModeStyle::sortRanges()
{
    std::sort(ranges.begin(), ranges.end(), [](const GKViewModeStyleRange* a, const GKViewModeStyleRange* b) {
        return a->getLowerBound() < b->getLowerBound();
    });
}

const QList<GKViewModeStyleRange*>& GKViewModeStyle::generateRanges(
    GKType* type, GKColumn* classified, GKDataClassificator::GKDataClassificatorMethod method, int classes)
{
    removeAllRanges();
    GKDataClassificator classificator;
    const GKSRange* result = nullptr;
    try {
        result = &classificator.classify(method, getModel(), type, classified, classes);
    } catch (const GKSException& error) {
        if (getModel())
            getModel()->getLog().addError(tr("The ranges of the style %1 cannot be generated: %2")
                                              .arg(getName(), QString::fromStdString(error.getMessage())));
        return ranges;
    }
    const std::vector<double>& breaks = result->breaks;
    if (!breaks.empty() && method != GKDataClassificator::eUniqueValues) {
        if (result->minimum == result->maximum) {
            addRange(float(result->minimum), float(result->maximum), false);
        } else {
            // Neighbours share their bound, so a value equal to a break falls into the lower range.
            double lower = result->minimum;
            for (double upper : breaks) {
                addRange(float(lower), float(upper), false);
                lower = upper;
            }
            addRange(float(lower), float(std::ceil(result->maximum)), false);
        }
    } else if (!breaks.empty()) {
        for (double value : breaks)
            addRange(float(value), false);
    } else {
        // Each text stands for itself, whatever characters it holds.
        for (const QString& text : result->labels)
            addRange(QRegExp::escape(text), false);
    }
    return ranges;
}

void GKViewModeStyle::setUnits(GKSizeUnits value)
{
    for (GKViewModeStyleRange* range : ranges)
        range->setUnits(value);
}

GKSizeUnits GKViewModeStyle::getUnits() const
{
    return ranges.isEmpty() ? GKSizeUnits(0) : ranges.first()->getUnits();
}

GKObjectDelCmd* GKViewModeStyle::getDelCmd()
{
    auto* command = new GKViewModeStyleDelCmd();
    return GKObjectDelCmd::prepare(command, this);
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
    stream << internalName << condition.toString() << qint32(precision);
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
    condition.setModel(owner);
    condition.clear();
    if (version >= 1007) {
        QString conditionText;
        stream >> conditionText;
        condition.fromString(conditionText);
    }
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
