#pragma once
// Registration record of an import or export filter: extensions, dialog text and factory.

#include "kernel/vrxkernel_export.h"

#include <QString>
#include <QStringList>

class GGui;
class GKFilter;
class GKModel;

typedef GKFilter* (*GKFilterFactory)(GGui* gui, GKModel* model);

class VRXKERNEL_EXPORT GKFilterDescription
{
public:
    GKFilterDescription();
    GKFilterDescription(GKFilterFactory factory, const QStringList& extensions, const QString& description);
    GKFilterDescription(const GKFilterDescription& other);
    GKFilterDescription& operator=(const GKFilterDescription& other);
    virtual ~GKFilterDescription();

    /// True when the file's complete suffix equals one of the extensions, ignoring case.
    virtual bool canImport(const QString& fileName) const;

    const QStringList& getExtensions() const { return extensions; }
    const QString& getDescription() const { return description; }
    GKFilterFactory getFactory() const { return factory; }

    /// The file-dialog filter text: "<description> ( *.e1 *.e2 );;".
    QString getDialogFilter() const;

private:
    QStringList extensions;
    QString description;
    GKFilterFactory factory = nullptr;
};
