#include "kernel/scene/GKViewMode.h"

#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

#include <algorithm>

VRX_DECLARE_TYPE(GKViewMode)

GKViewMode::GKViewMode()
    : hidden(false)
    , drawSpotsBeforeObjects(false)
    , ascending(true)
    , sortStyle(nullptr)
{
}

GKViewMode::~GKViewMode() = default;

void GKViewMode::addStyle(GKViewModeStyle* style)
{
    if (style && !styles.contains(style))
        styles.append(style);
}

void GKViewMode::removeStyle(GKViewModeStyle* style)
{
    styles.removeAll(style);
}

void GKViewMode::removeAllStyles()
{
    styles.clear();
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
    for (;;) {
        GKObject* object = stream.restoreReference();
        if (stream.status() != QDataStream::Ok || object == GKDataStream::lastItemMark)
            break;
        // Anything but a style is skipped.
        addStyle(dynamic_cast<GKViewModeStyle*>(object));
    }
    if (version < 1002 || stream.status() != QDataStream::Ok)
        return;
    qint8 spotsFirst = 0, readAscending = 1;
    stream >> spotsFirst >> readAscending;
    GKObject* sorted = stream.restoreReference();
    if (stream.status() != QDataStream::Ok)
        return;
    drawSpotsBeforeObjects = spotsFirst != 0;
    ascending = readAscending != 0;
    sortStyle = sorted == GKDataStream::lastItemMark ? nullptr : dynamic_cast<GKViewModeStyle*>(sorted);
}

bool GKViewMode::checkForValidity(GKDataStream& stream)
{
    for (int i = styles.size() - 1; i >= 0; --i) {
        if (stream.isAnInvalidRestoredObject(styles.at(i)->getId()))
            styles.removeAt(i);
    }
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
