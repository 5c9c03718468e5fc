#include "gui/view3d/GKInfo3dForm.h"

GKInfo3dForm::GKInfo3dForm(QWidget* parent)
    : QWidget(parent)
    , gui(nullptr)
    , model(nullptr)
{
}

GKInfo3dForm::~GKInfo3dForm() = default;
