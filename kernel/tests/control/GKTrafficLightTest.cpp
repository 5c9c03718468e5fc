// Traffic lights: what the simulator makes and drives.
#include "kernel/control/GKTrafficLight.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/tests/control/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

class GKTrafficLightTest : public ControlModelTest
{
};

TEST_F(GKTrafficLightTest, MadeThroughTheKernelOutsideTheCatalog)
{
    std::unique_ptr<GKObject> made(model->newObject(QStringLiteral("GKTrafficLight")));
    auto* light = dynamic_cast<GKTrafficLight*>(made.get());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(model->getCatalog().find(light->getId()), nullptr);
    EXPECT_EQ(light->getState(), GKTrafficLight::eOff);
    EXPECT_FLOAT_EQ(light->getLength(), 1.5f);
    EXPECT_EQ(light->getLane(), 0);
    EXPECT_EQ(light->getNbTrafficLightsInLane(), 0);
    EXPECT_EQ(light->getNbTrafficLightInLane(), 0);
    EXPECT_EQ(light->getDelCmd(), nullptr);
    EXPECT_TRUE(light->getBBox().isUndefined());

    light->setState(GKTrafficLight::eFlashingAmber);
    light->setLane(2);
    light->setNbTrafficLightsInLane(3);
    light->setNbTrafficLightInLane(1);
    light->setLength(2.0f);
    light->translate(GKPoint(5.0, 5.0, 0.0));
    EXPECT_EQ(light->getState(), GKTrafficLight::eFlashingAmber);
    EXPECT_EQ(light->getLane(), 2);
    EXPECT_EQ(light->getNbTrafficLightsInLane(), 3);
    EXPECT_EQ(light->getNbTrafficLightInLane(), 1);
    EXPECT_FLOAT_EQ(light->getLength(), 2.0f);
    EXPECT_TRUE(light->getBBox().isUndefined());
}
