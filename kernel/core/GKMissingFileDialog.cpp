#include "kernel/core/GKMissingFileDialog.h"

#include "kernel/core/GKSystem.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>

bool GKMissingFileDialog::cancelled = false;

GKMissingFileDialog::GKMissingFileDialog(QWidget* parent, Qt::WindowFlags flags) : QFileDialog(parent, flags) {}

GKMissingFileDialog::GKMissingFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                         const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
}

GKMissingFileDialog::~GKMissingFileDialog() = default;

void GKMissingFileDialog::startOpenOperation()
{
    cancelled = false;
}

bool GKMissingFileDialog::findCancelled()
{
    return cancelled;
}

QString GKMissingFileDialog::getOpenFileName(const QString& fileName, const QString& filter, QWidget* parent,
                                             const QString& caption)
{
    const QFileInfo info(fileName);
    const QString title = (caption.isEmpty() ? tr("Missing File") : caption) + QLatin1Char(' ') + info.fileName();
    auto* dialog = new GKMissingFileDialog(parent, title, info.path(), filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->selectFile(info.fileName());

    // Qt's own dialog has room for an extra widget only in its widget-based form.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    auto* panel = new QWidget(dialog);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* lookForOthers = new QCheckBox(tr("Look for other missing files"), panel);
    lookForOthers->setChecked(true);
    layout->addWidget(lookForOthers, 0, Qt::AlignHCenter);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());

    GKSystem::getSystem().enableWaitCursor();
    const int answer = dialog->exec();
    GKSystem::getSystem().disableWaitCursor();

    QString result;
    if (answer == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        result = dialog->selectedFiles().first();
    cancelled = !lookForOthers->isChecked();
    delete dialog;
    return result;
}
