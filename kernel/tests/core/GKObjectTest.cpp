#include "kernel/core/GKObject.h"
#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/tests/core/ThingModelTest.h"


namespace {
GKObject* plainFactory(GKModel*, GKType*)
{
    return new GKObject();
}

int answer(const GKObject* object)
{
    return int(object->getId()) * 10;
}

QString answerText(const GKObject* object)
{
    return QString("object %1").arg(object->getId());
}

double seriesValue(const GKObject*, unsigned int index)
{
    return index + 0.5;
}
}

class GKObjectTest : public ThingModelTest
{
protected:
    void SetUp() override
    {
        ThingModelTest::SetUp();
        addThing(plainFactory);
    }

    GKObject* newThing() { return model->newObject(thing); }
};

TEST_F(GKObjectTest, TheBaseTypeDeclaresItsColumns)
{
    ASSERT_NE(GKObject::idAtt, nullptr);
    EXPECT_EQ(model->getColumn("GKObject::idAtt"), GKObject::idAtt);
    EXPECT_EQ(GKObject::nameAtt->getStoreType(), GKColumn::eInternal);
    EXPECT_FALSE(GKObject::idAtt->isEditable());
    EXPECT_FALSE(GKObject::typeNameAtt->isEditable());
    EXPECT_TRUE(GKObject::descriptionAtt->isEditable());
    EXPECT_EQ(thing->getColumn("GKObject::externalIdAtt", GKType::eSearchInSuperTypes), GKObject::externalIdAtt);
}

TEST_F(GKObjectTest, StatusFollowsEdits)
{
    GKObject* object = newThing();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getStatus(), GKObject::eNew);
    object->setDataValue(text, QString("a"));
    EXPECT_EQ(object->getStatus(), GKObject::eNew);

    object->setStatus(GKObject::eSaved);
    object->setDataValue(text, QString("b"));
    EXPECT_EQ(object->getStatus(), GKObject::eModified);

    object->setStatus(GKObject::eSaved);
    object->setDataValue(GKObject::idAtt, 55);
    object->setDataValue(GKObject::typeNameAtt, QString("X"));
    EXPECT_EQ(object->getStatus(), GKObject::eSaved);
    EXPECT_NE(object->getId(), 55u);
}

TEST_F(GKObjectTest, ModificationsAreAnnouncedUnlessTheModelIsBeingRead)
{
    GKObject* object = newThing();
    object->setStatus(GKObject::eSaved);
    model->setStatus(GKObject::eSaved);
    QVector<GKObject*> modified;
    QObject::connect(&model->getSignalRouter(), &GKSignalRouter::objectModified,
                     [&modified](GKObject* o) { modified.append(o); });

    model->setOnRestore(true);
    object->setStatus(GKObject::eModified);
    EXPECT_EQ(model->getStatus(), GKObject::eSaved);
    EXPECT_EQ(modified.count(), 0);

    model->setOnRestore(false);
    object->setStatus(GKObject::eSaved);
    object->setStatus(GKObject::eModified);
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
    EXPECT_EQ(modified, QVector<GKObject*>{object});
}

TEST_F(GKObjectTest, RevisionEditsAreLogged)
{
    GKObject* object = newThing();
    EXPECT_TRUE(object->isInARevision() == false);
    model->setConfiguration("rev1", "base.vrx");
    GKObject* inRevision = newThing();
    EXPECT_TRUE(inRevision->isInARevision());

    const int before = model->getLog().getEntries().size();
    object->setName("Edited");
    object->setStatus(GKObject::eModified);
    ASSERT_EQ(model->getLog().getEntries().size(), before + 1);
    EXPECT_TRUE(model->getLog().getEntries().last()->getText().contains("is now in this revision."));

    inRevision->setStatus(GKObject::eModified);
    EXPECT_EQ(model->getLog().getEntries().size(), before + 1);
}

TEST_F(GKObjectTest, ExtendedIdAndToolTip)
{
    GKObject* object = newThing();
    const QString id = QString::number(object->getId());
    const GKObject::GKObjectIdentifier saved = GKObject::identifierForm;

    struct Case
    {
        int form;
        const char* name;
        const char* external;
        QString expected;
    };
    const Case cases[] = {
        {7, "N", "", id + ": N"},
        {7, "N", "E", id + ": N (E)"},
        {7, "", "E", id + " (E)"},
        {7, "", "", id},
        {6, "N", "E", "N (E)"},
        {2, "", "E", id},
        {4, "N", "E", "E"},
        {2, "N", "E", "N"},
    };
    for (const Case& c : cases) {
        GKObject::identifierForm = GKObject::GKObjectIdentifier(c.form);
        object->setName(c.name);
        object->setExternalId(c.external);
        EXPECT_EQ(object->getExtendedId(), c.expected) << c.form << c.name << c.external;
    }
    GKObject::identifierForm = saved;

    thing->setExternalName("Thing");
    object->setName("N");
    object->setExternalId("");
    EXPECT_EQ(object->getToolTipString(), QString("Thing: %1, Name: N").arg(id));
    object->setName("");
    object->setExternalId("E9");
    EXPECT_EQ(object->getToolTipString(), QString("Thing: %1\nExternal Id: E9").arg(id));
}

TEST_F(GKObjectTest, InternalColumnsAnswerFromMembers)
{
    GKObject* object = newThing();
    object->setDataValue(GKObject::nameAtt, QString("Main street"));
    object->setDataValue(GKObject::externalIdAtt, QString("ext-1"));
    object->setDataValue(GKObject::descriptionAtt, QString("two lanes"));
    thing->setExternalName("Thing");
    EXPECT_EQ(object->getName(), "Main street");
    EXPECT_EQ(object->getDataValueString(GKObject::externalIdAtt), "ext-1");
    EXPECT_EQ(object->getDataValueString(GKObject::descriptionAtt), "two lanes");
    EXPECT_EQ(object->getDataValueString(GKObject::typeNameAtt), "Thing");
    EXPECT_EQ(object->getDataValueInt(GKObject::idAtt), int(object->getId()));
    EXPECT_DOUBLE_EQ(object->getDataValueDouble(GKObject::nameAtt), 0.0);

    bool owned = false;
    QVariant* value = object->getDataValue(GKObject::nameAtt, &owned);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(owned);
    EXPECT_EQ(value->toString(), "Main street");
    delete value;
}

TEST_F(GKObjectTest, RowValuesAndOwnership)
{
    GKObject* object = newThing();
    bool owned = true;
    EXPECT_EQ(object->getDataValue(flag, &owned), nullptr);
    EXPECT_FALSE(owned);

    object->setDataValue(flag, true);
    object->setDataValue(text, QString("hello"));
    QVariant* boolValue = object->getDataValue(flag, &owned);
    ASSERT_NE(boolValue, nullptr);
    EXPECT_TRUE(owned);
    EXPECT_TRUE(boolValue->toBool());
    delete boolValue;

    QVariant* textValue = object->getDataValue(text, &owned);
    ASSERT_NE(textValue, nullptr);
    EXPECT_FALSE(owned);
    EXPECT_EQ(textValue->toString(), "hello");

    object->setDataValueDouble(real, 2.25);
    EXPECT_DOUBLE_EQ(object->getDataValueDouble(real), 2.25);
    EXPECT_EQ(object->getDataValue(nullptr, &owned), nullptr);
    EXPECT_EQ(object->getDataValueInt(nullptr), 0);
}

TEST_F(GKObjectTest, ObjectColumnsHoldIds)
{
    GKObject* a = newThing();
    GKObject* b = newThing();
    a->setDataValueObject(other, b);
    EXPECT_EQ(a->getDataValueInt(other), int(b->getId()));
    EXPECT_EQ(a->getDataValueObject(other), b);
    a->setDataValueObject(other, nullptr);
    EXPECT_EQ(a->getDataValueObject(other), nullptr);
    EXPECT_EQ(a->getDataValueObject(nullptr), nullptr);
}

TEST_F(GKObjectTest, ComputedColumnsAreNotSet)
{
    GKColumn* computed = thing->addColumn("Thing::computedAtt", "C", GKColumn::Int, GKColumn::eCFunction);
    GKColumn* computedText = thing->addColumn("Thing::computedTextAtt", "CT", GKColumn::String, GKColumn::eCFunction);
    GKColumn* computedSeries =
        thing->addColumn("Thing::computedSeriesAtt", "CS", GKColumn::TimeSerie, GKColumn::eCFunction);
    GKColumn* python = thing->addColumn("Thing::pythonAtt", "P", GKColumn::Int, GKColumn::ePythonFunction);
    computed->setCFunction(answer);
    computedText->setCFunction(reinterpret_cast<GKColumn::CFunction>(answerText));
    computedSeries->setCFunction(reinterpret_cast<GKColumn::CFunction>(seriesValue));

    GKObject* object = newThing();
    object->setStatus(GKObject::eSaved);
    object->setDataValue(computed, 3);
    object->setDataValue(python, 3);
    EXPECT_EQ(object->getStatus(), GKObject::eSaved);
    EXPECT_EQ(object->getDataValueInt(computed), int(object->getId()) * 10);
    EXPECT_EQ(object->getDataValueString(computedText), QString("object %1").arg(object->getId()));
    // Without an interpreter the Python column gives its default.
    EXPECT_EQ(object->getDataValueInt(python), 0);

    // The computed series value does not depend on whether the object has a row.
    EXPECT_DOUBLE_EQ(object->getDataValueInTS(computedSeries, 2, nullptr), 2.5);
    object->setDataValue(text, QString("now with a row"));
    EXPECT_DOUBLE_EQ(object->getDataValueInTS(computedSeries, 2, nullptr), 2.5);
}

TEST_F(GKObjectTest, TimeSeriesThroughTheObject)
{
    GKObject* object = newThing();
    object->setStatus(GKObject::eSaved);
    object->setDataValueInTS(series, -1, 4.0, 0.4, nullptr, 0);
    object->setDataValueInTS(series, -1, 5.0, 0.5, nullptr, 0);
    EXPECT_EQ(object->getStatus(), GKObject::eSaved);
    double deviation = 0.0;
    EXPECT_DOUBLE_EQ(object->getDataValueInTS(series, 1, &deviation), 5.0);
    EXPECT_DOUBLE_EQ(deviation, 0.5);
    ASSERT_NE(object->getDataValueTS(series), nullptr);
    EXPECT_EQ(object->getDataValueTS(series)->size(), 2);
    object->setAggregatedValueInTS(series, 7.0, 0.0, nullptr);
    EXPECT_DOUBLE_EQ(object->getDataValueTS(series)->getAggregatedValue(), 7.0);
    object->clearDataValueTS(series, nullptr);
    EXPECT_EQ(object->getDataValueTS(series)->size(), 0);
    object->setDataValueInTS(GKObject::nameAtt, -1, 1.0, 0.0, nullptr, 0);
    EXPECT_EQ(object->getDataValueTS(GKObject::nameAtt), nullptr);
}

TEST_F(GKObjectTest, RemoveAndResetColumns)
{
    GKObject* object = newThing();
    object->setDataValueDouble(real, 3.5);
    const unsigned int tick = object->getTick();
    object->resetColumn(real);
    EXPECT_DOUBLE_EQ(object->getDataValueDouble(real), 0.0);
    EXPECT_EQ(object->getTick(), tick + 1);

    object->setDataValue(text, QString("x"));
    object->removeDataValue(text);
    bool owned = false;
    EXPECT_EQ(object->getDataValue(text, &owned), nullptr);
    object->removeColumn(GKObject::nameAtt);
    object->increaseTick();
    EXPECT_EQ(object->getTick(), tick + 2);
}

TEST_F(GKObjectTest, LocksAndTypes)
{
    GKObject* object = newThing();
    const struct
    {
        GKObject::GKLockType lock;
        bool modify;
        bool remove;
    } cases[] = {{GKObject::eNoLock, true, true},
                 {GKObject::eNoModification, false, true},
                 {GKObject::eNoDeletion, true, false},
                 {GKObject::eNoModificationNoDeletion, false, false}};
    for (const auto& c : cases) {
        object->setLock(c.lock);
        EXPECT_EQ(object->canBeModified(), c.modify) << c.lock;
        EXPECT_EQ(object->canBeDeleted(), c.remove) << c.lock;
    }
    EXPECT_TRUE(object->isA("GKObject"));
    EXPECT_TRUE(object->isA(thing));
    EXPECT_FALSE(object->isA("GKFolder"));
    EXPECT_FALSE(object->isA(static_cast<GKType*>(nullptr)));
    EXPECT_FALSE(GKObject().isA(thing));
}

TEST_F(GKObjectTest, ExternalIdIsIndexedInTheCatalog)
{
    GKObject* object = newThing();
    object->setExternalId("A-1");
    EXPECT_EQ(model->getCatalog().findObjectByExternalId("A-1", thing), object);
    object->setExternalId("A-2");
    EXPECT_EQ(model->getCatalog().findObjectByExternalId("A-1", thing), nullptr);
    EXPECT_EQ(model->getCatalog().findObjectByExternalId("A-2", nullptr), object);
    delete object;
    EXPECT_EQ(model->getCatalog().findObjectByExternalId("A-2", nullptr), nullptr);

    // An object kept out of the catalog leaves nothing behind in the index either.
    GKObject* loose = GKSystem::newObject(thing, model, -1, false);
    loose->setExternalId("L-1");
    delete loose;
    EXPECT_EQ(model->getCatalog().findObjectByExternalId("L-1", nullptr), nullptr);
}

TEST_F(GKObjectTest, DeletionCommands)
{
    GKObject* object = newThing();
    GKObjectDelCmd* deletion = object->getDelCmd();
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(deletion->getObject(), object);
    delete deletion;

    GKObject* holder = newThing();
    GKObjectConnectionDelCmd* connection = holder->getDelConnectionCmd(object);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->getOwner(), holder);
    EXPECT_EQ(connection->getRemoved(), object);
    delete connection;

    EXPECT_TRUE(object->getDiagnosis().isEmpty());
    EXPECT_EQ(object->getDiagnosis().getTarget(), object);
}

TEST_F(GKObjectTest, RootFoldersAndParents)
{
    GKObject* object = newThing();
    EXPECT_EQ(object->findFolder("any"), nullptr);
    GKFolder* root = object->getCreateRootFolder();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getRoot(), object);
    EXPECT_EQ(object->getCreateRootFolder(), root);

    GKFolder* sub = root->createFolder("Sub", "Thing::sub", false);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(object->findFolder("Thing::sub"), sub);

    GKObject* member = newThing();
    sub->append(member);
    root->append(member);
    const QVector<GKFolder*> parents = member->getParentFolders();
    EXPECT_EQ(parents.size(), 2);
    EXPECT_TRUE(parents.contains(sub));
    EXPECT_TRUE(parents.contains(root));

    // Replacing the root folder deletes the old one.
    const unsigned int rootId = root->getId();
    object->setRootFolder(nullptr);
    EXPECT_EQ(object->getRootFolder(), nullptr);
    EXPECT_EQ(model->getCatalog().find(rootId), nullptr);
}

TEST_F(GKObjectTest, CloneCopiesValuesButNotIdentity)
{
    GKObject* original = newThing();
    original->setName("Original");
    original->setDescription("desc");
    original->setExternalId("ext");
    original->setLock(GKObject::eNoDeletion);
    original->setDataValue(text, QString("copied"));
    original->setDataValueDouble(real, 1.5);
    original->setDataValueInTS(series, -1, 8.0, -1.0, nullptr, 0);
    GKFolder* root = original->getCreateRootFolder();
    GKObject* content = newThing();
    root->append(content);

    GKObject* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getId(), original->getId());
    EXPECT_EQ(model->getCatalog().find(copy->getId()), copy);
    EXPECT_EQ(copy->getName(), "Original");
    EXPECT_EQ(copy->getDescription(), "desc");
    EXPECT_TRUE(copy->getExternalId().isEmpty());
    EXPECT_EQ(copy->getLock(), GKObject::eNoLock);
    EXPECT_EQ(copy->getDataValueString(text), "copied");
    EXPECT_DOUBLE_EQ(copy->getDataValueDouble(real), 1.5);
    ASSERT_NE(copy->getDataValueTS(series), nullptr);
    EXPECT_DOUBLE_EQ(copy->getDataValueInTS(series, 0, nullptr), 8.0);
    ASSERT_NE(copy->getRootFolder(), nullptr);
    EXPECT_NE(copy->getRootFolder(), root);
    EXPECT_EQ(copy->getRootFolder()->getContents(), QList<GKObject*>{content});
}

TEST_F(GKObjectTest, DestructionLeavesTheCatalog)
{
    GKObject* object = newThing();
    const unsigned int id = object->getId();
    EXPECT_EQ(model->getCatalog().find(id), object);
    delete object;
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    EXPECT_TRUE(model->getCatalog().getDeathObjects().contains(int(id)));
}
