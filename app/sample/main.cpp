// Writes the sample project: vemora_sample -home <build folder> <file>.
#include "app/sample/SampleProject.h"

#include "kernel/core/GKSystem.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString target = GKSystem::getArgValue(args.size(), args, QString());
    if (target.isEmpty()) {
        std::fprintf(stderr, "usage: vemora_sample -home <folder> <project file>\n");
        return 2;
    }
    GKSystem& system = GKSystem::getSystem();
    system.setEnablePython(false);
    system.init(args.size(), args, argv, false);
    QString error;
    const bool written = writeSampleProject(target, &error);
    if (!written)
        std::fprintf(stderr, "vemora_sample: %s: %s\n", qPrintable(target), qPrintable(error));
    // A stale backup beside the sample would only confuse.
    QFile::remove(target + QStringLiteral(".old"));
    GKSystem::deleteSystem();
    return written ? 0 : 1;
}
