#include "gui/widgets/GKTableWidgetComboBox.h"

#include <QTableWidget>

GKTableWidgetComboBox::GKTableWidgetComboBox(QTableWidget* owner, int cellRow, int cellColumn)
    : QComboBox(owner)
    , table(owner)
    , row(cellRow)
    , column(cellColumn)
{
}

GKTableWidgetComboBox::~GKTableWidgetComboBox() = default;
