#include "gui/tools/GTool.h"

#include "gui/tools/GToolBar.h"
#include "gui/views/GView.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QPixmap>

namespace {
// Anything else counts as the normal mode, compared with case.
QIcon::Mode iconMode(const QString& text)
{
    if (text == QLatin1String("disabled"))
        return QIcon::Disabled;
    if (text == QLatin1String("active"))
        return QIcon::Active;
    if (text == QLatin1String("selected"))
        return QIcon::Selected;
    return QIcon::Normal;
}

QIcon::State iconState(const QString& text)
{
    return text == QLatin1String("on") ? QIcon::On : QIcon::Off;
}
} // namespace

GTool::GTool(const QString& toolDescription, GToolBar* toolBar)
    : QObject(toolBar)
    , description(toolDescription)
    , view(nullptr)
    , wheelTool(nullptr)
    , middleButtonTool(nullptr)
    , kindFlag(false)
    , supportsContinuousMode(true)
    , continuousMode(false)
    , specialActivation(false)
    , cursor(Qt::ArrowCursor)
{
}

GTool::GTool(const GTool& other)
    : QObject(other.parent())
    , icon(other.icon)
    , description(other.description)
    , view(other.view)
    , wheelTool(other.wheelTool)
    , middleButtonTool(other.middleButtonTool)
    , kindFlag(false)
    , supportsContinuousMode(other.supportsContinuousMode)
    , continuousMode(false)
    , specialActivation(other.specialActivation)
    , cursor(other.cursor)
{
}

GTool::~GTool() = default;

bool GTool::activate()
{
    return true;
}

void GTool::cancel(bool switchedOff)
{
    if (!switchedOff) {
        if (auto* toolBar = qobject_cast<GToolBar*>(parent()))
            toolBar->selectDefaultTool();
    }
    continuousMode = false;
}

void GTool::wheelEvent(QWheelEvent*) { }

void GTool::mousePressEvent(QMouseEvent*) { }

void GTool::mouseReleaseEvent(QMouseEvent*) { }

void GTool::mouseDoubleClickEvent(QMouseEvent*) { }

void GTool::mouseMoveEvent(QMouseEvent*) { }

void GTool::keyReleaseEvent(QKeyEvent*) { }

void GTool::keyPressEvent(QKeyEvent*) { }

void GTool::draw() { }

void GTool::setActiveIcon()
{
    if (!view)
        return;
    if (QWidget* widget = view->getWidget())
        widget->setCursor(cursor);
}

GTool* GTool::clone()
{
    return new GTool(*this);
}

void GTool::processXML(const QDomDocument& document, const QString& folder)
{
    const QDomElement root = document.firstChildElement(QStringLiteral("tool"));
    setObjectName(root.attribute(QStringLiteral("name")));
    description = root.firstChildElement(QStringLiteral("externalName")).attribute(QStringLiteral("value"));
    const QDomNodeList icons = root.elementsByTagName(QStringLiteral("icon"));
    if (icons.isEmpty())
        return;
    icon = QIcon();
    for (int i = 0; i < icons.size(); ++i) {
        const QDomElement element = icons.at(i).toElement();
        const QString file = element.attribute(QStringLiteral("file"));
        if (file.isEmpty())
            continue;
        QPixmap image;
        if (!image.load(folder + QLatin1Char('/') + file))
            continue;
        icon.addPixmap(image, iconMode(element.attribute(QStringLiteral("mode"))),
            iconState(element.attribute(QStringLiteral("state"))));
    }
}
