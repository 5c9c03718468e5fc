// GKSystem: the shared system scripts and the bridge to the embedded Python interpreter.
// Python's headers use "slots" as a name: include them before anything of Qt.
#pragma push_macro("slots")
#undef slots
#include <Python.h>
#pragma pop_macro("slots")

#include "kernel/core/GKSystem.h"

#include "kernel/core/GKSystemScript.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

void GKSystem::initPython(int argc, char** argv)
{
    if (Py_IsInitialized())
        return;
    Py_Initialize();
    if (argc <= 0 || !argv)
        return;
    // The interpreter keeps pointers to the argument vector: hold it for the process.
    static std::vector<wchar_t*> arguments;
    arguments.clear();
    for (int i = 0; i < argc; ++i) {
        if (wchar_t* argument = Py_DecodeLocale(argv[i] ? argv[i] : "", nullptr))
            arguments.push_back(argument);
    }
    if (!arguments.empty())
        PySys_SetArgvEx(static_cast<int>(arguments.size()), arguments.data(), 0);
}

void GKSystem::readScripts(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir() && entry.suffix().toLower() == "py")
            readScript(folder, entry.fileName());
    }
}

void GKSystem::readScript(const QString& folder, const QString& fileName)
{
    auto* script = new GKSystemScript();
    script->setFileName(folder + "/" + fileName);
    script->restore();
    systemScripts.append(script);
}

void GKSystem::registerPythonType(const QString& typeName, _sipWrapperType* wrapper)
{
    pythonTypes.insert(typeName, wrapper);
}

void GKSystem::registerPythonBuildResults(GKPythonBuildResultsFunction function)
{
    pythonBuildResults = function;
}

void* GKSystem::getPythonObject(const GKObject* object) const
{
    return pythonBuildResults ? pythonBuildResults(object) : nullptr;
}

void GKSystem::registerPythonConvert(GKPythonConvertFunction function)
{
    pythonConvert = function;
}

void* GKSystem::convertPythonObject(void* pythonObject, _sipWrapperType* wrapper) const
{
    return pythonConvert ? pythonConvert(pythonObject, wrapper) : nullptr;
}
