// A type name only reaches the "Factory" export of a type that a loaded library declares.
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"
#include "kernel/tests/support/VemoraTestEnvironment.h"

#include <QLibrary>

#include <gtest/gtest.h>

using GKSystemDeclaredTypesTest = VemoraModelTest;

TEST_F(GKSystemDeclaredTypesTest, OnlyDeclaredTypesResolveTheirFactory)
{
    GKSystem& system = GKSystem::getSystem();
    // The test library exports factories for a declared and an undeclared type.
    QLibrary* library = system.addLibrary(VemoraTestEnvironment::testPluginsFolder() + "/libvemoratestplugin.so");
    ASSERT_TRUE(library->isLoaded());
    ASSERT_NE(system.getSymbol("VemoraUndeclaredTypeFactory"), nullptr);
    ASSERT_TRUE(GKSystem::isDeclaredType("VemoraTestType"));
    ASSERT_FALSE(GKSystem::isDeclaredType("VemoraUndeclaredType"));

    GKType* declared = type("VemoraTestType");
    GKType* undeclared = type("VemoraUndeclaredType");
    // Both factories answer null objects; what differs is whether the factory was reached.
    EXPECT_EQ(GKSystem::newObject(declared, model, -1, false), nullptr);
    EXPECT_NE(declared->getFactory(), nullptr);
    EXPECT_EQ(GKSystem::newObject(undeclared, model, -1, false), nullptr);
    EXPECT_EQ(undeclared->getFactory(), nullptr);

    // A name read from outside cannot reach a plug-in factory either.
    GKType* pluginName = type("VemoraTestPlugin");
    EXPECT_EQ(GKSystem::newObject(pluginName, model, -1, false), nullptr);
    EXPECT_EQ(pluginName->getFactory(), nullptr);
}
