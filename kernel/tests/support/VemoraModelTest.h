#pragma once
// Test fixture giving each test a fresh model, with the kernel's base types registered.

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

    /// A model as the system makes one, with "GKObject", "GKModel" and "GKFolder" registered
    /// whether or not a plug-in registered them. Not prepared as a new document.
    static GKModel* createModel()
    {
        auto* created = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, false));
        if (!created)
            return nullptr;
        if (!created->getType(QStringLiteral("GKObject")))
            created->registerType(QStringLiteral("GKObject"), QString());
        if (!created->getType(QStringLiteral("GKModel")))
            created->registerType(QStringLiteral("GKModel"), QStringLiteral("GKObject"));
        if (!created->getType(QStringLiteral("GKFolder")))
            created->registerType(QStringLiteral("GKFolder"), QStringLiteral("GKObject"));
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
