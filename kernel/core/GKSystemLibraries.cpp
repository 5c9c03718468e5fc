// GKSystem: loaded libraries, exported symbols and declared types.
#include "kernel/core/GKSystem.h"

#include "kernel/core/GKTypeDeclaration.h"

#include <QHash>
#include <QLibrary>
#include <QSet>
#include <QVariant>

#include <dlfcn.h>

namespace {
// Found symbols by name, for the whole process; never cleared.
QHash<QString, void*>& symbolCache()
{
    static QHash<QString, void*> cache;
    return cache;
}

// Names looked up and not found since the set of libraries last changed. Types without a factory
// symbol are asked for at every object creation, and each miss would search the library path.
QSet<QString>& missingSymbols()
{
    static QSet<QString> names;
    return names;
}

// Filled by static initialisers as libraries load, possibly before the system exists.
QSet<QString>& declaredTypes()
{
    static QSet<QString> names;
    return names;
}

// The path a library object was asked for; QLibrary reports the resolved file once loaded.
const char* const requestedPathProperty = "vrxRequestedPath";

// The program's own exports and the libraries it was started with.
void* programSymbol(const QByteArray& name)
{
    void* handle = dlopen(nullptr, RTLD_LAZY);
    if (!handle)
        return nullptr;
    void* address = dlsym(handle, name.constData());
    dlclose(handle);
    return address;
}

// A symbol of a library that is already part of the process; never loads it.
void* presentLibrarySymbol(const QString& libraryName, const QByteArray& name)
{
    for (const QString& file : {"lib" + libraryName + ".so", libraryName}) {
        void* handle = dlopen(file.toLocal8Bit().constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (!handle)
            continue;
        void* address = dlsym(handle, name.constData());
        dlclose(handle);
        if (address)
            return address;
    }
    return nullptr;
}
}

bool GKDeclareType(const char* typeName)
{
    if (typeName && *typeName)
        declaredTypes().insert(QString::fromLatin1(typeName));
    return true;
}

bool GKSystem::isDeclaredType(const QString& typeName)
{
    return declaredTypes().contains(typeName);
}

void GKSystem::declareType(const QString& typeName)
{
    if (!typeName.isEmpty())
        declaredTypes().insert(typeName);
}

QLibrary* GKSystem::addLibrary(const QString& path)
{
    auto* library = new QLibrary(path);
    library->setProperty(requestedPathProperty, path);
    // Loaded through this object even when the process has the library already: each object
    // then holds its own reference, and removing one never unloads code that others use.
    library->load();
    missingSymbols().clear();
    if (library->isLoaded())
        addedLibraries.append(library);
    else
        failedLibraries.append(library);
    return library;
}

void GKSystem::removeLibrary(const QString& path)
{
    for (int i = 0; i < addedLibraries.size(); ++i) {
        QLibrary* library = addedLibraries[i];
        if (library->fileName() != path && library->property(requestedPathProperty).toString() != path)
            continue;
        if (library->isLoaded())
            library->unload();
        addedLibraries.remove(i);
        missingSymbols().clear();
        delete library;
        return;
    }
}

void GKSystem::addLoadedLibrary(const QString& name)
{
    loadedLibraryNames.append(name);
    missingSymbols().clear();
}

QString GKSystem::cleanLibraryName(const QString& name)
{
    return name;
}

QStringList GKSystem::getFactoryName(const QString& name) const
{
    return QStringList() << name << name;
}

void* GKSystem::getSymbol(const QString& name, QLibrary* library)
{
    QHash<QString, void*>& cache = symbolCache();
    const auto cached = cache.constFind(name);
    if (cached != cache.constEnd())
        return cached.value();
    if (missingSymbols().contains(name))
        return nullptr;

    const QByteArray symbol = name.toLocal8Bit();
    void* address = nullptr;
    if (library) {
        address = reinterpret_cast<void*>(library->resolve(symbol.constData()));
    } else {
        for (QLibrary* added : qAsConst(addedLibraries)) {
            address = reinterpret_cast<void*>(added->resolve(symbol.constData()));
            if (address)
                break;
        }
    }
    if (!address)
        address = programSymbol(symbol);
    for (int i = 0; !address && i < loadedLibraryNames.size(); ++i)
        address = presentLibrarySymbol(loadedLibraryNames[i], symbol);

    if (address)
        cache.insert(name, address);
    else
        missingSymbols().insert(name);
    return address;
}
