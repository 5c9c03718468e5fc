#pragma once
// Fixture for stream tests: fresh models with object types whose factories make plain objects.

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QVector>

#include <memory>

class StorageModelTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        ASSERT_NE(model, nullptr);
        addStreamTypes(model);
        factoryCalls().clear();
    }

    /// The types of every test model, so that a written type id can name the same type in a reader.
    static void addStreamTypes(GKModel* target)
    {
        for (const char* name : { "GKStreamItem", "GKStreamOther" })
            target->registerType(QString(name), QStringLiteral("GKObject"))->setFactory(&makeObject);
    }

    /// A second fresh model with the stream types; dropped with the fixture.
    GKModel* newModel()
    {
        others.emplace_back(createModel());
        GKModel* created = others.back().get();
        if (created)
            addStreamTypes(created);
        return created;
    }

    static GKObject* newItem(GKModel* target, const char* typeName, int id, const QString& name = QString())
    {
        GKObject* object = GKSystem::newObject(QString(typeName), target, id, true);
        if (object && !name.isEmpty())
            object->setName(name);
        return object;
    }

    static int errorCount(const GKLog& log)
    {
        int count = 0;
        for (const GKLogEntry* entry : log.getEntries())
            count += entry->getType() == GKLogEntry::eError ? 1 : 0;
        return count;
    }

    static bool hasError(const GKLog& log, const QString& text)
    {
        for (const GKLogEntry* entry : log.getEntries()) {
            if (entry->getType() == GKLogEntry::eError && entry->getText() == text)
                return true;
        }
        return false;
    }

    /// The types the factory was asked for, in order.
    static QVector<GKType*>& factoryCalls()
    {
        static QVector<GKType*> calls;
        return calls;
    }

    static GKObject* makeObject(GKModel*, GKType* type)
    {
        factoryCalls().append(type);
        return new GKObject();
    }

    std::vector<std::unique_ptr<GKModel>> others;
};
