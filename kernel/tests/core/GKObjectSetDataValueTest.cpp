// Setting attributes from text: conversion per value type and one undo step for every object.
#include "kernel/core/GKObjectSetDataValue.h"

#include "kernel/commands/objects/GKColumnModificationCommand.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"

namespace {
GKCommand* modificationFactory(GKModel*, GKType*) { return new GKColumnModificationCommand(); }
GKObject* plainFactory(GKModel*, GKType*) { return new GKObject(); }
}

class GKObjectSetDataValueTest : public VemoraModelTest
{
protected:
    GKColumn* column(GKColumn::Type valueType)
    {
        GKType* owner = type("Thing");
        GKColumn* created = owner->addColumn(QString("Thing::att%1").arg(int(valueType)), "Att", valueType,
                                             GKColumn::eExternal);
        created->setModificationCommandFactory(modificationFactory);
        return created;
    }
};

TEST_F(GKObjectSetDataValueTest, TextsBecomeValuesOfTheColumnsType)
{
    struct Case
    {
        GKColumn::Type type;
        const char* text;
        QVariant expected;
    };
    const Case cases[] = {
        {GKColumn::Bool, "YES", true},       {GKColumn::Bool, "True", true},   {GKColumn::Bool, "2", true},
        {GKColumn::Bool, "no", false},       {GKColumn::Bool, "0", false},     {GKColumn::Bool, "abc", false},
        {GKColumn::Enum, "3", 3},            {GKColumn::Enum, "2.5", 2.5},     {GKColumn::Enum, "high", "high"},
        {GKColumn::Double, "1.25", 1.25},    {GKColumn::Double, "x", QVariant()},
        {GKColumn::Int, "42", 42},           {GKColumn::Int, "x", 0},          {GKColumn::Object, "17", 17u},
        {GKColumn::String, "text", "text"},
    };
    for (const Case& c : cases) {
        const QVariant value = GKColumnValueFromText(column(c.type), c.text);
        EXPECT_EQ(value, c.expected) << int(c.type) << " " << c.text;
        EXPECT_EQ(value.type(), c.expected.type()) << int(c.type) << " " << c.text;
    }
}

TEST_F(GKObjectSetDataValueTest, OneUndoStepForAllObjects)
{
    GKColumn* att = column(GKColumn::Int);
    model->getType("Thing")->setFactory(plainFactory);
    GKObject* a = GKSystem::newObject("Thing", model, -1, true);
    GKObject* b = GKSystem::newObject("Thing", model, -1, true);
    a->setDataValue(att, 5);
    QList<GKObject*> objects{a, b};

    ASSERT_TRUE(GKObjectsSetDataValue(objects, att, "9"));
    EXPECT_EQ(a->getDataValueInt(att), 9);
    EXPECT_EQ(b->getDataValueInt(att), 9);
    model->getCommander().undoCommand();
    EXPECT_EQ(a->getDataValueInt(att), 5);
    EXPECT_EQ(b->getDataValueInt(att), 0) << "an object without a value loses the new one";
    EXPECT_TRUE(GKObjectSetDataValue(b, att, "3"));
    EXPECT_EQ(b->getDataValueInt(att), 3);
}

TEST_F(GKObjectSetDataValueTest, BadArgumentsChangeNothing)
{
    GKColumn* att = column(GKColumn::Int);
    GKObject object;
    QList<GKObject*> none;
    EXPECT_FALSE(GKObjectsSetDataValue(none, att, "1"));
    QList<GKObject*> one{&object};
    EXPECT_FALSE(GKObjectsSetDataValue(one, nullptr, "1"));
    GKColumn loose;
    EXPECT_FALSE(GKObjectsSetDataValue(one, &loose, "1")) << "a column without type";
    att->setModificationCommandFactory(nullptr);
    GKColumn::setDefaultModificationCommandFactory(nullptr);
    EXPECT_FALSE(GKObjectsSetDataValue(one, att, "1"));
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
}
