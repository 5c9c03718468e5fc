#pragma once
// API extensions of a run: the library or Python file a scenario lists, the wrappers of its entry
// points and the process-wide registry through which the run calls them.

#include "microkernel/yxkernel_export.h"
#include "simlibs/basecontainers/RAZeziObject.h"

#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

class YXKModel;

/// The entry points in the order of the wrapper slots.
enum ExtensionSlot {
    eLoadSlot,
    eInitSlot,
    eManageSlot,
    ePostManageSlot,
    eFinishSlot,
    eUnLoadSlot,
    eEnterVehicleSlot,
    eExitVehicleSlot,
    eSlotCount
};

/// "QAPILoad" … "QAPIExitVehicle" by slot.
YXKERNEL_EXPORT const char* ExtensionEntryName(int slot);

/// One entry point of an extension; a kind overrides the `apply` of its signature.
class YXKERNEL_EXPORT GetExtFunction
{
public:
    virtual ~GetExtFunction() = default;
    virtual int apply(int, int) { return 0; }
    virtual int apply() { return 0; }
    virtual int apply(double, double, double, double) { return 0; }
    virtual void* GetpFunction() const = 0;
};

/// An entry point of a library: a plain C function of the slot's signature.
template <ExtensionSlot Slot> class GetExtFunctionDLL : public GetExtFunction
{
public:
    explicit GetExtFunctionDLL(void* function)
        : function(function)
    {
    }
    int apply() override
    {
        if constexpr (Slot == eLoadSlot || Slot == eInitSlot || Slot == eFinishSlot || Slot == eUnLoadSlot)
            return reinterpret_cast<int (*)()>(function)();
        return 0;
    }
    int apply(double a, double b, double c, double d) override
    {
        if constexpr (Slot == eManageSlot || Slot == ePostManageSlot)
            return reinterpret_cast<int (*)(double, double, double, double)>(function)(a, b, c, d);
        return 0;
    }
    int apply(int a, int b) override
    {
        if constexpr (Slot == eEnterVehicleSlot || Slot == eExitVehicleSlot)
            return reinterpret_cast<int (*)(int, int)>(function)(a, b);
        return 0;
    }
    void* GetpFunction() const override { return function; }

private:
    void* function;
};

/// A new wrapper of the family `Kind` for the slot, made from the callable.
template <template <ExtensionSlot> class Kind, typename Callable, std::size_t... Slot>
GetExtFunction* MakeExtFunction(int slot, Callable callable, std::index_sequence<Slot...>)
{
    using Maker = GetExtFunction* (*)(Callable);
    static const Maker makers[]
        = { [](Callable c) -> GetExtFunction* { return new Kind<ExtensionSlot(Slot)>(c); }... };
    return slot >= 0 && slot < int(sizeof makers / sizeof makers[0]) ? makers[slot](callable) : nullptr;
}

template <template <ExtensionSlot> class Kind, typename Callable>
GetExtFunction* MakeExtFunction(int slot, Callable callable)
{
    return MakeExtFunction<Kind>(slot, callable, std::make_index_sequence<eSlotCount>());
}

using GetExtFunctionLoadDLL = GetExtFunctionDLL<eLoadSlot>;
using GetExtFunctionInitDLL = GetExtFunctionDLL<eInitSlot>;
using GetExtFunctionManageDLL = GetExtFunctionDLL<eManageSlot>;
using GetExtFunctionPostManageDLL = GetExtFunctionDLL<ePostManageSlot>;
using GetExtFunctionFinishDLL = GetExtFunctionDLL<eFinishSlot>;
using GetExtFunctionUnLoadDLL = GetExtFunctionDLL<eUnLoadSlot>;
using GetExtFunctionEnterVehicleDLL = GetExtFunctionDLL<eEnterVehicleSlot>;
using GetExtFunctionFinishVehicleDLL = GetExtFunctionDLL<eExitVehicleSlot>;

/// One extension file. `path` is the file as the scenario lists it; `canonicalPath` is the file
/// the extension was opened from, and tells two listings of one file apart from two files.
class YXKERNEL_EXPORT YXExtension : public RAZeziObject
{
public:
    explicit YXExtension(const QString& path);
    YXExtension(const YXExtension&) = delete;
    YXExtension& operator=(const YXExtension&) = delete;
    /// Deletes the wrappers; the callables they hold are released by the unloading.
    ~YXExtension() override;

    QString path;
    QString canonicalPath;
    void* library = nullptr;
    /// The imported Python module (a borrowed reference: the interpreter's module table owns it).
    void* module = nullptr;
    GetExtFunction* functions[eSlotCount] = {};
};

/// The entry points registered for the run, per slot in load order. The wrappers belong to their
/// extensions. The Execute functions act on the process's registry and do nothing without one.
class YXKERNEL_EXPORT RegisterFunctions
{
public:
    RegisterFunctions() = default;
    RegisterFunctions(const RegisterFunctions&) = delete;
    RegisterFunctions& operator=(const RegisterFunctions&) = delete;

    static RegisterFunctions* getRegisterFunctions();

    int Add(GetExtFunction* const entries[eSlotCount]);
    int Remove(GetExtFunction* const entries[eSlotCount]);

    static int ExecuteLoad();
    static int ExecuteInit();
    static int ExecuteManage(double time, double timeOfDay, double warmUp, double step);
    static int ExecutePostManage(double time, double timeOfDay, double warmUp, double step);
    /// Calls Finish only when Init ran since the last Finish.
    static int ExecuteFinish();
    static int ExecuteUnLoad();
    static int ExecuteEnterVehicle(int idVeh, int idSection);
    static int ExecuteFinishVehicle(int idVeh, int idSection);

    bool anyEnterVehicle() const { return !lists[eEnterVehicleSlot].empty(); }
    bool anyFinishVehicle() const { return !lists[eExitVehicleSlot].empty(); }
    bool isInitialised() const { return initialised; }
    const std::vector<GetExtFunction*>& list(int slot) const { return lists[slot]; }

private:
    std::vector<GetExtFunction*> lists[eSlotCount];
    bool initialised = false;
};

YXKERNEL_EXPORT bool HasRegisteredExtensions();
/// Replaces the registry by an empty one; 0.
YXKERNEL_EXPORT int CreateExtensionRegistry();
YXKERNEL_EXPORT void DestroyExtensionRegistry();
YXKERNEL_EXPORT int RegisterExtensionFunctions(GetExtFunction* const entries[eSlotCount]);
YXKERNEL_EXPORT int UnregisterExtensionFunctions(GetExtFunction* const entries[eSlotCount]);

/// Loads the extension of one file (suffix "dll", "so" or "py") into the model's list, or finds it
/// there; true when it is loaded at the end.
YXKERNEL_EXPORT bool LoadExtension(const QString& path);
/// The run's form: 0 when loaded.
YXKERNEL_EXPORT int LoadExtension(const char* path);
/// Unregisters, unloads and deletes every extension of the model's list; the registry stays.
YXKERNEL_EXPORT void UnloadExtensions();
/// The model's teardown: unloads every extension, destroys the registry and the list.
YXKERNEL_EXPORT void ReleaseExtensions(YXKModel& model);
