#pragma once
// A set of measured traffic data; keeps the process-wide list of the readers that can load one.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QPair>
#include <QString>

class VRXKERNEL_EXPORT GKRealDataSet : public GKObject
{
public:
    /// (class name, translated description)
    typedef QPair<QString, QString> Restorer;

    GKRealDataSet();
    ~GKRealDataSet() override;

    GKObjectDelCmd* getDelCmd() override;

    /// Appends a reader; no test for duplicates.
    static void registerRestorer(const QString& className, const QString& description);
    static const QList<Restorer>& getRegisteredRestorers();

private:
    static QList<Restorer>& restorers();
};

extern "C" VRXKERNEL_EXPORT GKObject* GKRealDataSetFactory(GKModel* model, GKType* type);
