#include "kernel/core/GKFilterDescription.h"

#include <QFileInfo>

GKFilterDescription::GKFilterDescription() = default;

GKFilterDescription::GKFilterDescription(GKFilterFactory factory, const QStringList& extensions,
                                         const QString& description)
    : extensions(extensions), description(description), factory(factory)
{
}

GKFilterDescription::GKFilterDescription(const GKFilterDescription& other) = default;
GKFilterDescription& GKFilterDescription::operator=(const GKFilterDescription& other) = default;
GKFilterDescription::~GKFilterDescription() = default;

bool GKFilterDescription::canImport(const QString& fileName) const
{
    const QString suffix = QFileInfo(fileName).completeSuffix().toLower();
    for (const QString& extension : extensions) {
        if (extension.toLower() == suffix)
            return true;
    }
    return false;
}

QString GKFilterDescription::getDialogFilter() const
{
    QString text = description + " ( ";
    for (const QString& extension : extensions)
        text += "*." + extension + " ";
    return text + ");;";
}
