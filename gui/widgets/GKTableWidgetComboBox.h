#pragma once
// A combo box made for one cell of a table widget, knowing the row and column it sits in.

#include "gui/vrxgui_export.h"

#include <QComboBox>

class QTableWidget;

class VRXGUI_EXPORT GKTableWidgetComboBox : public QComboBox
{
    Q_OBJECT
public:
    GKTableWidgetComboBox(QTableWidget* table, int row, int column);
    ~GKTableWidgetComboBox() override;

    QTableWidget* getTable() const { return table; }
    int getRow() const { return row; }
    int getColumn() const { return column; }

private:
    QTableWidget* table;
    int row;
    int column;
};
