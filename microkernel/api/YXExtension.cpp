#include "microkernel/api/YXExtension.h"

#include "microkernel/api/QAPIPython.h"
#include "microkernel/api/QKIRunServices.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/run/KernelMessages.h"
#include "simlibs/basecontainers/GITList.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<RegisterFunctions> registry;

QString suffixOf(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

/// The file itself, symbolic links and relative parts resolved; empty unless it is a regular file.
QString regularFile(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return QString();
    return canonical;
}

YXExtension* findExtension(const GITList& list, const QString& canonicalPath)
{
    for (RAZeziObject* item : list.GetItems()) {
        auto* extension = static_cast<YXExtension*>(item);
        if (extension->canonicalPath == canonicalPath)
            return extension;
    }
    return nullptr;
}

/// The library's entry point of that name, else with a leading underscore; null when neither.
void* entryPoint(void* library, const char* name)
{
    if (void* found = dlsym(library, name))
        return found;
    const QByteArray underscored = QByteArray("_") + name;
    return dlsym(library, underscored.constData());
}

bool loadLibrary(YXExtension& extension)
{
    if (extension.library)
        return true;
    // Opened by its full path only: the loader never searches its folders for a bare name.
    extension.library = dlopen(QFile::encodeName(extension.canonicalPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!extension.library) {
        const char* reason = dlerror();
        PrintKernelError(QStringLiteral("Cannot load Vemora API %1. Please check required dependencies. "
                                        "Windows Error: %2")
                             .arg(extension.path, QString::fromLocal8Bit(reason ? reason : "")));
        return false;
    }
    for (int slot = 0; slot < eSlotCount; ++slot) {
        if (void* function = entryPoint(extension.library, ExtensionEntryName(slot)))
            extension.functions[slot] = MakeExtFunction<GetExtFunctionDLL>(slot, function);
        else if (slot < eEnterVehicleSlot)
            PrintKernelWarning(QStringLiteral("%1 function not found in the dll %2")
                                   .arg(ExtensionEntryName(slot), extension.path));
    }
    RegisterExtensionFunctions(extension.functions);
    return true;
}

void removeExtension(GITList& list, YXExtension* extension)
{
    list.Remove(extension);
    delete extension;
}

/// Unregisters the extension's entry points (its UnLoad runs first) and lets go of its file.
void unloadOne(YXExtension& extension)
{
    if (extension.library) {
        UnregisterExtensionFunctions(extension.functions);
        dlclose(extension.library);
        extension.library = nullptr;
    } else if (extension.module) {
        UnregisterExtensionFunctions(extension.functions);
        ReleasePythonExtension(extension);
    }
}

template <typename... Args> int execute(int slot, Args... args)
{
    if (!registry)
        return 0;
    // A copy: an entry point may load or unload extensions through the API.
    const std::vector<GetExtFunction*> list = registry->list(slot);
    for (GetExtFunction* function : list)
        function->apply(args...);
    return 0;
}

} // namespace

const char* ExtensionEntryName(int slot)
{
    static const char* const names[eSlotCount] = { "QAPILoad", "QAPIInit", "QAPIManage", "QAPIPostManage",
        "QAPIFinish", "QAPIUnLoad", "QAPIEnterVehicle", "QAPIExitVehicle" };
    return slot >= 0 && slot < eSlotCount ? names[slot] : "";
}

YXExtension::YXExtension(const QString& path)
    : path(path)
{
}

YXExtension::~YXExtension()
{
    for (GetExtFunction*& function : functions) {
        delete function;
        function = nullptr;
    }
}

RegisterFunctions* RegisterFunctions::getRegisterFunctions()
{
    return registry.get();
}

int RegisterFunctions::Add(GetExtFunction* const entries[eSlotCount])
{
    for (int slot = 0; slot < eSlotCount; ++slot)
        if (entries[slot])
            lists[slot].push_back(entries[slot]);
    if (entries[eLoadSlot])
        entries[eLoadSlot]->apply();
    return 0;
}

int RegisterFunctions::Remove(GetExtFunction* const entries[eSlotCount])
{
    if (entries[eUnLoadSlot])
        entries[eUnLoadSlot]->apply();
    for (int slot = 0; slot < eSlotCount; ++slot) {
        std::vector<GetExtFunction*>& list = lists[slot];
        list.erase(std::remove(list.begin(), list.end(), entries[slot]), list.end());
    }
    return 0;
}

int RegisterFunctions::ExecuteLoad()
{
    return execute(eLoadSlot);
}

int RegisterFunctions::ExecuteInit()
{
    execute(eInitSlot);
    if (registry)
        registry->initialised = true;
    return 0;
}

int RegisterFunctions::ExecuteManage(double time, double timeOfDay, double warmUp, double step)
{
    return execute(eManageSlot, time, timeOfDay, warmUp, step);
}

int RegisterFunctions::ExecutePostManage(double time, double timeOfDay, double warmUp, double step)
{
    return execute(ePostManageSlot, time, timeOfDay, warmUp, step);
}

int RegisterFunctions::ExecuteFinish()
{
    if (!registry)
        return 0;
    if (registry->initialised)
        execute(eFinishSlot);
    registry->initialised = false;
    return 0;
}

int RegisterFunctions::ExecuteUnLoad()
{
    return execute(eUnLoadSlot);
}

int RegisterFunctions::ExecuteEnterVehicle(int idVeh, int idSection)
{
    return execute(eEnterVehicleSlot, idVeh, idSection);
}

int RegisterFunctions::ExecuteFinishVehicle(int idVeh, int idSection)
{
    return execute(eExitVehicleSlot, idVeh, idSection);
}

bool HasRegisteredExtensions()
{
    return registry != nullptr;
}

int CreateExtensionRegistry()
{
    registry = std::make_unique<RegisterFunctions>();
    return 0;
}

void DestroyExtensionRegistry()
{
    registry.reset();
}

int RegisterExtensionFunctions(GetExtFunction* const entries[eSlotCount])
{
    return registry ? registry->Add(entries) : -1;
}

int UnregisterExtensionFunctions(GetExtFunction* const entries[eSlotCount])
{
    return registry ? registry->Remove(entries) : -1;
}

bool LoadExtension(const QString& path)
{
    const QString suffix = suffixOf(path);
    const bool python = suffix == QLatin1String("py");
    if (!python && suffix != QLatin1String("dll") && suffix != QLatin1String("so"))
        return false;
    const QString canonical = regularFile(path);
    if (canonical.isEmpty()) {
        if (python)
            PrintKernelWarning(QStringLiteral("File %1 not found or Wrong Syntaxis").arg(path));
        else
            PrintKernelError(QStringLiteral("Vemora API %1 not found.").arg(path));
        return false;
    }
    YXKModel& model = *YXKModel::getModel();
    if (!model.extensions)
        model.extensions = new GITList();
    YXExtension* extension = findExtension(*model.extensions, canonical);
    if (!extension) {
        extension = new YXExtension(path);
        extension->canonicalPath = canonical;
        model.extensions->Append(extension);
    }
    if (python ? extension->module != nullptr : extension->library != nullptr)
        return true;
    const bool loaded = python ? LoadPythonExtension(*extension) : loadLibrary(*extension);
    if (!loaded)
        removeExtension(*model.extensions, extension);
    return loaded;
}

int LoadExtension(const char* path)
{
    return path && LoadExtension(QString::fromLocal8Bit(path)) ? 0 : 1;
}

void UnloadExtensions()
{
    ForgetQAPIModule();
    YXKModel& model = *YXKModel::getModel();
    if (!model.extensions)
        return;
    while (model.extensions->Size() > 0) {
        auto* extension = static_cast<YXExtension*>(model.extensions->First());
        unloadOne(*extension);
        removeExtension(*model.extensions, extension);
    }
}

void ReleaseExtensions(YXKModel& model)
{
    if (!model.extensions)
        return;
    for (RAZeziObject* item : model.extensions->GetItems())
        unloadOne(*static_cast<YXExtension*>(item));
    DestroyExtensionRegistry();
    model.extensions->DeepClear();
    delete model.extensions;
    model.extensions = nullptr;
}

void QKIUnloadExtensionsFromRX()
{
    UnloadExtensions();
}
