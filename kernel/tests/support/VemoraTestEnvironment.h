#pragma once
// Brings the kernel up headless once per test process: offscreen Qt, temporary HOME and
// home folder, and the system started without GUI and without Python. A process that runs a
// suite named "...GLTest" uses the test run's virtual X server with Mesa's software renderer
// instead of the offscreen platform, and fails when there is none.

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
    /// Whether this process runs OpenGL cases (on the X platform).
    bool usesOpenGL() const { return openGL; }

protected:
    /// Starts the system once the application and the home folder exist.
    virtual void startSystem();
    /// Runs before the system is deleted.
    virtual void stopSystem() { }
    /// Copies the build's plug-ins into the home folder too.
    void setCopyPlugins(bool value) { copyPlugins = value; }
    int argumentCount() const { return argc; }
    char** arguments() const { return argv; }

private:
    /// Whether any case chosen to run belongs to a suite named "...GLTest".
    static bool runsOpenGLCases();
    /// Points Qt at the shared virtual X server; false, with the reason, when there is none.
    static bool selectOpenGLDisplay(QString& reason);

    int argc;
    char** argv;
    QTemporaryDir* home = nullptr;
    QTemporaryDir* user = nullptr;
    bool openGL = false;
    bool copyPlugins = false;
};
