// GKSystem: the shared system scripts and the bridge to the embedded Python interpreter.
// Python's headers use "slots" as a name: include them before anything of Qt.
#pragma push_macro("slots")
#undef slots
#include <Python.h>
#pragma pop_macro("slots")

#include "kernel/core/GKSystem.h"

#include "kernel/core/GKScript.h"
#include "kernel/core/GKSystemScript.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <vector>

namespace {
// The module through which Python code reaches the kernel.
const char* const bindingModuleName = "VRXKernel";

// The kernel's Python binding lies in the folder "python" beside the kernel library.
QString pythonBindingFolder()
{
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(&pythonBindingFolder), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + "/python";
}

// Puts the folder first on the interpreter's module search path unless it is there already;
// the name goes in as a string object, never as program text.
void addToPythonPath(const QString& folder)
{
    PyObject* path = PySys_GetObject("path");
    if (!path || !PyList_Check(path))
        return;
    PyObject* entry = PyUnicode_FromString(folder.toUtf8().constData());
    if (!entry) {
        PyErr_Clear();
        return;
    }
    const int found = PySequence_Contains(path, entry);
    if (found == 0)
        PyList_Insert(path, 0, entry);
    if (PyErr_Occurred())
        PyErr_Clear();
    Py_DECREF(entry);
}

// Imports the binding, which registers its classes and conversions with the system when the
// interpreter first loads it; a system made anew in the same process is registered again.
void importBinding()
{
    PyObject* modules = PyImport_GetModuleDict();
    const bool loaded = modules && PyDict_GetItemString(modules, bindingModuleName);
    PyObject* module = PyImport_ImportModule(bindingModuleName);
    if (!module) {
        qDebug("%s fails.", bindingModuleName);
        PyErr_Clear();
        return;
    }
    if (loaded) {
        PyObject* result = PyObject_CallMethod(module, "registerWithKernel", nullptr);
        if (!result) {
            qDebug("%s.registerWithKernel fails.", bindingModuleName);
            PyErr_Clear();
        }
        Py_XDECREF(result);
    }
    Py_DECREF(module);
}

// Starts the interpreter when it is not running, then makes sure the binding is registered.
void startPython(int argc, char** argv)
{
    if (!Py_IsInitialized()) {
        // Python text and file names are UTF-8 whatever the locale, as the kernel's texts are.
        PyPreConfig preconfig;
        PyPreConfig_InitPythonConfig(&preconfig);
        preconfig.utf8_mode = 1;
        // The locale is the program's: the interpreter does not change it.
        preconfig.coerce_c_locale = 0;
        preconfig.parse_argv = 0;
        const PyStatus status = Py_PreInitialize(&preconfig);
        if (PyStatus_Exception(status))
            qDebug("Python's UTF-8 mode fails.");
        Py_Initialize();
        if (argc > 0 && argv) {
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
    }
    // Python attribute columns need the binding's registrations before their first value.
    const PyGILState_STATE gil = PyGILState_Ensure();
    const QString folder = pythonBindingFolder();
    if (!folder.isEmpty())
        addToPythonPath(folder);
    importBinding();
    PyGILState_Release(gil);
}
} // namespace

void GKStartPython()
{
    if (!Py_IsInitialized())
        startPython(0, nullptr);
}

void GKSystem::initPython(int argc, char** argv)
{
    startPython(argc, argv);
}

void GKSystem::readScripts(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList entries
        = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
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
