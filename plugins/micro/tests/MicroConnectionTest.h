#pragma once
// Fixture for the kernel connection: a fresh model prepared as a new document (or another model a
// derived fixture reads), a replication of an experiment of a scenario, a run object, and helpers
// that make sections, nodes and turnings.

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "plugins/micro/connection/GVemoraConnection.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"
#include "simlibs/dynassign/manager/DTAManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

class MicroConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, true));
        ASSERT_NE(model, nullptr);
        model->initNewModel();
        prepareRun();
    }

    /// The layer and the replication of an experiment of a scenario, in the model.
    void prepareRun()
    {
        layer = model->getGeoModel().getActiveLayer(true);
        scenario = create<GKScenario>("GKScenario");
        experiment = create<GKExperiment>("GKExperiment");
        replication = create<GKReplication>("GKReplication");
        ASSERT_TRUE(scenario && experiment && replication);
        experiment->setScenario(scenario);
        replication->setExperiment(experiment);
    }

    void TearDown() override
    {
        run.reset();
        // As the simulator that owns a run does: the assignment state names this model's objects.
        DTAManager::clearManager();
        if (model) {
            model->destroy(nullptr);
            delete model;
        }
    }

    template <typename T> T* create(const char* type)
    {
        return dynamic_cast<T*>(model->newObject(QString::fromLatin1(type)));
    }

    /// A section through the points (one straight segment between each pair), lanes 3.5 m wide.
    GKSection* section(std::initializer_list<GKPoint> points, int lanes)
    {
        auto* made = create<GKSection>("GKSection");
        GKPoints polyline;
        for (const GKPoint& point : points)
            polyline.append(point);
        made->setFromPoints(polyline, GKBezierCurve::eSegment);
        made->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), lanes);
        made->setLaneWidth(3.5f);
        model->getGeoModel().add(layer, made);
        return made;
    }

    GKNode* node()
    {
        auto* made = create<GKNode>("GKNode");
        model->getGeoModel().add(layer, made);
        return made;
    }

    /// A turning over all lanes of both sections.
    GKTurning* turning(GKNode* at, GKSection* from, GKSection* to)
    {
        auto* made = create<GKTurning>("GKTurning");
        made->setOriginLanes(0, from->getNbLanes() - 1);
        made->setDestinationLanes(0, to->getNbLanes() - 1);
        made->setConnection(from, to);
        at->addTurning(made, true);
        return made;
    }

    /// The run object with a connection bound to the replication; the network is not built.
    GVemoraConnection& connection()
    {
        run = std::make_unique<GVemoraSimulatorPrivate>();
        EXPECT_EQ(run->buildNetwork(replication), 0);
        return *run->getConnection();
    }

    GKModel* model = nullptr;
    GKLayer* layer = nullptr;
    GKScenario* scenario = nullptr;
    GKExperiment* experiment = nullptr;
    GKReplication* replication = nullptr;
    std::unique_ptr<GVemoraSimulatorPrivate> run;
};
