#pragma once
// The command that an editor's OK records in the history: it changes nothing and cannot be undone,
// it only tells that the object was edited in an editor.

#include "gui/vrxgui_export.h"
#include "kernel/core/GKCommand.h"

#include <QCoreApplication>

class GKObject;

class VRXGUI_EXPORT GEditorNoCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GEditorNoCmd)
public:
    GEditorNoCmd();
    GEditorNoCmd(const GEditorNoCmd& other);
    GEditorNoCmd& operator=(const GEditorNoCmd& other);
    ~GEditorNoCmd() override;

    /// Keeps the object and names the command after its type and identification.
    void setData(GKObject* object);
    GKObject* getObject() const { return object; }

    void doit() override;
    void undoit() override;

private:
    GKObject* object;
};
