#pragma once
// Base of import and export filters: the file dialogs, the import loop and its log entries.

#include "kernel/vrxkernel_export.h"

#include <QObject>
#include <QString>

class GGui;
class GKFilterDescription;
class GKLayer;
class GKModel;
class GKPoint;
class QWidget;

class VRXKERNEL_EXPORT GKFilter : public QObject
{
    Q_OBJECT
public:
    GKFilter(GGui* gui, GKModel* model);
    ~GKFilter() override;

    virtual bool importFromFile(const QString& fileName, GKLayer* layer, const GKPoint& position);
    virtual bool exportToFile(const QString& fileName);
    /// Asks for files and imports each; false when any file was not imported.
    virtual bool startImport(const GKFilterDescription& description, GKLayer* layer, const GKPoint& position);
    /// Asks for a file name and exports to it; a cancelled dialog is not a failure.
    virtual bool startExport(const GKFilterDescription& description);

protected:
    /// Imports the chosen files in order; what startImport does after its dialog.
    bool importFiles(const QStringList& fileNames, GKLayer* layer, const GKPoint& position);
    /// Exports to the chosen name; what startExport does after its dialog.
    bool exportFile(const QString& fileName);

    QWidget* gui;
    GKModel* model;
};
