// Python's headers use "slots" as a name: include them before anything of Qt.
#pragma push_macro("slots")
#undef slots
#include <Python.h>
#pragma pop_macro("slots")

#include "kernel/core/GKScript.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/storage/GKDataStream.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVector>

VRX_DECLARE_TYPE(GKScript)

GKColumn* GKScript::codeAtt = nullptr;

namespace {
// A Python string literal whose value is exactly text: everything but printable ASCII, the quote
// and the backslash is written as an escape, so no folder name can end the literal or the line.
QString pythonStringLiteral(const QString& text)
{
    QString literal = QStringLiteral("\"");
    for (const uint code : text.toUcs4()) {
        if (code == '"' || code == '\\')
            literal += QLatin1Char('\\') + QChar(code);
        else if (code >= 0x20 && code < 0x7f)
            literal += QChar(code);
        else if (code <= 0xff)
            literal += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        else if (code <= 0xffff)
            literal += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
        else
            literal += QStringLiteral("\\U%1").arg(code, 8, 16, QLatin1Char('0'));
    }
    return literal + QLatin1Char('"');
}

// The string form of a Python object into text; false when there is none.
bool pythonText(PyObject* object, QString& text)
{
    if (!object)
        return false;
    bool found = false;
    PyObject* str = PyObject_Str(object);
    if (str && PyUnicode_Check(str)) {
        if (const char* utf8 = PyUnicode_AsUTF8(str)) {
            text = QString::fromUtf8(utf8);
            found = true;
        }
    }
    Py_XDECREF(str);
    // A failed conversion leaves an error of its own, which nobody else expects.
    if (PyErr_Occurred())
        PyErr_Clear();
    return found;
}

// The target and the selection belong to the caller: the system points at them only during a run.
class ActiveObjectsGuard
{
public:
    ActiveObjectsGuard(GKObject* target, const QList<GKObject*>* objects)
    {
        GKSystem& system = GKSystem::getSystem();
        system.setActiveTarget(target);
        system.setActiveSelection(objects);
    }
    ~ActiveObjectsGuard()
    {
        GKSystem& system = GKSystem::getSystem();
        system.setActiveTarget(nullptr);
        system.setActiveSelection(nullptr);
    }
    ActiveObjectsGuard(const ActiveObjectsGuard&) = delete;
    ActiveObjectsGuard& operator=(const ActiveObjectsGuard&) = delete;
};
} // namespace

GKScript::GKScript() = default;

GKScript::~GKScript() = default;

void GKScript::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << code << contextMenuType;
}

void GKScript::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    stream >> code;
    if (stream.getTypeVersion(QStringLiteral("GKScript")) > 1000)
        stream >> contextMenuType;
}

const QString& GKScript::getDataValueString(const GKColumn* column, const GKContext& context) const
{
    // With several models open the static column is another model's: the internal name tells.
    if (column && column->getStoreType() == GKColumn::eInternal
        && (column == codeAtt || column->getName() == QLatin1String("GKScript::codeAtt")))
        return code;
    return GKObject::getDataValueString(column, context);
}

GKObjectDelCmd* GKScript::getDelCmd()
{
    auto* command = new GKObjectDelCmd();
    if (GKModel* model = getModel()) {
        if (GKFolder* root = model->getCreateRootFolder())
            command->setFolder(root->findFolder(QStringLiteral("GKModel::top::scripts")));
    }
    return GKObjectDelCmd::prepare(command, this);
}

QString GKScript::readInitFile() const
{
    QFile file(GKSystem::getSystem().getResourcesHome() + "/shared/scripts/model/initial.py");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString GKScript::buildProgram() const
{
    QString text = readInitFile();
    if (!text.isEmpty()) {
        const GKSystem& system = GKSystem::getSystem();
        QStringList folders;
        if (getModel())
            folders.append(QFileInfo(getModel()->getDocumentFileName()).absolutePath());
        folders.append(system.getPluginsHome());
        folders.append(system.getResourcesHome() + "/shared/scripts");
        for (const QString& folder : folders) {
            const QString literal = pythonStringLiteral(folder);
            text += QStringLiteral("if GKAlreadyInPath( sys.path, %1  ) == False:\n").arg(literal);
            text += QStringLiteral("\tsys.path.append( %1 )\n").arg(literal);
        }
        text += QLatin1Char('\n');
    }
    text += code;
    text.replace(QChar(13), QLatin1Char('\n'));
    return text;
}

void GKScript::execute(GKObject* target, const QList<GKObject*>* objects)
{
    const QString text = buildProgram();
    GKSystem& system = GKSystem::getSystem();
    system.setActiveModel(getModel());
    ActiveObjectsGuard activeObjects(target, objects);

    if (!Py_IsInitialized()) {
        GKLog& log = getModel() ? getModel()->getLog() : system.getLog();
        log.addError(tr("Python is not available: the script %1 cannot run.").arg(getName()));
        return;
    }
    GKPythonLock gil;

    PyObject* globals = PyDict_New();
    if (!globals)
        return;
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());

    QVector<PyObject*> modules;
    for (const QString& name : system.getPythonModuleNames()) {
        PyObject* module = PyImport_ImportModule(name.toUtf8().constData());
        if (!module) {
            qDebug("%s fails.", name.toUtf8().constData());
            PyErr_Clear();
            continue;
        }
        modules.append(module);
    }

    PyObject* result = PyRun_StringFlags(text.toUtf8().constData(), Py_file_input, globals, globals, nullptr);
    if (result)
        Py_DECREF(result);
    else
        GKLogPythonError(getModel());

    for (PyObject* module : modules)
        Py_DECREF(module);
    Py_DECREF(globals);
}

GKPythonLock::GKPythonLock()
    : state(PyGILState_Ensure())
{
}

GKPythonLock::~GKPythonLock()
{
    PyGILState_Release(static_cast<PyGILState_STATE>(state));
}

QString GKTakePythonError()
{
    QString typeText = QStringLiteral("<unknown exception type>");
    QString valueText = QStringLiteral("<unknown exception data>");
    if (Py_IsInitialized()) {
        PyGILState_STATE state = PyGILState_Ensure();
        PyObject* type = nullptr;
        PyObject* value = nullptr;
        PyObject* traceback = nullptr;
        PyErr_Fetch(&type, &value, &traceback);
        QString text;
        if (pythonText(type, text))
            typeText = text;
        if (pythonText(value, text))
            valueText = text;
        Py_XDECREF(type);
        Py_XDECREF(value);
        Py_XDECREF(traceback);
        PyGILState_Release(state);
    }
    return GKScript::tr("Python Error (%1): %2").arg(typeText, valueText);
}

void GKLogPythonError(GKModel* model)
{
    const QString message = GKTakePythonError();
    GKLog& log = model ? model->getLog() : GKSystem::getSystem().getLog();
    log.addError(message);
}

void GKScriptInitType(GKModel*, GKType* type)
{
    GKScript::codeAtt = type->addColumn(QStringLiteral("GKScript::codeAtt"), GKScript::tr("Code"),
        GKColumn::String, GKColumn::eInternal, false);
    GKScript::codeAtt->setEditable(false);
}

GKObject* GKScriptFactory(GKModel*, GKType*)
{
    return new GKScript();
}
