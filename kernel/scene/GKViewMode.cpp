#include "kernel/scene/GKViewMode.h"

#include "kernel/commands/view/GKViewModeDelCmd.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

#include <algorithm>

VRX_DECLARE_TYPE(GKViewMode)

GKViewMode::GKViewMode()
    : hidden(false)
    , hasStyles(false)
    , markStyle(nullptr)
    , drawSpotsBeforeObjects(false)
    , ascending(true)
    , sortStyle(nullptr)
{
}

GKViewMode::~GKViewMode() = default;

GKViewMode& GKViewMode::operator=(const GKViewMode& other)
{
    if (this == &other)
        return *this;
    setName(other.getName());
    hidden = other.hidden;
    internalName = other.internalName;
    drawSpotsBeforeObjects = other.drawSpotsBeforeObjects;
    ascending = other.ascending;
    sortStyle = other.sortStyle;
    for (GKViewModeStyle* style : other.styles) {
        if (!styles.contains(style))
            styles.append(style);
    }
    usedTypes.clear();
    setModel(other.getModel());
    calculateUsedStylesAndTypes();
    return *this;
}

GKViewModeStyleRange* GKViewMode::getRange(
    double scale, int styleType, GKObject* object, const GKContext& context) const
{
    if (!object || styleType < 0 || styleType >= styleTypeCount)
        return nullptr;
    // Marks colour an object before any style of the mode.
    if (styleType == GKViewModeStyle::eColor && markStyle) {
        auto* geoObject = dynamic_cast<GKGeoObject*>(object);
        if (geoObject && geoObject->getMark() > 0 && markStyle->matchCondition(object)) {
            if (GKViewModeStyleRange* range = markStyle->getRange(object, context))
                return range;
        }
    }
    if (!hasStyles || !usedType(object->getType()))
        return nullptr;
    const unsigned int wholeScale = scale <= 0.0 ? 0u : scale >= 4294967295.0 ? 4294967295u : unsigned(scale);
    for (GKViewModeStyle* style : stylesByType[styleType]) {
        if (style->getStyleType() != styleType || !style->visibleAtThisScale(wholeScale)
            || !object->isA(style->getTypeOwner()) || !style->matchCondition(object))
            continue;
        // The first style that answers ends the search, even with only its default range.
        if (GKViewModeStyleRange* range = style->getRange(object, context))
            return range;
    }
    return nullptr;
}

GKViewModeStyle* GKViewMode::getStyle(int styleType, const GKColumn* column) const
{
    if (!hasStyles || styleType < 0 || styleType >= styleTypeCount)
        return nullptr;
    for (GKViewModeStyle* style : stylesByType[styleType]) {
        if (style->getStyleType() == styleType && style->getColumn() == column)
            return style;
    }
    return nullptr;
}

bool GKViewMode::usedType(const GKType* type) const
{
    if (!type)
        return false;
    const unsigned int position = type->getVectorPos();
    return position < unsigned(usedTypes.size()) && usedTypes.at(int(position));
}

bool GKViewMode::typeUsedInAnyStyle(const GKType* type) const
{
    if (!type)
        return false;
    for (const GKViewModeStyle* style : styles) {
        if (type->inherits(style->getTypeOwner()))
            return true;
    }
    return false;
}

void GKViewMode::calculateUsedStylesAndTypes()
{
    GKModel* model = getModel();
    if (model) {
        const int typeCount = model->getTypes().size();
        if (usedTypes.size() < typeCount)
            usedTypes = QVector<bool>(typeCount + 1);
        // Positions count from the model's first type ever made; some may lie beyond the count.
        for (const GKType* type : model->getTypes()) {
            if (type->getVectorPos() >= unsigned(usedTypes.size()))
                usedTypes.resize(int(type->getVectorPos()) + 1);
        }
    }
    usedTypes.fill(false);
    if (model) {
        for (const GKType* type : model->getTypes())
            usedTypes[int(type->getVectorPos())] = typeUsedInAnyStyle(type);
    }
    for (QList<GKViewModeStyle*>& list : stylesByType)
        list.clear();
    for (GKViewModeStyle* style : styles) {
        const int styleType = style->getStyleType();
        if (styleType >= 0 && styleType < styleTypeCount)
            stylesByType[styleType].append(style);
    }
    hasStyles = !styles.isEmpty();
}

void GKViewMode::initMode()
{
    if (markStyle || !getModel())
        return;
    markStyle = getModel()->getGeoModel().findStyle(QStringLiteral("GKGeoObject::markAtt"));
    if (!markStyle)
        qDebug("NULL Style in GKViewMode::initMode");
}

void GKViewMode::addStyle(GKViewModeStyle* style)
{
    if (!style || styles.contains(style))
        return;
    styles.append(style);
    calculateUsedStylesAndTypes();
}

void GKViewMode::removeStyle(GKViewModeStyle* style)
{
    styles.removeAll(style);
    calculateUsedStylesAndTypes();
}

void GKViewMode::removeAllStyles()
{
    styles.clear();
    calculateUsedStylesAndTypes();
}

GKObjectDelCmd* GKViewMode::getDelCmd()
{
    auto* command = new GKViewModeDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

void GKViewMode::postRestore(GKDataStream& stream)
{
    GKObject::postRestore(stream);
    calculateUsedStylesAndTypes();
}

void GKViewMode::setSort(bool ascendingOrder, GKViewModeStyle* style)
{
    ascending = ascendingOrder;
    sortStyle = style;
}

void GKViewMode::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << qint8(hidden ? 1 : 0) << qint8(0) << internalName;
    std::sort(styles.begin(), styles.end(),
        [](GKViewModeStyle* a, GKViewModeStyle* b) { return gkobjectLessThan(a, b); });
    // The new order decides which style of a type comes first from now on.
    calculateUsedStylesAndTypes();
    for (GKViewModeStyle* style : styles)
        stream.storeReference(style, GKDataStream::eReferencedObject);
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    stream << qint8(drawSpotsBeforeObjects ? 1 : 0) << qint8(ascending ? 1 : 0);
    stream.storeReference(sortStyle, GKDataStream::eReferencedObject);
}

void GKViewMode::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKViewMode"));
    GKObject::restore(stream);
    qint8 readHidden = 0;
    stream >> readHidden;
    if (version > 1000) {
        qint8 unused = 0;
        stream >> unused;
    }
    stream >> internalName;
    if (stream.status() != QDataStream::Ok)
        return;
    hidden = readHidden != 0;
    // Anything but a style is skipped.
    GKReadReferenceList<GKViewModeStyle>(stream, [this](GKViewModeStyle* style) { addStyle(style); });
    if (version < 1002 || stream.status() != QDataStream::Ok)
        return;
    qint8 spotsFirst = 0, readAscending = 1;
    stream >> spotsFirst >> readAscending;
    GKObject* sorted = stream.restoreReference();
    if (stream.status() != QDataStream::Ok)
        return;
    drawSpotsBeforeObjects = spotsFirst != 0;
    ascending = readAscending != 0;
    sortStyle = GKReferenceAs<GKViewModeStyle>(stream, sorted);
}

bool GKViewMode::checkForValidity(GKDataStream& stream)
{
    for (int i = styles.size() - 1; i >= 0; --i) {
        if (stream.isAnInvalidRestoredObject(styles.at(i)->getId()))
            styles.removeAt(i);
    }
    calculateUsedStylesAndTypes();
    if (sortStyle && stream.isAnInvalidRestoredObject(sortStyle->getId()))
        sortStyle = nullptr;
    return GKObject::checkForValidity(stream);
}

void GKViewMode::storeXML(GKTextStream& stream)
{
    GKObject::storeXML(stream);
    stream.storeXML(QStringLiteral("<internalName>%1</internalName>").arg(internalName.toHtmlEscaped()));
    if (hidden)
        stream.storeXML(QStringLiteral("<hidden/>"));
}

void GKViewMode::restoreXML(GKTextStream& stream, QDomNode& node)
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

GKObject* GKViewModeFactory(GKModel*, GKType*)
{
    return new GKViewMode();
}
