#include "gui/editors/GEditorExtension.h"

GEditorExtension::GEditorExtension(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , editor(nullptr)
{
}

GEditorExtension::~GEditorExtension() = default;

void GEditorExtension::opened() { }

void GEditorExtension::activated() { }

void GEditorExtension::deactivated() { }

void GEditorExtension::editionAccepted() { }

void GEditorExtension::editionCancelled() { }

void GEditorExtension::update()
{
    QWidget::update();
}

bool GEditorExtension::mouseClickOnView(GView*, QMouseEvent*)
{
    return false;
}
