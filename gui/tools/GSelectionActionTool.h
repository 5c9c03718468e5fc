#pragma once
// A tool-bar entry bound to an action: its button is enabled only while the model's selection meets a
// condition, and clicking it triggers the action. It does nothing in the views.

#include "gui/tools/GTool.h"
#include "gui/vrxgui_export.h"

class GKModel;
class GKSelection;
class GKType;
class QAction;

/// When a selection action button is enabled, counting the selected objects of exactly the type
/// (all selected objects without a type).
enum GEnableConditionType {
    eAtLeastOneSelected = 0, // at least one
    eFewerSelected = 1, // fewer than n
    eExactlySelected = 2, // exactly n
    eMoreSelected = 3 // more than n
};

class VRXGUI_EXPORT GSelectionActionTool : public GTool
{
    Q_OBJECT
public:
    /// Described by the action's text, shown with its icon; no continuous mode.
    GSelectionActionTool(QAction* action, GToolBar* toolBar);
    ~GSelectionActionTool() override;

    /// Follows the selection with the condition.
    void enableCondition(
        GKSelection* selection, GKType* type, unsigned int count, GEnableConditionType condition);
    void disableCondition();
    QAction* getAction() const { return action; }

public slots:
    /// Evaluates the condition and announces the result.
    void selectionChanged(GKModel* model);

signals:
    void setEnabled(bool enabled);

private:
    GKSelection* selection;
    GKType* type;
    unsigned int count;
    GEnableConditionType condition;
    QAction* action;
};
