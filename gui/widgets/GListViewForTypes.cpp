#include "gui/widgets/GListViewForTypes.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"

GListViewForTypes::GListViewForTypes(GGui* mainWindow, QWidget* parent)
    : QListWidget(parent)
    , gui(mainWindow)
{
}

GListViewForTypes::~GListViewForTypes() = default;

void GListViewForTypes::setModel(GKModel& model)
{
    QListWidget::clear();
    QStringList names;
    for (GKType* type : model.getTypes())
        names.append(type->getName());
    names.sort();
    addItems(names);
}

void GListViewForTypes::clear()
{
    QListWidget::clear();
}
