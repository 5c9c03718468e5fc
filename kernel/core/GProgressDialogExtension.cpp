#include "kernel/core/GProgressDialogExtension.h"

GProgressDialogExtension::GProgressDialogExtension(QWidget* parent)
    : QWidget(parent)
{
}

GProgressDialogExtension::~GProgressDialogExtension() = default;
