#include "kernel/core/GKFilter.h"
#include "kernel/core/GKGuiWidget.h"

#include "kernel/core/GKFilterDescription.h"
#include "kernel/core/GKSystem.h"

#include <QFileDialog>
#include <QFileInfo>

// The main window's first base is its QWidget, so the pointer is the window's widget.
GKFilter::GKFilter(GGui* mainWindow, GKModel* model)
    : gui(GKGuiWidget(mainWindow)), model(model)
{
}

GKFilter::~GKFilter() = default;

bool GKFilter::importFromFile(const QString&, GKLayer*, const GKPoint&)
{
    return false;
}

bool GKFilter::exportToFile(const QString&)
{
    return false;
}

bool GKFilter::startImport(const GKFilterDescription& description, GKLayer* layer, const GKPoint& position)
{
    const QStringList files = QFileDialog::getOpenFileNames(
        gui, tr("Select one or more files to import"), GKSystem::getSystem().getLastUsedFolder(),
        description.getDialogFilter());
    return importFiles(files, layer, position);
}

bool GKFilter::importFiles(const QStringList& fileNames, GKLayer* layer, const GKPoint& position)
{
    GKSystem& system = GKSystem::getSystem();
    bool result = true;
    QString folder;
    for (const QString& fileName : fileNames) {
        const QFileInfo info(fileName);
        if (importFromFile(fileName, layer, position)) {
            system.getLog().addInfo(tr("File %1 imported.").arg(info.fileName()));
        } else {
            system.getLog().addError(tr("File %1 not imported.").arg(info.fileName()));
            result = false;
        }
        folder = info.absolutePath();
    }
    if (!folder.isEmpty())
        system.registerLastUsedFolder(folder);
    return result;
}

bool GKFilter::startExport(const GKFilterDescription& description)
{
    const QString fileName = QFileDialog::getSaveFileName(gui, QString(), GKSystem::getSystem().getLastUsedFolder(),
                                                          description.getDialogFilter());
    return exportFile(fileName);
}

bool GKFilter::exportFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return true;
    GKSystem::getSystem().registerLastUsedFile(fileName);
    return exportToFile(fileName);
}
