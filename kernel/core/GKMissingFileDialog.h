#pragma once
// File dialog that asks the user where a file named in a project went, and can stop further questions.

#include "kernel/vrxkernel_export.h"

#include <QFileDialog>
#include <QString>

class VRXKERNEL_EXPORT GKMissingFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    GKMissingFileDialog(QWidget* parent, Qt::WindowFlags flags);
    GKMissingFileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
    ~GKMissingFileDialog() override;

    /// Called at the start of every project load: missing files may be asked for again.
    static void startOpenOperation();
    /// True once the user asked not to look for further missing files in this load.
    static bool findCancelled();
    /// The file the user picked in place of fileName, or an empty string.
    static QString getOpenFileName(const QString& fileName, const QString& filter, QWidget* parent,
                                   const QString& caption);

private:
    static bool cancelled;
};
