// Libraries loaded by path, exported symbols with their cache, and declared types.
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/tests/core/GKSystemTestSupport.h"

#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Exports of the test program itself, found through the program's own symbol table.
extern "C" VRXKERNEL_EXPORT int VemoraProgramSymbol()
{
    return 7;
}

namespace {
QString testLibrary()
{
    return VemoraTestEnvironment::testPluginsFolder() + "/libvemoratestplugin.so";
}
}

TEST(GKSystemLibrariesTest, SymbolsComeFromTheProgramAndTheKernel)
{
    GKSystem& system = GKSystem::getSystem();
    void* program = system.getSymbol("VemoraProgramSymbol");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(reinterpret_cast<int (*)()>(program)(), 7);
    EXPECT_NE(system.getSymbol("GKKernelPluginFactory"), nullptr);
    EXPECT_EQ(system.getSymbol("VemoraNoSuchSymbolAnywhere"), nullptr);
    EXPECT_EQ(system.getSymbol("VemoraNoSuchSymbolAnywhere"), nullptr);
}

TEST(GKSystemLibrariesTest, AddGetAndRemoveLibraries)
{
    GKSystem& system = GKSystem::getSystem();
    QTemporaryDir folder;
    const QString copy = folder.path() + "/libvemoracopy.so";
    ASSERT_TRUE(QFile::copy(testLibrary(), copy));
    // A miss before the library comes must not hide the symbol once it is there. (Other tests of
    // the same program may have loaded the test plug-in already; then this finds it.)
    system.getSymbol("VemoraUndeclaredTypeFactory");

    QLibrary* library = system.addLibrary(copy);
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->isLoaded());
    // Loading ran the library's type declarations, and only those.
    EXPECT_TRUE(GKSystem::isDeclaredType("VemoraTestType"));
    EXPECT_FALSE(GKSystem::isDeclaredType("VemoraUndeclaredType"));
    void* factory = system.getSymbol("VemoraUndeclaredTypeFactory", library);
    ASSERT_NE(factory, nullptr);
    // The cache answers by name, whatever library is asked.
    QLibrary* missing = system.addLibrary(folder.path() + "/libnothing.so");
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_FALSE(missing->errorString().isEmpty());
    EXPECT_EQ(system.getSymbol("VemoraUndeclaredTypeFactory", missing), factory);
    EXPECT_EQ(system.getSymbol("VemoraUndeclaredTypeFactory"), factory);

    // Unknown paths are ignored; the copy is unloaded (its cached address is never called).
    system.removeLibrary(folder.path() + "/unknown.so");
    system.removeLibrary(copy);
}

TEST(GKSystemLibrariesTest, LibraryNamesAndFactoryNames)
{
    EXPECT_EQ(GKSystem::cleanLibraryName("$PLUGINS_HOME/a/liba.so"), "$PLUGINS_HOME/a/liba.so");
}

TEST(GKSystemLibrariesTest, DeclaredTypes)
{
    EXPECT_FALSE(GKSystem::isDeclaredType("VemoraDeclaredInCode"));
    GKSystem::declareType("VemoraDeclaredInCode");
    EXPECT_TRUE(GKSystem::isDeclaredType("VemoraDeclaredInCode"));
    EXPECT_FALSE(GKSystem::isDeclaredType("vemoradeclaredincode"));
    EXPECT_TRUE(GKDeclareType("VemoraDeclaredByFunction"));
    EXPECT_TRUE(GKSystem::isDeclaredType("VemoraDeclaredByFunction"));
    EXPECT_TRUE(GKDeclareType(nullptr));
    EXPECT_FALSE(GKSystem::isDeclaredType(QString()));
}

// A declaration placed in this program registers while the program starts.
VRX_DECLARE_TYPE(VemoraProgramType)

TEST(GKSystemLibrariesTest, MacroDeclaresAtLoad)
{
    EXPECT_TRUE(GKSystem::isDeclaredType("VemoraProgramType"));
}
