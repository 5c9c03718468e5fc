#include "gui/views/GViewWindow.h"

#include "gui/mainwindow/GGui.h"
#include "gui/views/GView.h"

GViewWindow::GViewWindow(QWidget* parent, Qt::WindowFlags flags, const QGLWidget*)
    : QFrame(parent, flags)
    , gui(nullptr)
    , view(nullptr)
    , model(nullptr)
{
    setFocusPolicy(Qt::ClickFocus);
}

GViewWindow::~GViewWindow()
{
    if (gui)
        gui->viewDestroyed(this);
}

QString GViewWindow::store()
{
    return QString();
}

void GViewWindow::restore(QDomNode&) { }

void GViewWindow::setGui(GGui* mainWindow, GKModel* shown)
{
    gui = mainWindow;
    model = shown;
}

void GViewWindow::setMode(GKViewMode*) { }

void GViewWindow::print(QPrinter*) { }

void GViewWindow::cut() { }

void GViewWindow::copy() { }

void GViewWindow::paste() { }

void GViewWindow::clear() { }

void GViewWindow::setNowTime(const QDateTime& time, unsigned int)
{
    if (!view || time == view->getTimeContext().getNow())
        return;
    GKContext context = view->getTimeContext();
    if (time < context.getFrom() || !context.getFrom().isValid())
        context.setFrom(time);
    if (context.getTo() < time || !context.getTo().isValid())
        context.setTo(time);
    context.setNow(time, 0);
    view->setTimeContext(context);
}

void GViewWindow::setActiveWindow()
{
    activateWindow();
    if (gui)
        gui->activateView(this);
}

void GViewWindow::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    if (gui)
        gui->activateView(this);
}
