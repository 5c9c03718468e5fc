#include "gui/drawers2d/G2DConnexionCommand.h"

#include "gui/view2d/G2DView.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <memory>

bool runConnexionCommand(G2DView* view, GKModel* model, GKCommand* command)
{
    if (!model) {
        delete command;
        return false;
    }
    std::unique_ptr<GKCommandReport> report(model->getCommander().addCommand(command));
    if (!report)
        return true;
    QMessageBox::critical(view ? view->getWidget() : nullptr,
        QCoreApplication::translate("G2DDrawer", "Error"), report->getMessage());
    return false;
}
