#include "gui/widgets/GKMultiConditionWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GKMultiConditionWidget::GKMultiConditionWidget(QWidget* parent)
    : QWidget(parent)
    , type(nullptr)
    , summary(new QLabel(this))
    , applyButton(new QPushButton(tr("Apply"), this))
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    summary->setWordWrap(true);
    layout->addWidget(summary);
    layout->addWidget(applyButton);
    connect(applyButton, &QPushButton::clicked, this, &GKMultiConditionWidget::returnPressed);
    showSummary();
}

void GKMultiConditionWidget::setType(GKType* value)
{
    if (value != type)
        condition.clear();
    type = value;
    showSummary();
}

void GKMultiConditionWidget::setMultiCondition(const GKMultiCondition& value)
{
    condition = value;
    showSummary();
}

GKMultiCondition GKMultiConditionWidget::createMultiCondition(GKModel* model) const
{
    GKMultiCondition result = condition;
    result.setModel(model);
    if (type)
        result.setType(type);
    return result;
}

void GKMultiConditionWidget::clear()
{
    condition.clear();
    showSummary();
}

void GKMultiConditionWidget::setEnableApplyButton(bool enable, const QString& caption)
{
    applyButton->setVisible(enable);
    if (!caption.isNull())
        applyButton->setText(caption);
}

void GKMultiConditionWidget::showSummary()
{
    summary->setText(condition.isEmpty() ? tr("No condition") : condition.toString());
}
