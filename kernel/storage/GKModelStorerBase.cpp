#include "kernel/storage/GKModelStorerBase.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/storage/GKDataStream.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QVector>

GKModelStorerBase::GKModelStorerBase()
    : model(nullptr)
{
}

GKModelStorerBase::~GKModelStorerBase() = default;

void GKModelStorerBase::postRestoreData(GKDataStream& stream)
{
    if (!model)
        return;
    QElapsedTimer timer;
    timer.start();
    GKCatalog& catalog = model->getCatalog();

    GKTask* task = GKSystem::getSystem().createTask(model, nullptr);
    if (task) {
        task->setName(tr("Setting-up objects"));
        task->setTotalSteps(int(catalog.size()));
        task->setCancelable(false);
        task->start(nullptr, 250);
    }
    int steps = 0;

    // Sections written before type version 1007 recompute their altitudes here once sections carry an
    // automatic intermediate height.

    GKType* centroid = model->getType(QStringLiteral("GKCentroid"));
    GKType* externalLayer = model->getType(QStringLiteral("GKExternalLayer"));
    auto idsOf = [&](GKType* type) {
        QVector<unsigned int> ids;
        if (type) {
            for (const GKCatalog::ObjectMap* objects : catalog.getUsedSubTypesFromType(type))
                ids += objects->keys().toVector();
        }
        return ids;
    };
    // Objects are visited by id and looked up again: a post-restore may remove others.
    auto run = [&](const QVector<unsigned int>& ids, bool stepping) {
        for (unsigned int id : ids) {
            if (GKObject* object = catalog.find(id))
                object->postRestore(stream);
            if (task && stepping)
                task->stepTask(++steps, -1.0);
        }
    };

    run(idsOf(centroid), true);
    QVector<unsigned int> others;
    for (auto it = catalog.getObjects().constBegin(); it != catalog.getObjects().constEnd(); ++it) {
        GKType* type = it.key();
        if (type
            && ((centroid && type->inherits(centroid)) || (externalLayer && type->inherits(externalLayer))))
            continue;
        others += it.value().keys().toVector();
    }
    // On the calling thread, one after the other: post-restores register interests and add objects to layers
    // in the model's shared tables, which take no lock.
    run(others, true);
    if (task)
        task->end(GKTask::eKeep);
    run(idsOf(externalLayer), false);

    if (GKColumn* guided = model->getColumn(QStringLiteral("GKVehicle::guidedVehs")))
        model->removeColumn(guided, false);

    model->removeInvalidRestoredObjects(stream);
    qDebug("RESTORE 4 took %.2f s", timer.elapsed() / 1000.0);
}
