#pragma once
// One named group of tool buttons in the tool bar, two buttons to a row.

#include "gui/vrxgui_export.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QToolButton;

class VRXGUI_EXPORT GToolGroup : public QWidget
{
    Q_OBJECT
public:
    explicit GToolGroup(QWidget* parent);
    ~GToolGroup() override;

    /// Places the button after the others and fixes the group's size to its size hint.
    void addButton(QToolButton* button);
    const QList<QToolButton*>& getButtons() const { return buttons; }

private:
    QList<QToolButton*> buttons;
    QGridLayout* grid;
};
