#include "gui/editors/GEditorNoCmd.h"

#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"

GEditorNoCmd::GEditorNoCmd()
    : object(nullptr)
{
    setName(tr("Edit Object (in a Editor)"));
    setUndoable(false);
}

GEditorNoCmd::GEditorNoCmd(const GEditorNoCmd& other) = default;

GEditorNoCmd& GEditorNoCmd::operator=(const GEditorNoCmd& other) = default;

GEditorNoCmd::~GEditorNoCmd() = default;

void GEditorNoCmd::setData(GKObject* value)
{
    object = value;
    if (object) {
        const QString typeName = object->getType() ? object->getType()->getExternalName() : QString();
        setName(tr("Edit (in a Editor) %1 %2").arg(typeName, object->getExtendedId()));
    }
}

void GEditorNoCmd::doit() { }

void GEditorNoCmd::undoit() { }
