#include "kernel/tests/support/VemoraTestEnvironment.h"

#include "kernel/core/GKSystem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
VemoraTestEnvironment* theEnvironment = nullptr;
QApplication* theApplication = nullptr;

void copyFolder(const QString& from, const QString& to)
{
    QDir source(from);
    if (!source.exists())
        return;
    QDir().mkpath(to);
    const QFileInfoList entries = source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir())
            copyFolder(entry.absoluteFilePath(), target);
        else
            QFile::copy(entry.absoluteFilePath(), target);
    }
}

// Mesa unloads its OpenGL driver when the display closes; what the driver's own globals still hold then
// looks leaked to the leak checker at exit. Kept loaded, that memory stays reachable.
void keepOpenGLDriversLoaded()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace

VemoraTestEnvironment::VemoraTestEnvironment(int c, char** v)
    : argc(c)
    , argv(v)
{
    theEnvironment = this;
}

VemoraTestEnvironment::~VemoraTestEnvironment()
{
    theEnvironment = nullptr;
}

VemoraTestEnvironment* VemoraTestEnvironment::instance()
{
    return theEnvironment;
}

// Test programs are built into <build>/tests. Before the application exists the program's folder is
// the one of the running executable.
QString VemoraTestEnvironment::buildFolder()
{
    const QString programFolder = QCoreApplication::instance()
        ? QCoreApplication::applicationDirPath()
        : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    return QDir::cleanPath(programFolder + "/..");
}

// Without the variable (a test program started by hand) the data lie beside this source.
QString VemoraTestEnvironment::testDataFolder()
{
    const QString folder = qEnvironmentVariable("VEMORA_TEST_DATA");
    if (!folder.isEmpty())
        return folder;
    return QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(__FILE__)).absolutePath() + "/../data");
}

QString VemoraTestEnvironment::homeFolder() const
{
    return home ? home->path() : QString();
}

QString VemoraTestEnvironment::testPluginsFolder()
{
    return buildFolder() + "/testplugins";
}

QString VemoraTestEnvironment::userHome() const
{
    return user ? user->path() : QString();
}

bool VemoraTestEnvironment::runsOpenGLCases()
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite* suite = unit.GetTestSuite(i);
        if (suite->test_to_run_count() > 0 && QString::fromLatin1(suite->name()).endsWith("GLTest"))
            return true;
    }
    return false;
}

// Under ctest the fixture's server, recorded in the build tree; by hand, the user's display.
bool VemoraTestEnvironment::selectOpenGLDisplay(QString& reason)
{
    QFile file(buildFolder() + "/xvfb/display");
    QString display;
    if (file.open(QIODevice::ReadOnly)) {
        const QString number = QString::fromLatin1(file.readAll()).trimmed();
        bool ok = false;
        number.toUInt(&ok);
        if (ok)
            display = ":" + number;
    }
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        reason = "OpenGL cases need a display: run them through ctest, whose fixture starts Xvfb, or set "
                 "DISPLAY";
        return false;
    }
    qputenv("DISPLAY", display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    return true;
}

void VemoraTestEnvironment::SetUp()
{
    openGL = runsOpenGLCases();
    if (openGL) {
        // Fails the process: a case that cannot run must not pass for skipped.
        QString reason;
        if (!selectOpenGLDisplay(reason))
            qFatal("%s", qPrintable(reason));
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");

    user = new QTemporaryDir();
    qputenv("HOME", user->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (user->path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (user->path() + "/.local/share").toLocal8Bit());

    home = new QTemporaryDir();
    QDir(home->path()).mkpath("plugins");
    QDir(home->path()).mkpath("shared");

    QLocale::setDefault(QLocale::c());
    theApplication = new QApplication(argc, argv);
    // The build tree is found from the program's folder, known once the application exists.
    copyFolder(buildFolder() + "/shared", home->path() + "/shared");
    // The 3D textures live under the home itself.
    copyFolder(buildFolder() + "/shapes", home->path() + "/shapes");
    if (copyPlugins) {
        copyFolder(buildFolder() + "/plugins", home->path() + "/plugins");
        // The plug-ins find the libraries they link at ../lib, as in the build tree.
        QFile::link(buildFolder() + "/lib", home->path() + "/lib");
    }
    startSystem();
}

// The kernel without GUI and without Python, at home in the temporary folder.
void VemoraTestEnvironment::startSystem()
{
    GKSystem& system = GKSystem::getSystem();
    system.setEnablePython(false);
    const QStringList args = { QCoreApplication::applicationFilePath(), "-home", home->path() };
    system.init(args.size(), args, argv, false);
}

void VemoraTestEnvironment::TearDown()
{
    if (openGL)
        keepOpenGLDriversLoaded();
    if (theApplication)
        stopSystem();
    GKSystem::deleteSystem();
    delete theApplication;
    theApplication = nullptr;
    delete home;
    home = nullptr;
    delete user;
    user = nullptr;
}
