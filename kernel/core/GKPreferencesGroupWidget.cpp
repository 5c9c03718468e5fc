#include "kernel/core/GKPreferencesGroupWidget.h"

GKPreferencesGroupWidget::GKPreferencesGroupWidget(QWidget* parent)
    : QGroupBox(parent)
{
}

GKPreferencesGroupWidget::~GKPreferencesGroupWidget() = default;

void GKPreferencesGroupWidget::reject()
{
}

bool GKPreferencesGroupWidget::anyError()
{
    return false;
}
