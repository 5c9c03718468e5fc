// The main window's own preferences in the user's settings folder: its size and place, the editors'
// sizes and places, the hidden tool groups, and the tool bars' and docks' layout.
#include "gui/mainwindow/GGui.h"

#include "gui/appwindows/GKWelcomeWidget.h"
#include "gui/tools/GToolBar.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKSystem.h"

#include <QDataStream>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QTextStream>

namespace {
const char* const preferencesName = "/gui_qt4.xml";
const char* const layoutName = "/gui_qt4.bin";

// The integer of a child element, or the default when there is none.
int childInt(const QDomElement& parent, const QString& name, int fallback)
{
    const QDomElement child = parent.firstChildElement(name);
    return child.isNull() ? fallback : child.text().toInt();
}

QRect defaultScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

void GGui::storePreferences()
{
    if (!GKSystem::isInitialized())
        return;
    const QString folder = GKSystem::getSystem().getUserPreferencesPath();
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    QFile xml(folder + QLatin1String(preferencesName));
    if (xml.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream out(&xml);
        out.setCodec("UTF-8");
        out << "<!DOCTYPE VRX_GUI_PREF>\n"
            << "<preferences>\n"
            << "<version>" << GKSystem::getSystem().getVersion() << "</version>\n"
            << "<force_maximized>" << (isMaximized() ? 1 : 0) << "</force_maximized>\n"
            << "<forced_x>" << x() << "</forced_x>\n"
            << "<forced_y>" << y() << "</forced_y>\n"
            << "<forced_width>" << geometry().width() << "</forced_width>\n"
            << "<forced_height>" << geometry().height() << "</forced_height>\n"
            << "<editors>\n";
        for (auto it = editorSizes.constBegin(); it != editorSizes.constEnd(); ++it) {
            out << QStringLiteral("<editor name=\"%1\">\n").arg(it.key()) << "<x>" << it.value().x()
                << "</x>\n"
                << "<y>" << it.value().y() << "</y>\n"
                << "<width>" << it.value().width() << "</width>\n"
                << "<height>" << it.value().height() << "</height>\n"
                << "</editor>\n";
        }
        out << "</editors>\n"
            << "<GKPublicLineEditor::autoPan>" << (publicLineAutoPan ? 1 : 0)
            << "</GKPublicLineEditor::autoPan>\n"
            << "<toolbar>\n";
        if (toolBar) {
            for (const QString& group : toolBar->getGroups()) {
                if (!toolBar->isGroupVisible(group))
                    out << QStringLiteral("<hiddenGroup name=\"%1\" />\n").arg(group);
            }
        }
        out << "</toolbar>\n"
            << "\n"
            << "</preferences>\n";
    }
    // The welcome page hides the docks and tool bars: their layout is the one written when the last
    // project closed.
    if (centralStack && centralStack->currentWidget() == welcomePage)
        return;
    QFile layout(folder + QLatin1String(layoutName));
    if (layout.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QDataStream out(&layout);
        out << saveState(0);
    }
}

void GGui::restorePreferences()
{
    if (!GKSystem::isInitialized())
        return;
    GKSystem& system = GKSystem::getSystem();
    const QString folder = system.getUserPreferencesPath();
    QFile layout(folder + QLatin1String(layoutName));
    if (layout.open(QIODevice::ReadOnly)) {
        QByteArray state;
        QDataStream in(&layout);
        in >> state;
        restoreState(state, 0);
    }
    publicLineAutoPan = true;
    QFile xml(folder + QLatin1String(preferencesName));
    if (!xml.open(QIODevice::ReadOnly)) {
        system.getLog().addWarning(tr("Preferences file not open: %1").arg(xml.fileName()));
        return;
    }
    QDomDocument document;
    if (!document.setContent(&xml))
        return;
    const QDomElement root = document.firstChildElement(QStringLiteral("preferences"));
    restoredMaximized = false;
    restoredGeometry = QRect();
    for (QDomElement element = root.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        const QString name = element.tagName();
        if (name == QLatin1String("force_maximized")) {
            restoredMaximized = element.text().toUShort() != 0;
        } else if (name == QLatin1String("forced_x")) {
            restoredGeometry.moveLeft(element.text().toInt());
        } else if (name == QLatin1String("forced_y")) {
            restoredGeometry.moveTop(element.text().toInt());
        } else if (name == QLatin1String("forced_width")) {
            restoredGeometry.setWidth(element.text().toInt());
        } else if (name == QLatin1String("forced_height")) {
            restoredGeometry.setHeight(element.text().toInt());
        } else if (name == QLatin1String("editors")) {
            for (QDomElement editor = element.firstChildElement(QStringLiteral("editor")); !editor.isNull();
                 editor = editor.nextSiblingElement(QStringLiteral("editor"))) {
                const QString key = editor.attribute(QStringLiteral("name"));
                if (key.isEmpty())
                    continue;
                editorSizes.insert(key,
                    QRect(childInt(editor, QStringLiteral("x"), 0), childInt(editor, QStringLiteral("y"), 0),
                        childInt(editor, QStringLiteral("width"), 400),
                        childInt(editor, QStringLiteral("height"), 200)));
            }
        } else if (name == QLatin1String("GKPublicLineEditor::autoPan")) {
            publicLineAutoPan = element.text().toUShort() == 1;
        } else if (name == QLatin1String("toolbar")) {
            for (QDomElement group = element.firstChildElement(QStringLiteral("hiddenGroup"));
                 !group.isNull(); group = group.nextSiblingElement(QStringLiteral("hiddenGroup"))) {
                if (toolBar)
                    toolBar->setGroupStateVisible(group.attribute(QStringLiteral("name")), false);
            }
        }
    }
    geometryRestored = true;
}

void GGui::placeWindow()
{
    if (geometryRestored && !restoredMaximized) {
        const QRect fitted = bestFitForScreen(restoredGeometry);
        if (fitted.width() > 0 && fitted.height() > 0) {
            if (fitted.left() >= 0)
                move(fitted.topLeft());
            resize(fitted.size());
            return;
        }
    }
    // The first start, or a size the screen no longer holds: most of the screen, in its middle. A
    // maximized window gets it too, for when it is restored.
    const QRect area = defaultScreenArea();
    if (area.isValid()) {
        const QSize size(area.width() * 9 / 10, area.height() * 9 / 10);
        resize(size);
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    if (geometryRestored && restoredMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

QRect GGui::bestFitForScreen(const QRect& rectangle) const
{
    if (!QGuiApplication::primaryScreen())
        return rectangle;
    const QRect area = defaultScreenArea();
    QPoint place = rectangle.topLeft();
    if (rectangle.left() < area.left() || rectangle.top() < area.top()
        || rectangle.left() >= area.width() - 50 || rectangle.top() >= area.height() - 50)
        place = QPoint(-1, -1);
    if (area.width() >= rectangle.width() && area.height() >= rectangle.height())
        return QRect(place, rectangle.size());
    return QRect(place.x(), place.y(), -1, -1);
}
