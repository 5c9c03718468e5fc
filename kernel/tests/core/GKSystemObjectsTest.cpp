#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"

// Exports of the test program, found by name like those of any library. Only the types that
// are declared may reach them.
#define VEMORA_TEST_EXPORT extern "C" __attribute__((visibility("default")))

VEMORA_TEST_EXPORT GKObject* GKTestWidgetFactory(GKModel*, GKType*)
{
    return new GKObject();
}

VEMORA_TEST_EXPORT void GKTestWidgetInitType(GKModel*, GKType* type)
{
    type->addColumn("GKTestWidget::sizeAtt", "Size", GKColumn::Int, GKColumn::eExternal);
}

VEMORA_TEST_EXPORT GKObject* GKTestGadgetFactory(GKModel*, GKType*)
{
    return new GKObject();
}

VEMORA_TEST_EXPORT void GKTestGadgetInitType(GKModel*, GKType* type)
{
    type->addColumn("GKTestGadget::sizeAtt", "Size", GKColumn::Int, GKColumn::eExternal);
}

namespace {
GKObject* plainFactory(GKModel*, GKType*)
{
    return new GKObject();
}

GKObject* nullFactory(GKModel*, GKType*)
{
    return nullptr;
}

struct Seen
{
    unsigned int id = 0;
    bool inCatalog = true;
};
Seen seen;

void recordNewObject(GKObject* object)
{
    seen.id = object->getId();
    seen.inCatalog = object->getModel()->getCatalog().find(object->getId()) == object;
}

int errorCount(GKModel*)
{
    int count = 0;
    for (const GKLogEntry* entry : GKSystem::getSystem().getLog().getEntries()) {
        if (entry->getType() == GKLogEntry::eError)
            ++count;
    }
    return count;
}
}

class GKSystemObjectsTest : public VemoraModelTest
{
protected:
    GKType* plainType(const QString& name)
    {
        GKType* t = type(name);
        t->setFactory(plainFactory);
        return t;
    }
};

TEST_F(GKSystemObjectsTest, IdsByArgument)
{
    GKType* t = plainType("Plain");
    GKObject* first = GKSystem::newObject(t, model, -1, true);
    GKObject* second = GKSystem::newObject(t, model, -1, true);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->getId(), first->getId() + 1);

    const unsigned int last = model->getLastAssignedId();
    GKObject* given = GKSystem::newObject(t, model, 5, true);
    EXPECT_EQ(given->getId(), 5u);
    EXPECT_EQ(model->getLastAssignedId(), last);

    GKObject* temporary = GKSystem::newObject(t, model, -2, true);
    EXPECT_GT(temporary->getId(), 10000000u);

    GKObject* untouched = GKSystem::newObject(t, model, -7, true);
    EXPECT_EQ(untouched->getId(), 0u);
    delete untouched; // id 0 was registered over nothing else
}

TEST_F(GKSystemObjectsTest, CatalogRegistrationIsOptional)
{
    GKType* t = plainType("Plain");
    GKObject* loose = GKSystem::newObject(t, model, -1, false);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(model->getCatalog().find(loose->getId()), nullptr);
    EXPECT_EQ(loose->getModel(), model);
    EXPECT_EQ(loose->getType(), t);
    delete loose;

    GKType* notStored = plainType("NotStored");
    notStored->setStoreObjectsOnModel(false);
    GKObject* object = GKSystem::newObject(notStored, model, -1, true);
    EXPECT_EQ(model->getCatalog().find(object->getId()), nullptr);
    delete object;
}

TEST_F(GKSystemObjectsTest, TypeInitialisersSeeTheIdButNotTheCatalogEntry)
{
    GKType* t = plainType("Plain");
    t->registerInitObjectFunction(recordNewObject);
    seen = Seen();
    GKObject* object = GKSystem::newObject(t, model, -1, true);
    EXPECT_EQ(seen.id, object->getId());
    EXPECT_FALSE(seen.inCatalog);

    // Only new objects are initialised by their type.
    seen = Seen();
    GKSystem::newObject(t, model, 77, true);
    EXPECT_EQ(seen.id, 0u);
}

TEST_F(GKSystemObjectsTest, ModelsAndUnknownNames)
{
    GKObject* created = GKSystem::newObject("GKModel", nullptr, -1, false);
    auto* other = dynamic_cast<GKModel*>(created);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getModel(), other);
    EXPECT_EQ(other->getId(), 0u);
    EXPECT_EQ(other->getType(), other->getType("GKModel"));
    delete other;

    EXPECT_EQ(GKSystem::newObject("GKSection", nullptr, -1, true), nullptr);
    EXPECT_EQ(GKSystem::newObject("NoSuchType", model, -1, true), nullptr);

    GKType* t = type("Empty");
    t->setFactory(nullFactory);
    EXPECT_EQ(GKSystem::newObject(t, model, -1, true), nullptr);
}

TEST_F(GKSystemObjectsTest, OnlyDeclaredTypesReachExportedInitialisersAndFactories)
{
    // GKTestGadget is never declared: its exports exist but stay out of reach.
    GKType* gadget = model->getTypeCreation("GKTestGadget");
    EXPECT_TRUE(gadget->getColumns(GKType::eOnlyThisType, false).isEmpty());
    const int errorsBefore = errorCount(model);
    EXPECT_EQ(GKSystem::newObject(gadget, model, -1, true), nullptr);
    EXPECT_EQ(GKSystem::newObject(gadget, model, -1, true), nullptr);
    EXPECT_EQ(errorCount(model), errorsBefore + 2);
    EXPECT_TRUE(GKSystem::getSystem().getLog().getEntries().last()->getText().startsWith(
        "No factory for type GKTestGadget (GKTestGadget)"));

    // GKTestWidget is missing until it is declared; its stored null factory is looked up again.
    GKType* early = model->getTypeCreation("GKTestWidgetEarly");
    early->setName("GKTestWidget");
    EXPECT_EQ(GKSystem::newObject(early, model, -1, true), nullptr);
    GKSystem::declareType("GKTestWidget");
    GKObject* widget = GKSystem::newObject(early, model, -1, true);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getType(), early);

    GKModel* fresh = createModel();
    GKType* declared = fresh->getTypeCreation("GKTestWidget");
    EXPECT_NE(declared->getColumn("GKTestWidget::sizeAtt", GKType::eOnlyThisType), nullptr);

    // An artificial type is made by its real type's factory.
    GKType* view = fresh->registerType("GKTestWidgetView", "GKTestWidget");
    view->setArtificial(true);
    GKObject* viewed = GKSystem::newObject(view, fresh, -1, true);
    ASSERT_NE(viewed, nullptr);
    EXPECT_EQ(viewed->getType(), view);
    delete fresh;
}
