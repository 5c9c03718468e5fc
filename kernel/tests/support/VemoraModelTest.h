#pragma once
// Test fixture giving each test a fresh model, with the kernel plug-in's types registered.

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"

#include <gtest/gtest.h>

class VemoraModelTest : public ::testing::Test
{
protected:
    void SetUp() override { model = createModel(); }

    void TearDown() override
    {
        delete model;
        model = nullptr;
    }

    /// A model as the system makes one: the kernel plug-in has registered its types in it.
    /// Not prepared as a new document.
    static GKModel* createModel()
    {
        auto* created = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, false));
        if (!created)
            return nullptr;
        if (!created->getType())
            created->setType(created->getType(QStringLiteral("GKModel")));
        return created;
    }

    /// A type registered under a super type ("GKObject" when none is given).
    GKType* type(const QString& name, const QString& superType = QStringLiteral("GKObject"))
    {
        return model->registerType(name, superType);
    }

    GKModel* model = nullptr;
};
