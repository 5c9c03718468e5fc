// The built-in, hidden view mode and view style that colour geometric objects by their mark.
#include "kernel/core/GKModel.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/scene/GKColorRamp.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/scene/GKViewModeStyleRange.h"

namespace {
const char* const markName = "GKGeoObject::markAtt";

const QColor defaultMarkColors[] = {QColor(255, 0, 0, 255),   QColor(255, 153, 0, 255), QColor(127, 204, 0, 255),
                                    QColor(51, 153, 76, 255), QColor(0, 153, 255, 255), QColor(0, 0, 255, 255)};

void colourMark(GKViewModeStyle* style, int mark, const QColor& color)
{
    GKViewModeStyleRange* range = style->getRange(float(mark), 0.0f);
    if (!range)
        range = style->addRange(float(mark), false);
    range->setColor(color);
}
} // namespace

void GKModel::createBasicModes()
{
    const QString name = QString::fromLatin1(markName);
    GKType* geoType = getType(QStringLiteral("GKGeoObject"));
    GKColumn* markColumn = getColumn(name);

    GKViewMode* mode = geoModel->findMode(name);
    if (mode) {
        // Styles that a project attached to the marking mode are not kept.
        const QList<GKViewModeStyle*> styles = mode->getStyles();
        for (GKViewModeStyle* style : styles) {
            geoModel->removeStyle(style);
            catalog->remove(style);
            delete style;
        }
        mode->removeAllStyles();
    } else if ((mode = dynamic_cast<GKViewMode*>(newObject(QStringLiteral("GKViewMode"))))) {
        mode->setName(tr("Marked objects"));
        mode->setInternalName(name);
        mode->setHidden(true);
        geoModel->addMode(mode);
    }

    GKViewModeStyle* style = geoModel->findStyle(name);
    if (!style && (style = dynamic_cast<GKViewModeStyle*>(newObject(QStringLiteral("GKViewModeStyle"))))) {
        style->setInternalName(name);
        style->setColumn(geoType, markColumn);
        style->setStyleType(GKViewModeStyle::eColor);
        style->setHidden(true);
        geoModel->addStyle(style);
    }
    if (!style)
        return;
    // The XML form keeps no column of a style: a marking style read from it gets its column back.
    if (!style->getColumn())
        style->setColumn(geoType, markColumn);

    if (GKColorRamp* ramp = GKColorRamp::getRamp(QStringLiteral("MARK_COLORS"))) {
        for (int mark = 1; mark <= ramp->size(); ++mark)
            colourMark(style, mark, ramp->getColor(mark - 1, 0));
        return;
    }
    int mark = 1;
    for (const QColor& color : defaultMarkColors)
        colourMark(style, mark++, color);
}
