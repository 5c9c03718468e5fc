#pragma once
// A Python script of the installation's shared scripts folder; its file is the master copy.

#include "kernel/vrxkernel_export.h"

#include <QString>

class GKModel;

class VRXKERNEL_EXPORT GKSystemScript
{
public:
    GKSystemScript();
    GKSystemScript(const GKSystemScript& other);
    GKSystemScript& operator=(const GKSystemScript& other);
    ~GKSystemScript();

    const QString& getFileName() const { return fileName; }
    void setFileName(const QString& value) { fileName = value; }
    void setCode(const QString& value) { code = value; }
    /// The file's base name: no folder and nothing from the first dot on.
    QString getName() const;
    /// Rereads the file and returns the code.
    const QString& getCode();

    void restore();
    void store();
    void reread();
    void execute(GKModel* model);

protected:
    void showPythonError();

private:
    QString fileName;
    QString code;
};
