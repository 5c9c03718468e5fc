#pragma once
// A Python script held by a project, run on demand against a target object and a list of objects.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QString>

class VRXKERNEL_EXPORT GKScript : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKScript)
public:
    GKScript();
    ~GKScript() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    const QString& getDataValueString(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    /// Deletes the script out of the model's scripts folder.
    GKObjectDelCmd* getDelCmd() override;

    const QString& getCode() const { return code; }
    void setCode(const QString& value) { code = value; }
    /// The object type in whose context menu the script is offered.
    const QString& getContextMenuType() const { return contextMenuType; }
    void setContextMenuType(const QString& value) { contextMenuType = value; }

    /// Runs the initial program and the code in the embedded interpreter; errors go to the model's log.
    /// target and objects are the system's active target and selection during the run only.
    void execute(GKObject* target, const QList<GKObject*>* objects);

    static GKColumn* codeAtt;

protected:
    /// The text of "/shared/scripts/model/initial.py" under the resources folder; empty when unreadable.
    QString readInitFile() const;
    /// The program that execute runs: the initial program with the module search-path lines, then the code.
    QString buildProgram() const;

private:
    QString code;
    QString contextMenuType;
};

/// Moves the pending Python error, as "Python Error (type): value", into the model's log, or into the
/// system log when model is null.
VRXKERNEL_EXPORT void GKLogPythonError(GKModel* model);
/// Takes the pending Python error off the interpreter as "Python Error (type): value".
VRXKERNEL_EXPORT QString GKTakePythonError();
/// Holds the embedded interpreter's lock for its scope (the calling thread may hold it already).
class VRXKERNEL_EXPORT GKPythonLock
{
public:
    GKPythonLock();
    ~GKPythonLock();
    GKPythonLock(const GKPythonLock&) = delete;
    GKPythonLock& operator=(const GKPythonLock&) = delete;

private:
    int state;
};

/// Starts the embedded interpreter as the system does when it is not running yet; the calling
/// thread then holds its lock, as after the system's start.
VRXKERNEL_EXPORT void GKStartPython();

extern "C" VRXKERNEL_EXPORT void GKScriptInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKScriptFactory(GKModel* model, GKType* type);
