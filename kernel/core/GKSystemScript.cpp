#pragma push_macro("slots")
#undef slots
#include <Python.h>
#pragma pop_macro("slots")

#include "kernel/core/GKSystemScript.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKScript.h"
#include "kernel/core/GKSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

GKSystemScript::GKSystemScript() = default;
GKSystemScript::GKSystemScript(const GKSystemScript& other) = default;
GKSystemScript& GKSystemScript::operator=(const GKSystemScript& other) = default;
GKSystemScript::~GKSystemScript() = default;

QString GKSystemScript::getName() const
{
    return QFileInfo(fileName).baseName();
}

const QString& GKSystemScript::getCode()
{
    reread();
    return code;
}

void GKSystemScript::restore()
{
    reread();
}

void GKSystemScript::store()
{
}

void GKSystemScript::reread()
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    code = QString::fromUtf8(file.readAll());
}

void GKSystemScript::showPythonError()
{
    if (!PyErr_Occurred())
        return;
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    if (value) {
        if (PyObject* text = PyObject_Str(value)) {
            if (const char* utf8 = PyUnicode_AsUTF8(text))
                qDebug("%s", utf8);
            Py_DECREF(text);
        }
    }
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    PyErr_Clear();
}

void GKSystemScript::execute(GKModel* model)
{
    QString source = code;
    source.replace('\r', '\n');
    GKSystem& system = GKSystem::getSystem();
    system.setActiveModel(model);

    if (!Py_IsInitialized()) {
        GKLog& log = model ? model->getLog() : system.getLog();
        log.addError(GKScript::tr("Python is not available: the script %1 cannot run.").arg(getName()));
        return;
    }
    const PyGILState_STATE gil = PyGILState_Ensure();

    PyObject* globals = PyDict_New();
    if (!globals) {
        PyGILState_Release(gil);
        return;
    }
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());

    QList<PyObject*> modules;
    for (const QString& name : system.getPythonModuleNames()) {
        PyObject* module = PyImport_ImportModule(name.toUtf8().constData());
        if (!module) {
            qDebug("%s fails.", name.toUtf8().constData());
            PyErr_Clear();
            continue;
        }
        modules.append(module);
    }

    PyObject* result = PyRun_String(source.toUtf8().constData(), Py_file_input, globals, globals);
    if (!result)
        GKLogPythonError(model);

    Py_XDECREF(result);
    for (PyObject* module : modules)
        Py_DECREF(module);
    Py_DECREF(globals);
    PyGILState_Release(gil);
}
