#include "app/VemoraApp.h"

#include "gui/mainwindow/GGui.h"

#include <QFileOpenEvent>

VemoraApp::VemoraApp(int& argc, char** argv)
    : QApplication(argc, argv)
    , gui(nullptr)
{
}

bool VemoraApp::event(QEvent* event)
{
    if (event->type() != QEvent::FileOpen)
        return QApplication::event(event);
    const QString file = static_cast<QFileOpenEvent*>(event)->file();
    if (!gui || gui->isHidden())
        pending = file;
    else
        gui->loadNetwork(file, false);
    return true;
}
