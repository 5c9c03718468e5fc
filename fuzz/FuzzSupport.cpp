#include "fuzz/FuzzTarget.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

namespace {
QTemporaryDir* userFolder = nullptr;
QTemporaryDir* homeFolder = nullptr;
QTemporaryDir* workFolder = nullptr;
QApplication* application = nullptr;

// The build tree's shared folder (resources and empty databases) into the home folder.
void copyShared(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyShared(entry.absoluteFilePath(), target);
        else
            QFile::copy(entry.absoluteFilePath(), target);
    }
}
} // namespace

std::vector<VemoraFuzzTarget>& vemoraFuzzTargets()
{
    static std::vector<VemoraFuzzTarget> targets;
    return targets;
}

VemoraFuzzEntry vemoraFuzzTarget(const std::string& name)
{
    for (const VemoraFuzzTarget& target : vemoraFuzzTargets()) {
        if (name == target.name)
            return target.entry;
    }
    return nullptr;
}

void vemoraFuzzStartSystem(int* argc, char*** argv)
{
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    // The readers report damage on the debug channel; millions of inputs would drown the fuzzer's output.
    if (qEnvironmentVariableIsEmpty("VEMORA_FUZZ_VERBOSE"))
        qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    userFolder = new QTemporaryDir();
    qputenv("HOME", userFolder->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (userFolder->path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (userFolder->path() + "/.local/share").toLocal8Bit());
    homeFolder = new QTemporaryDir();
    QDir(homeFolder->path()).mkpath(QStringLiteral("plugins"));
    QDir(homeFolder->path()).mkpath(QStringLiteral("shared"));
    workFolder = new QTemporaryDir();
    QLocale::setDefault(QLocale::c());
    application = new QApplication(*argc, *argv);
    GKSystem& system = GKSystem::getSystem();
    system.setEnablePython(false);
    const QStringList args
        = { QCoreApplication::applicationFilePath(), QStringLiteral("-home"), homeFolder->path() };
    copyShared(QCoreApplication::applicationDirPath() + QStringLiteral("/../shared"),
        homeFolder->path() + QStringLiteral("/shared"));
    system.init(args.size(), args, *argv, false);
}

void vemoraFuzzStopSystem()
{
    GKSystem::deleteSystem();
    delete application;
    application = nullptr;
    delete workFolder;
    delete homeFolder;
    delete userFolder;
    workFolder = homeFolder = userFolder = nullptr;
}

QString vemoraFuzzWriteFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    const QString fileName = workFolder->path() + QLatin1Char('/') + QLatin1String(name);
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return fileName;
}

GKModel* vemoraFuzzNewModel()
{
    auto* model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, false));
    if (model && !model->getType())
        model->setType(model->getType(QStringLiteral("GKModel")));
    return model;
}
