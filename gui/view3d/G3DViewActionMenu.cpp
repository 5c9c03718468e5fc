#include "gui/view3d/G3DViewActionMenu.h"

#include "gui/mainwindow/GGui.h"
#include "gui/view3d/G3DView.h"

#include <QAction>
#include <QMenu>

G3DViewActionMenu::G3DViewActionMenu() = default;
G3DViewActionMenu::~G3DViewActionMenu() = default;

void G3DViewActionMenu::addMenus(QMenu* menu)
{
    copyAction = menu->addAction(tr("&Copy Snapshot"), this, &G3DViewActionMenu::executeAction);
    insertSeparator(menu);
    closeAction = menu->addAction(tr("Close"), this, &G3DViewActionMenu::executeAction);
}

void G3DViewActionMenu::executeAction()
{
    auto* view = qobject_cast<G3DView*>(widget);
    if (!view)
        return;
    const QObject* chosen = sender();
    if (chosen == copyAction)
        view->copySnapshot();
    else if (chosen == closeAction && gui)
        gui->closeView(view);
}
