// Interests: objects that depend on others are told when those go without a command.
#include "kernel/core/GKDeleteObjectEvent.h"
#include "kernel/core/GKModifyObjectEvent.h"
#include "kernel/core/GKSystem.h"
#include "kernel/tests/support/GKModelTestAccess.h"
#include "kernel/tests/support/VemoraModelTest.h"

namespace {
class Listener : public GKObject
{
public:
    QVector<GKObject*> told;
    void nonCommandObjectRemoved(GKObject* object) override { told.append(object); }
};
}

class GKModelInterestsTest : public VemoraModelTest
{
protected:
    Listener* listener(const char* typeName)
    {
        auto* object = new Listener();
        object->setType(type(typeName));
        owned.emplace_back(object);
        return object;
    }
    std::vector<std::unique_ptr<Listener>> owned;
};

TEST_F(GKModelInterestsTest, RegisterOnceUnregisterOnce)
{
    GKObject target;
    Listener* a = listener("A");
    model->registerInterest(nullptr, a);
    model->registerInterest(&target, a);
    model->registerInterest(&target, a);
    EXPECT_EQ(model->getInterests(&target), QVector<GKObject*>{a});
    model->unregisterInterest(&target, a);
    EXPECT_TRUE(model->getInterests(&target).isEmpty());
    EXPECT_FALSE(GKModelTestAccess::objectInterests(*model).contains(nullptr));
}

TEST_F(GKModelInterestsTest, UnregisterByTypeKeepsTheOthersInOrder)
{
    GKObject target;
    type("Base");
    Listener* base = listener("Base");
    Listener* other = listener("Other");
    Listener* derived = listener("Derived");
    model->registerType("Derived", "Base");
    Listener* last = listener("Last");
    for (Listener* l : {base, other, derived, last})
        model->registerInterest(&target, l);
    model->unregisterInterests(&target, model->getType("Base"));
    EXPECT_EQ(model->getInterests(&target), (QVector<GKObject*>{other, last}));
}

TEST_F(GKModelInterestsTest, TypeInterestsAndRemovalOutsideACommand)
{
    GKObject target;
    target.setType(type("Target"));
    Listener* byObject = listener("A");
    Listener* byType = listener("B");
    model->registerInterest(&target, byObject);
    model->registerInterestInType(target.getType(), byType);
    model->registerInterestInType(target.getType(), byType);
    EXPECT_EQ(model->getInterests(&target), (QVector<GKObject*>{byObject, byType}));

    model->nonCommandObjectRemoved(&target);
    EXPECT_EQ(byObject->told, QVector<GKObject*>{&target});
    EXPECT_TRUE(byType->told.isEmpty()) << "only the object's own interests are told";
    EXPECT_FALSE(GKModelTestAccess::objectInterests(*model).contains(&target));
    model->unregisterInterestInType(target.getType(), byType);
    EXPECT_TRUE(model->getInterests(&target).isEmpty());
}

TEST(GKPostedEventsTest, EventsCarryTheirMembersAndCopy)
{
    GKObject object;
    GKDeleteObjectEvent remove(&object);
    EXPECT_EQ(int(remove.type()), 1201);
    GKDeleteObjectEvent removeCopy(remove);
    EXPECT_EQ(removeCopy.getObject(), &object);

    GKModifyObjectEvent modify(&object, nullptr, "12");
    EXPECT_EQ(int(modify.type()), 1202);
    GKModifyObjectEvent modifyCopy(nullptr, nullptr, QString());
    modifyCopy = modify;
    EXPECT_EQ(modifyCopy.getObject(), &object);
    EXPECT_EQ(modifyCopy.getValue(), "12");
    EXPECT_EQ(int(modifyCopy.type()), 1202);
}
