#pragma once
// Fixture on a copy of the sample project's crossroads: its four arms, their zones, and an O/D
// demand that the tests add.

#include "MicroConnectionTest.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKModelStorer.h"
#include "kernel/tests/support/VemoraTestEnvironment.h"
#include "microkernel/model/YXKModel.h"
#include "plugins/micro/module/GKReplicationTulvexActionMenu.h"
#include "plugins/micro/module/GTulvexModule.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

class DemoProjectTest : public MicroConnectionTest
{
protected:
    void SetUp() override
    {
        const QString sample = VemoraTestEnvironment::buildFolder() + QStringLiteral("/samples/demo.vrx");
        ASSERT_TRUE(QFile::exists(sample)) << "the build writes " << sample.toStdString();
        const QString project = folder.filePath(QStringLiteral("demo.vrx"));
        ASSERT_TRUE(QFile::copy(sample, project));
        model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true));
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(openProject(model, project));
        prepareRun();
        for (const char* name : { "East", "North", "West", "South" }) {
            inbound.append(named<GKSection>("GKSection", QStringLiteral("%1 in").arg(QLatin1String(name))));
            outbound.append(named<GKSection>("GKSection", QStringLiteral("%1 out").arg(QLatin1String(name))));
            zones.append(named<GKCentroid>("GKCentroid", QStringLiteral("%1 zone").arg(QLatin1String(name))));
        }
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(inbound[i] && outbound[i] && zones[i]) << i;
        run = std::make_unique<GVemoraSimulatorPrivate>();
    }

    /// Reads the project file into the model, as opening a document does.
    static bool openProject(GKModel* target, const QString& project)
    {
        target->setDocumentFileName(project);
        QFile file(project);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        unsigned int version = GKModel::softwareVersion;
        GKDataStream stream(&file);
        stream.setModel(target);
        target->restoreData(stream, &version);
        target->finishRestore(version);
        return true;
    }

    static void closeModel(GKModel* document)
    {
        if (!document)
            return;
        document->destroy(nullptr);
        delete document;
    }
    using ModelHandle = std::unique_ptr<GKModel, void (*)(GKModel*)>;

    /// Saves the model to its project file and reads that file into a new model, as closing and
    /// opening the project does; null when either fails.
    ModelHandle saveAndReopen() const
    {
        ModelHandle none(nullptr, &closeModel);
        const QString project = model->getDocumentFileName();
        GKModelStorer storer;
        storer.setModel(model, {});
        if (!storer.store(project, false, QString()))
            return none;
        ModelHandle document(
            dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true)),
            &closeModel);
        if (!document || !openProject(document.get(), project))
            return none;
        return document;
    }

    /// Triggers the replication menu's "R&etrieve Replication Data"; false when the menu lacks it.
    static bool retrieveReplicationData(GKReplication* target)
    {
        GTulvexModule module;
        GKReplicationTulvexActionMenu menu(&module);
        const QList<GKObject*> none;
        menu.setTarget(target, &none);
        QMenu popup;
        menu.addMenus(&popup);
        for (QAction* action : popup.actions()) {
            if (action->text() == QStringLiteral("R&etrieve Replication Data")) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

    /// The sample's own replication, its experiment set to start without a warm-up.
    GKReplication* sampleReplicationWithoutWarmup() const
    {
        auto* sample = named<GKReplication>("GKReplication", QStringLiteral("Replication 1"));
        if (!sample || !sample->getExperiment())
            return nullptr;
        sample->getExperiment()->setWarmupTime(GKTimeDuration());
        return sample;
    }

    template <typename T> T* named(const char* type, const QString& name) const
    {
        return dynamic_cast<T*>(model->getCatalog().find(name, model->getType(QLatin1String(type))));
    }

    /// One vehicle type with the trips from the east zone to the west zone from 08:00 for the seconds.
    void addDemand(double trips = 100.0, unsigned int seconds = 3600)
    {
        auto* car = create<GKVehicle>("GKVehicle");
        auto* matrix = create<GKODMatrix>("GKODMatrix");
        auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
        ASSERT_TRUE(car && matrix && demand);
        matrix->setCentroidConfiguration(model->getActiveCentroidConfiguration(false));
        matrix->setVehicle(car);
        matrix->setTrips(zones[0], zones[2], trips);
        GKScheduleDemandItem entry;
        entry.setTrafficDemandItem(matrix);
        entry.setFrom(8 * 3600);
        entry.setDuration(seconds);
        demand->addToSchedule(entry);
        scenario->setDemand(demand);
    }

    /// The kernel's trips from the east zone to the west zone in its one demand slice, which
    /// starts at 08:00; null when the kernel holds anything else.
    const std::vector<double>* tripsEastToWest() const
    {
        const YXKModel& kernel = *YXKModel::getModel();
        if (kernel.sliceStarts.size() != 1 || kernel.sliceStarts[0] != 8 * 3600.0)
            return nullptr;
        const auto east = kernel.centroids.find(int(zones[0]->getId()));
        const auto west = kernel.centroids.find(int(zones[2]->getId()));
        if (east == kernel.centroids.end() || west == kernel.centroids.end()
            || east->second->destinations.size() <= size_t(west->second->position))
            return nullptr;
        const Destination& toWest = east->second->destinations[size_t(west->second->position)];
        if (toWest.destination != west->second.get() || toWest.trips.size() != 1)
            return nullptr;
        return &toWest.trips[0];
    }

    QTemporaryDir folder;
    QVector<GKSection*> inbound;
    QVector<GKSection*> outbound;
    QVector<GKCentroid*> zones;
};
