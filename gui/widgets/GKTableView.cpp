#include "gui/widgets/GKTableView.h"

GKTableView::GKTableView(QWidget* parent, GGui* mainWindow)
    : QTableWidget(parent)
    , gui(mainWindow)
    , shown(nullptr)
{
}

GKTableView::~GKTableView() = default;
