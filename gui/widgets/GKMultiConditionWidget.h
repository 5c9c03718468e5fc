#pragma once
// Least form of the editor of attribute conditions: it keeps the type, the offered columns and the
// condition it was given and hands that condition back, so that an editor embedding it passes a
// condition through unchanged. The rows that edit each condition come with the condition widgets.

#include "gui/vrxgui_export.h"
#include "kernel/scene/GKMultiCondition.h"

#include <QVector>
#include <QWidget>

class GKColumn;
class GKModel;
class GKType;
class QLabel;
class QPushButton;

class VRXGUI_EXPORT GKMultiConditionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GKMultiConditionWidget(QWidget* parent = nullptr);

    /// A new type drops the condition held.
    void setType(GKType* value);
    GKType* getType() const { return type; }
    void showColumns(const QVector<GKColumn*>& list) { columns = list; }
    const QVector<GKColumn*>& getColumns() const { return columns; }
    void setMultiCondition(const GKMultiCondition& value);
    /// The condition held, for the model and the widget's type.
    GKMultiCondition createMultiCondition(GKModel* model) const;
    void clear();
    /// Shows or hides the apply button; a non-null caption becomes its text.
    void setEnableApplyButton(bool enable, const QString& caption = QString());

signals:
    void returnPressed();

private:
    void showSummary();

    GKType* type;
    QVector<GKColumn*> columns;
    GKMultiCondition condition;
    QLabel* summary;
    QPushButton* applyButton;
};
