#pragma once
// Brings the kernel up headless once per test process: offscreen Qt, temporary HOME and
// home folder, and the system started without GUI and without Python.

#include <gtest/gtest.h>

#include <QString>

class QTemporaryDir;

class VemoraTestEnvironment : public ::testing::Environment
{
public:
    VemoraTestEnvironment(int argc, char** argv);
    ~VemoraTestEnvironment() override;

    void SetUp() override;
    void TearDown() override;

    static VemoraTestEnvironment* instance();

    /// The temporary installation folder, holding "plugins" and "shared".
    QString homeFolder() const;
    /// The temporary user home (HOME).
    QString userHome() const;
    /// The build tree, to find test plug-ins and resources.
    static QString buildFolder();
    /// Folder of the built test plug-in library and its description file.
    static QString testPluginsFolder();
    /// Folder of the test data of the running test program.
    static QString testDataFolder();

private:
    int argc;
    char** argv;
    QTemporaryDir* home = nullptr;
    QTemporaryDir* user = nullptr;
};
