#include "kernel/core/GKPythonAttribute.h"

// Qt's "slots" keyword clashes with a member name in the interpreter's headers.
#pragma push_macro("slots")
#undef slots
#include <Python.h>
#pragma pop_macro("slots")

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKScript.h"
#include "kernel/core/GKSystem.h"

#include <QDebug>

namespace {
// The column's code is compiled without a model: its errors go to the system log.
void logPythonError()
{
    GKLogPythonError(nullptr);
}

// A new reference to the function's result, or null; the caller holds the GIL.
PyObject* call(const GKObject* object, const GKColumn* column, const char* getter)
{
    auto* function = static_cast<PyObject*>(column->getPythonFunction());
    if (!function || !Py_IsInitialized()) {
        qDebug("GKObject::%s for column: <%s> fails", getter, column->getName().toLocal8Bit().constData());
        return nullptr;
    }
    auto* wrapper = static_cast<PyObject*>(GKSystem::getSystem().getPythonObject(object));
    if (!wrapper) {
        qDebug("GKObject::%s for column: <%s> fails", getter, column->getName().toLocal8Bit().constData());
        return nullptr;
    }
    PyObject* result = PyObject_CallFunction(function, "O", wrapper);
    Py_DECREF(wrapper);
    if (!result)
        PyErr_Print();
    return result;
}

// Converts to a kernel value through the script type of that name; null when it cannot.
const void* convert(const GKObject* object, PyObject* result, const char* typeName)
{
    GKSystem& system = GKSystem::getSystem();
    _sipWrapperType* wrapper = system.getPythonType(object->getModel(), QString::fromLatin1(typeName));
    if (!wrapper)
        return nullptr;
    return system.convertPythonObject(result, wrapper);
}

class Gil
{
public:
    Gil() : held(Py_IsInitialized() != 0)
    {
        if (held)
            state = PyGILState_Ensure();
    }
    ~Gil()
    {
        if (held)
            PyGILState_Release(state);
    }

private:
    bool held;
    PyGILState_STATE state{};
};

// The result as a T, converted through the script type of that name; an empty T when it cannot be.
template <typename T> T converted(const GKObject* object, PyObject* result, const char* typeName)
{
    const void* value = convert(object, result, typeName);
    return value ? *static_cast<const T*>(value) : T();
}

// Calls the column's function under the GIL and reads its result, which is then released; an empty
// value when the call fails.
template <typename T, typename Read>
T callAndRead(const GKObject* object, const GKColumn* column, const char* getter, Read read)
{
    Gil gil;
    PyObject* result = call(object, column, getter);
    if (!result)
        return T();
    const T value = read(result);
    Py_DECREF(result);
    return value;
}
}

int GKPythonAttribute::callInt(const GKObject* object, const GKColumn* column, const char* getter)
{
    return callAndRead<int>(object, column, getter, [](PyObject* result) {
        int value = 0;
        if (PyNumber_Check(result)) {
            PyObject* number = PyNumber_Long(result);
            if (number) {
                value = int(PyLong_AsLong(number));
                Py_DECREF(number);
            }
            PyErr_Clear();
        }
        return value;
    });
}

double GKPythonAttribute::callDouble(const GKObject* object, const GKColumn* column, const char* getter)
{
    return callAndRead<double>(object, column, getter, [](PyObject* result) {
        double value = 0.0;
        if (PyNumber_Check(result)) {
            value = PyFloat_AsDouble(result);
            if (PyErr_Occurred()) {
                PyErr_Clear();
                value = 0.0;
            }
        }
        return value;
    });
}

bool GKPythonAttribute::callBool(const GKObject* object, const GKColumn* column, const char* getter)
{
    return callAndRead<bool>(
        object, column, getter, [](PyObject* result) { return PyBool_Check(result) && result == Py_True; });
}

QString GKPythonAttribute::callString(const GKObject* object, const GKColumn* column, const char* getter)
{
    return callAndRead<QString>(object, column, getter, [object](PyObject* result) {
        QString value;
        if (PyUnicode_Check(result)) {
            const char* utf8 = PyUnicode_AsUTF8(result);
            if (utf8)
                value = QString::fromUtf8(utf8);
            PyErr_Clear();
        } else {
            value = converted<QString>(object, result, "QString");
        }
        return value;
    });
}

QDate GKPythonAttribute::callDate(const GKObject* object, const GKColumn* column, const char* getter)
{
    return callAndRead<QDate>(
        object, column, getter, [object](PyObject* result) { return converted<QDate>(object, result, "QDate"); });
}

QTime GKPythonAttribute::callTime(const GKObject* object, const GKColumn* column, const char* getter)
{
    return callAndRead<QTime>(
        object, column, getter, [object](PyObject* result) { return converted<QTime>(object, result, "QTime"); });
}

GKTimeDuration GKPythonAttribute::callTimeDuration(const GKObject* object, const GKColumn* column,
                                                   const char* getter)
{
    return callAndRead<GKTimeDuration>(object, column, getter, [object](PyObject* result) {
        return converted<GKTimeDuration>(object, result, "GKTimeDuration");
    });
}

void* GKPythonAttribute::compile(const QString& code, const QString& fileName, const QString& moduleName,
                                 void** module)
{
    if (module)
        *module = nullptr;
    if (!Py_IsInitialized())
        return nullptr;
    Gil gil;
    const QByteArray codeText = code.toUtf8();
    PyObject* compiled = Py_CompileStringFlags(codeText.constData(), fileName.toUtf8().constData(),
                                               Py_file_input, nullptr);
    if (!compiled) {
        qDebug("FC FAILED");
        qDebug("%s", codeText.constData());
        logPythonError();
        return nullptr;
    }
    QByteArray name = moduleName.toUtf8();
    PyObject* made = PyImport_ExecCodeModule(name.data(), compiled);
    Py_DECREF(compiled);
    if (!made) {
        qDebug("MODULE FAILED");
        logPythonError();
        return nullptr;
    }
    if (module)
        *module = made;
    PyObject* function = PyDict_GetItemString(PyModule_GetDict(made), "eval_attr");
    if (!function) {
        qDebug("FAILED");
        qDebug("%s", codeText.constData());
        logPythonError();
        return nullptr;
    }
    Py_INCREF(function);
    return function;
}
