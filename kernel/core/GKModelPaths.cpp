// GKModel: finding files that moved together with the project, else asking the user once per file.
#include "kernel/core/GKModel.h"
#include "kernel/core/GKGuiWidget.h"

#include "kernel/core/GKMissingFileDialog.h"
#include "kernel/core/GKSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QWidget>

namespace {
bool isExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}
}

bool GKModel::checkAndFixPath(QString& path, const QString& caption)
{
    if (isExistingFile(path))
        return true;
    if (searchPaths.isEmpty() && !getDocumentFileName().isEmpty()) {
        QDir folder = QFileInfo(getDocumentFileName()).absoluteDir();
        addSubDirsToSearchPath(folder);
        if (folder.cdUp())
            searchPaths.append(folder.absolutePath());
    }
    // Paths may come from either system: both separators end the folder part.
    QString fileName = path;
    fileName.replace(QLatin1Char('\\'), QLatin1Char('/'));
    fileName = fileName.section(QLatin1Char('/'), -1);
    if (!fileName.isEmpty()) {
        for (const QString& folder : searchPaths) {
            const QString candidate = folder + QLatin1Char('/') + fileName;
            if (isExistingFile(candidate)) {
                path = candidate;
                return true;
            }
        }
    }
    GKSystem& system = GKSystem::getSystem();
    if (!getGui() || system.getInHideMode() || GKMissingFileDialog::findCancelled())
        return false;
    // The main window is a widget; it is only known by its forward declaration here.
    auto* parent = GKGuiWidget(getGui());
    const QString chosen = GKMissingFileDialog::getOpenFileName(system.getLastUsedFolder() + QLatin1Char('/') + fileName,
                                                                tr("All files (*.*)"), parent, caption);
    if (chosen.isEmpty())
        return false;
    system.registerLastUsedFile(chosen);
    if (!isExistingFile(chosen))
        return false;
    path = chosen;
    searchPaths.append(QFileInfo(chosen).absolutePath());
    return true;
}

void GKModel::addSubDirsToSearchPath(QDir dir)
{
    // Symbolic links are not followed; a set of visited folders still guards against loops
    // such as bind mounts.
    QSet<QString> visited;
    QVector<QString> pending{dir.absolutePath()};
    while (!pending.isEmpty()) {
        const QString current = pending.takeFirst();
        const QString canonical = QFileInfo(current).canonicalFilePath();
        if (!canonical.isEmpty() && visited.contains(canonical))
            continue;
        visited.insert(canonical);
        searchPaths.append(current);
        const QDir folder(current);
        const QFileInfoList entries =
            folder.entryInfoList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::NoSort);
        // Depth first, each folder before its sub-folders, in the listing's order.
        for (int i = entries.size() - 1; i >= 0; --i)
            pending.prepend(entries.at(i).absoluteFilePath());
    }
}
