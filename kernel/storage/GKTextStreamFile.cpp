// Saving and opening a project as an XML file.
#include "kernel/storage/GKTextStream.h"

#include "kernel/core/GKModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("GKTextStream", text);
}
} // namespace

bool GKTextStream::writeProjectFile(GKModel* model, const QString& fileName)
{
    if (!model)
        return false;
    const QString title = tr("Cannot save project");
    // The previous file becomes the backup before anything is written.
    if (QFile::exists(fileName)) {
        const QString backup = fileName + QStringLiteral(".old");
        QFile::remove(backup);
        QFile original(fileName);
        if (!original.copy(backup)) {
            model->reportError(
                title, tr("The backup %1 cannot be written: %2").arg(backup, original.errorString()));
            return false;
        }
    }
    // The document goes to a temporary file that replaces the project only once it is complete.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        model->reportError(
            title, tr("%1 cannot be opened for writing: %2").arg(fileName, file.errorString()));
        return false;
    }
    GKTextStream stream(&file);
    model->writeXML(stream);
    if (stream.status() != QTextStream::Ok) {
        const QString reason = file.errorString();
        model->reportError(title, tr("%1 could not be written: %2").arg(fileName, reason));
        return false;
    }
    return true;
}

bool GKTextStream::readProjectFile(GKModel* model, const QString& fileName)
{
    if (!model)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        model->reportError(tr("Cannot open project"),
            tr("%1 cannot be opened for reading: %2").arg(fileName, file.errorString()));
        return false;
    }
    GKTextStream stream(&file);
    stream.setModel(model);
    model->readXML(stream);
    return stream.status() == QTextStream::Ok;
}
