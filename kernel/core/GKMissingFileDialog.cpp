#include "kernel/core/GKMissingFileDialog.h"

bool GKMissingFileDialog::cancelled = false;

GKMissingFileDialog::GKMissingFileDialog(QWidget* parent, Qt::WindowFlags flags) : QFileDialog(parent, flags) {}

GKMissingFileDialog::GKMissingFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                         const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
}

GKMissingFileDialog::~GKMissingFileDialog() = default;

void GKMissingFileDialog::startOpenOperation() { cancelled = false; }
bool GKMissingFileDialog::findCancelled() { return cancelled; }
QString GKMissingFileDialog::getOpenFileName(const QString&, const QString&, QWidget*, const QString&) { return {}; }
