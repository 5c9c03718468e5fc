// Python's headers use "slots" as a name: include them before anything of Qt.
#pragma push_macro("slots")
#undef slots
#include <Python.h>
#pragma pop_macro("slots")

#include "microkernel/api/QAPIPython.h"

#include "kernel/core/GKScript.h"
#include "microkernel/api/QAPIModuleTable.h"
#include "microkernel/api/YXExtension.h"
#include "microkernel/run/KernelMessages.h"
#include "simlibs/basecontainers/RAZeziObject.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cctype>

namespace {

bool qapiRegistered = false;

// Builds the module's records and functions with ctypes from the kernel's table: a record is a
// Structure with one attribute per field, a function calls the kernel's address directly.
const char* const qapiBuilder = R"PY(
import ctypes as _c
import re as _re

_scalars = {'int': _c.c_int, 'unsigned int': _c.c_uint, 'double': _c.c_double, 'float': _c.c_float,
            'bool': _c.c_bool, 'char': _c.c_char, 'unsigned char': _c.c_ubyte,
            'short': _c.c_short, 'unsigned short': _c.c_ushort, 'long': _c.c_long}

def _ctype(text, records):
    text = _re.sub(r'\bconst\b', '', text).strip()
    if text == 'void':
        return None
    if text == 'char*':
        return _c.c_char_p
    if text in _scalars:
        return _scalars[text]
    if text in records:
        return records[text]
    if text.endswith('*'):
        target = text[:-1].strip()
        if target in _scalars:
            return _c.POINTER(_scalars[target])
        if target in records:
            return _c.POINTER(records[target])
    return _c.c_void_p

def _build(namespace, records, functions):
    made = {}
    for name, size, fields in records:
        members = []
        for field, kind, offset, count in sorted(fields, key=lambda f: f[2]):
            member = _ctype(kind, made)
            members.append((field, member * count if count > 1 else member))
        record = type(name, (_c.Structure,), {'_fields_': members})
        if _c.sizeof(record) != size:
            raise TypeError('record %s has %d bytes in Python, %d in the kernel' % (name, _c.sizeof(record), size))
        made[name] = record
        namespace[name] = record
    for name, address, result, arguments in functions:
        kinds = [_ctype(a, made) for a in arguments.split(',') if a.strip()]
        namespace[name] = _c.CFUNCTYPE(_ctype(result, made), *kinds)(address)
)PY";

PyObject* tableLists()
{
    int recordCount = 0;
    const QAPIRecord* records = QAPIRecords(&recordCount);
    PyObject* recordList = PyList_New(0);
    for (int i = 0; recordList && i < recordCount; ++i) {
        PyObject* fields = PyList_New(0);
        for (int k = 0; fields && k < records[i].fieldCount; ++k) {
            const QAPIField& field = records[i].fields[k];
            PyObject* item = Py_BuildValue(
                "(ssni)", field.name, field.type, static_cast<Py_ssize_t>(field.offset), field.count);
            if (item) {
                PyList_Append(fields, item);
                Py_DECREF(item);
            }
        }
        PyObject* item
            = Py_BuildValue("(snN)", records[i].name, static_cast<Py_ssize_t>(records[i].size), fields);
        if (item) {
            PyList_Append(recordList, item);
            Py_DECREF(item);
        }
    }
    int functionCount = 0;
    const QAPIFunction* functions = QAPIFunctions(&functionCount);
    PyObject* functionList = PyList_New(0);
    for (int i = 0; functionList && i < functionCount; ++i) {
        PyObject* item = Py_BuildValue("(sNss)", functions[i].name,
            PyLong_FromVoidPtr(reinterpret_cast<void*>(functions[i].address)), functions[i].result,
            functions[i].arguments);
        if (item) {
            PyList_Append(functionList, item);
            Py_DECREF(item);
        }
    }
    return Py_BuildValue("(NN)", recordList, functionList);
}

PyModuleDef qapiDefinition = { PyModuleDef_HEAD_INIT, "_QAPI", "The micro kernel's extension API.", -1,
    nullptr, nullptr, nullptr, nullptr, nullptr };

/// A module name of its own per file, so that two extensions of one base name never meet.
QByteArray moduleName(const YXExtension& extension)
{
    const QByteArray digest
        = QCryptographicHash::hash(extension.canonicalPath.toUtf8(), QCryptographicHash::Sha1)
              .toHex()
              .left(16);
    QByteArray base = QFileInfo(extension.canonicalPath).completeBaseName().toLatin1();
    for (char& c : base)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return "_qapi_extension_" + base + "_" + digest;
}

/// Appends the folder to sys.path when it is not there: imports of the extension's neighbours.
void appendToPath(const QString& folder)
{
    PyObject* path = PySys_GetObject("path");
    PyObject* entry = PyUnicode_FromString(folder.toUtf8().constData());
    if (path && PyList_Check(path) && entry && PySequence_Contains(path, entry) == 0)
        PyList_Append(path, entry);
    Py_XDECREF(entry);
    PyErr_Clear();
}

/// Executes the file as a fresh module registered under its own name; a new reference or null
/// with the Python error pending. A module whose code fails leaves the module table as it was.
PyObject* importFile(const YXExtension& extension)
{
    QFile file(extension.canonicalPath);
    if (!file.open(QIODevice::ReadOnly)) {
        PyErr_SetString(PyExc_ImportError, "the file cannot be read");
        return nullptr;
    }
    const QByteArray source = file.readAll();
    const QByteArray path = extension.canonicalPath.toUtf8();
    PyObject* code = Py_CompileString(source.constData(), path.constData(), Py_file_input);
    if (!code)
        return nullptr;
    PyObject* module = PyImport_ExecCodeModuleEx(moduleName(extension).constData(), code, path.constData());
    Py_DECREF(code);
    return module;
}

const char* const failureLines[eSlotCount] = { nullptr, "Calling the function Init failed!\n",
    "Calling the function Manage failed!\n", "Calling the function PostManage failed!\n",
    "Calling the function failed!\n", "Calling the function failed!\n",
    "Calling the function EnterVehicle failed!\n", "Calling the function FinishVehicle failed!\n" };

/// An entry point of a Python file; holds one reference to its callable until released.
class PythonExtFunction : public GetExtFunction
{
public:
    PythonExtFunction(PyObject* callable, int slot)
        : callable(callable)
        , slot(slot)
    {
    }
    void* GetpFunction() const override { return callable; }
    void release()
    {
        GKPythonLock gil;
        Py_CLEAR(callable);
    }

protected:
    /// Calls with the arguments (a new reference, or null for none); a raise is logged and 1.
    int call(PyObject* arguments)
    {
        if (!callable) {
            Py_XDECREF(arguments);
            return 0;
        }
        PyObject* result = PyObject_CallObject(callable, arguments);
        Py_XDECREF(arguments);
        if (!result) {
            LogPythonError();
            if (failureLines[slot])
                giprint("%s", failureLines[slot]);
            return 1;
        }
        const long value = PyLong_Check(result) ? PyLong_AsLong(result) : 0;
        Py_DECREF(result);
        PyErr_Clear();
        return static_cast<int>(value);
    }

private:
    PyObject* callable;
    int slot;
};

template <ExtensionSlot Slot> class GetExtFunctionPy : public PythonExtFunction
{
public:
    explicit GetExtFunctionPy(PyObject* callable)
        : PythonExtFunction(callable, Slot)
    {
    }
    int apply() override
    {
        if constexpr (Slot == eLoadSlot || Slot == eInitSlot || Slot == eFinishSlot || Slot == eUnLoadSlot) {
            GKPythonLock gil;
            return call(nullptr);
        }
        return 0;
    }
    int apply(double a, double b, double c, double d) override
    {
        if constexpr (Slot == eManageSlot || Slot == ePostManageSlot) {
            GKPythonLock gil;
            return call(Py_BuildValue("(dddd)", a, b, c, d));
        }
        return 0;
    }
    int apply(int a, int b) override
    {
        if constexpr (Slot == eEnterVehicleSlot || Slot == eExitVehicleSlot) {
            GKPythonLock gil;
            return call(Py_BuildValue("(ii)", a, b));
        }
        return 0;
    }
};

const char* const missingEntryLines[eEnterVehicleSlot] = {
    "QAPILoad function not found , or it is not callable in Python file %1. This Extension will be removed",
    "QAPIInit function not found , or it is not callable in Python file %1. This Extension will be removed",
    "QAPIManage function not found , or it is not callable in Python file %1.This Extension will be removed",
    "QAPIPostManage function not found , or it is not callable in Python file %1. This Extension will be "
    "removed",
    "QAPIFinish function not found , or it is not callable in Python file %1. This Extension will be removed",
    "QAPIUnLoad function not found , or it is not callable in Python file %1. This Extension will be removed"
};

void releaseWrappers(YXExtension& extension)
{
    // Every wrapper of a Python file is of the Python family.
    for (GetExtFunction* function : extension.functions)
        if (function)
            static_cast<PythonExtFunction*>(function)->release();
}

} // namespace

bool init_QAPI()
{
    GKPythonLock gil;
    PyObject* module = PyModule_Create(&qapiDefinition);
    if (!module)
        return false;
    bool made = false;
    PyObject* namespace_ = PyModule_GetDict(module);
    PyDict_SetItemString(namespace_, "__builtins__", PyEval_GetBuiltins());
    PyObject* code = PyRun_String(qapiBuilder, Py_file_input, namespace_, namespace_);
    PyObject* tables = code ? tableLists() : nullptr;
    PyObject* build = tables ? PyDict_GetItemString(namespace_, "_build") : nullptr;
    if (build) {
        PyObject* done = PyObject_CallFunction(
            build, "OOO", namespace_, PyTuple_GetItem(tables, 0), PyTuple_GetItem(tables, 1));
        made = done && PyDict_SetItemString(PyImport_GetModuleDict(), "_QAPI", module) == 0;
        Py_XDECREF(done);
    }
    if (!made)
        PrintPythonError();
    Py_XDECREF(tables);
    Py_XDECREF(code);
    Py_DECREF(module);
    return made;
}

void PrintPythonError()
{
    giprint("%s\n", GKTakePythonError().toLatin1().constData());
}

void LogPythonError()
{
    GKLogPythonError(nullptr);
}

void ForgetQAPIModule()
{
    qapiRegistered = false;
}

bool LoadPythonExtension(YXExtension& extension)
{
    GKStartPython();
    GKPythonLock gil;
    if (!qapiRegistered)
        qapiRegistered = init_QAPI();
    appendToPath(QFileInfo(extension.canonicalPath).absolutePath());
    PyObject* module = importFile(extension);
    if (!module) {
        PrintPythonError();
        PrintKernelWarning(QStringLiteral("File %1 not found or Wrong Syntaxis").arg(extension.path));
        return false;
    }
    for (int slot = 0; slot < eSlotCount; ++slot) {
        PyObject* entry = PyObject_GetAttrString(module, ExtensionEntryName(slot));
        if (!entry)
            PyErr_Clear();
        if (entry && PyCallable_Check(entry)) {
            extension.functions[slot] = MakeExtFunction<GetExtFunctionPy>(slot, entry);
            continue;
        }
        Py_XDECREF(entry);
        if (slot < eEnterVehicleSlot) {
            PrintKernelWarning(QString::fromLatin1(missingEntryLines[slot]).arg(extension.path));
            releaseWrappers(extension);
            Py_DECREF(module);
            return false;
        }
    }
    // The interpreter's module table keeps the module alive.
    extension.module = module;
    Py_DECREF(module);
    RegisterExtensionFunctions(extension.functions);
    return true;
}

void ReleasePythonExtension(YXExtension& extension)
{
    if (!Py_IsInitialized())
        return;
    releaseWrappers(extension);
    extension.module = nullptr;
}
