#include "kernel/tests/support/VemoraTestEnvironment.h"

#include "kernel/core/GKSystem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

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
}

VemoraTestEnvironment::VemoraTestEnvironment(int c, char** v) : argc(c), argv(v)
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

// Test programs are built into <build>/tests.
QString VemoraTestEnvironment::buildFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/..");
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

void VemoraTestEnvironment::SetUp()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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

    // The kernel without GUI and without Python, at home in the temporary folder.
    GKSystem& system = GKSystem::getSystem();
    system.setEnablePython(false);
    const QStringList args = {QCoreApplication::applicationFilePath(), "-home", home->path()};
    system.init(args.size(), args, argv, false);
}

void VemoraTestEnvironment::TearDown()
{
    GKSystem::deleteSystem();
    delete theApplication;
    theApplication = nullptr;
    delete home;
    home = nullptr;
    delete user;
    user = nullptr;
}
