#include "gui/tools/GSelectionActionTool.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"

#include <QAction>

GSelectionActionTool::GSelectionActionTool(QAction* boundAction, GToolBar* toolBar)
    : GTool(boundAction ? boundAction->text() : QString(), toolBar)
    , selection(nullptr)
    , type(nullptr)
    , count(0)
    , condition(eAtLeastOneSelected)
    , action(boundAction)
{
    if (action)
        icon = action->icon();
    supportsContinuousMode = false;
}

GSelectionActionTool::~GSelectionActionTool() = default;

void GSelectionActionTool::enableCondition(
    GKSelection* watched, GKType* counted, unsigned int n, GEnableConditionType kind)
{
    selection = watched;
    type = counted;
    count = n;
    condition = kind;
    if (selection) {
        connect(selection, &GKSelection::selectionChanged, this, &GSelectionActionTool::selectionChanged,
            Qt::UniqueConnection);
    }
}

void GSelectionActionTool::disableCondition()
{
    if (selection)
        disconnect(selection, &GKSelection::selectionChanged, this, &GSelectionActionTool::selectionChanged);
    selection = nullptr;
}

void GSelectionActionTool::selectionChanged(GKModel*)
{
    bool enabled = false;
    if (selection) {
        const unsigned int selected
            = type ? selection->size(type, GKSelection::eExactType) : selection->size();
        switch (condition) {
        case eAtLeastOneSelected:
            enabled = type ? selection->anySelected(type, GKSelection::eExactType) : selected > 0;
            break;
        case eFewerSelected:
            enabled = selected < count;
            break;
        case eExactlySelected:
            enabled = selected == count;
            break;
        case eMoreSelected:
            enabled = selected > count;
            break;
        }
    }
    emit setEnabled(enabled);
}
