#include "gui/framework/GKEditorTemplate.h"

GKEditorTemplate::GKEditorTemplate()
    : factory(nullptr)
{
}

void GKEditorTemplate::addTabEditor(GKType* type, GKEditorTabFactory function)
{
    tabEditors[type].append(function);
}

const QVector<GKEditorTabFactory>* GKEditorTemplate::getTabEditors(GKType* type) const
{
    auto found = tabEditors.constFind(type);
    return found == tabEditors.constEnd() ? nullptr : &found.value();
}
