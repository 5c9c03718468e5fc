#include "kernel/core/GKSelection.h"
#include "kernel/commands/objects/GKObjectDelMultipleCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKContext.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/geometry/GKGeoObjectGroup.h"
#include "kernel/tests/geometry/LayerTestSupport.h"

#include <QSignalSpy>

namespace {
// A point that never goes to the clipboard.
class UncopyablePoint : public GKDPoint
{
public:
    bool allowClipboardOperations() const override { return false; }
};
} // namespace

class GKSelectionTest : public LayerTest
{
protected:
    GKSelection& selection() { return geo().getSelection(); }
};

TEST_F(GKSelectionTest, GroupMembersAreNeverSelectedAlone)
{
    auto* group = create<GKGeoObjectGroup>("GKGeoObjectGroup");
    GKDPoint* member = newPoint();
    GKDPoint* onMember = newPoint();
    member->addTopObject(onMember);
    group->addObject(member);
    QSignalSpy changed(&selection(), &GKSelection::selectionChanged);

    selection().select(member);
    selection().select(onMember);
    EXPECT_EQ(selection().size(), 0u);
    EXPECT_EQ(changed.count(), 2);
    selection().select(group);
    EXPECT_TRUE(selection().isSelected(group));
    EXPECT_FALSE(selection().isSelected(nullptr));
    EXPECT_EQ(selection().getModel(), model);
}

TEST_F(GKSelectionTest, QueriesMatchTypesExactlyOrWithSubtypes)
{
    GKType* geoType = model->getType("GKGeoObject");
    GKType* pointType = model->getType("GKDPoint");
    EXPECT_FALSE(selection().anySelected(pointType, GKSelection::eTypeAndSubtypes));
    EXPECT_TRUE(selection().canBeDeleted());
    EXPECT_EQ(selection().getAny(pointType, GKSelection::eExactType), nullptr);

    auto* plain = create<GKGeoObjectGroup>("GKGeoObjectGroup");
    GKDPoint* point = newPoint();
    selection().selectMultiple(plain);
    selection().selectMultiple(point);
    GKType* groupType = model->getType("GKGeoObjectGroup");
    EXPECT_TRUE(selection().atLeast(2, geoType, GKSelection::eTypeAndSubtypes));
    EXPECT_FALSE(selection().atLeast(2, groupType, GKSelection::eExactType));
    EXPECT_EQ(selection().size(pointType, GKSelection::eExactType), 1u);
    EXPECT_EQ(selection().size(geoType, GKSelection::eExactType), 0u);
    EXPECT_EQ(selection().getAny(geoType, GKSelection::eTypeAndSubtypes), plain);
    EXPECT_EQ(selection().getSelectionType(false, nullptr), geoType);

    point->setLock(GKObject::eNoDeletion);
    EXPECT_FALSE(selection().canBeDeleted());
    EXPECT_FALSE(selection().canBeCutted());
    EXPECT_TRUE(selection().canBeCopied());
    EXPECT_TRUE(selection().canBeModified());
}

TEST_F(GKSelectionTest, TurningsComeFirstAndNodesAreThenIgnored)
{
    ensure("GKBezierCurve", "GKPolyline", 1000);
    ensure("GKSection", "GKBezierCurve", 1000);
    ensure("GKTurning", "GKBezierCurve", 1000);
    ensure("GKNode", "GKGeoObject", 1000);
    auto typed = [this](const char* typeName) {
        auto* object = new GKDPoint();
        object->setModel(model);
        object->setType(model->getType(typeName));
        object->setId(model->getNewId(), model);
        model->getCatalog().add(object);
        return object;
    };
    GKDPoint* turning = typed("GKTurning");
    GKDPoint* node = typed("GKNode");
    selection().selectMultiple(node);
    selection().selectMultiple(turning);
    bool hasTurnings = false;
    EXPECT_EQ(selection().getSelectionType(true, &hasTurnings), model->getType("GKTurning"));
    EXPECT_TRUE(hasTurnings);
    EXPECT_EQ(selection().getSelectionType(false, &hasTurnings), model->getType("GKGeoObject"));
    EXPECT_FALSE(hasTurnings);

    selection().deselectAll();
    selection().selectMultiple(typed("GKSection"));
    selection().selectMultiple(typed("GKSection"));
    EXPECT_EQ(selection().getSelectionType(true, &hasTurnings), model->getType("GKSection"));
    EXPECT_FALSE(hasTurnings);
}

TEST_F(GKSelectionTest, CutTakesOnlyClipboardObjects)
{
    GKLayer* layer = newLayer();
    auto* kept = new UncopyablePoint();
    kept->setModel(model);
    kept->setType(model->getType("GKDPoint"));
    kept->setId(model->getNewId(), model);
    model->getCatalog().add(kept);
    geo().add(layer, kept);
    selection().select(kept);
    QSignalSpy changed(&selection(), &GKSelection::selectionChanged);

    selection().cut();
    EXPECT_EQ(selection().size(), 0u);
    EXPECT_FALSE(kept->isSelected());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
    EXPECT_EQ(model->getCatalog().find(kept->getId()), kept);

    GKDPoint* gone = newPoint();
    selection().select(gone);
    selection().select(kept);
    selection().remove();
    EXPECT_EQ(model->getCommander().undoName(), GKObjectDelMultipleCmd::tr("Delete Selection"));
    EXPECT_EQ(model->getCatalog().find(gone->getId()), nullptr);
    EXPECT_EQ(model->getCatalog().find(kept->getId()), nullptr);
    model->getCommander().undoCommand();
    EXPECT_EQ(model->getCatalog().find(gone->getId()), gone);
    EXPECT_EQ(model->getCatalog().find(kept->getId()), kept);
}

TEST_F(GKSelectionTest, LayerAdditionsWhileReadingAreReplayed)
{
    GKLayer* layer = newLayer();
    GKDPoint* point = newPoint();
    GKDPoint* notALayer = newPoint();
    GKSignalRouter& router = model->getSignalRouter();
    QVector<QPair<GKLayer*, GKGeoObject*>> added;
    QObject::connect(&router, &GKSignalRouter::objectAddedInLayer,
                     [&added](GKLayer* l, GKGeoObject* o, GKGeoObject*) { added.append(qMakePair(l, o)); });

    router.resetPendingSignals();
    model->setOnRestore(true);
    router.activateObjectAddedInLayer(layer, point, nullptr);
    router.activateObjectAddedInLayer(reinterpret_cast<GKLayer*>(notALayer), point, nullptr);
    model->setOnRestore(false);
    EXPECT_TRUE(added.isEmpty());
    router.executePendingSignals(model);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[0], qMakePair(layer, static_cast<GKGeoObject*>(point)));
    // A first id that is no layer replays with a null layer.
    EXPECT_EQ(added[1].first, nullptr);
    router.resetPendingSignals();
}

TEST(GKContextTest, TimesAndDays)
{
    const QDateTime evening(QDate(2024, 3, 1), QTime(23, 59, 59));
    GKContext context;
    EXPECT_TRUE(context.getNow().isNull());
    EXPECT_FALSE(context.isAggregated());
    context.setNow(evening, 1500);
    EXPECT_EQ(context.getNow(), evening.addMSecs(1500));
    context.setTime(evening, evening.addSecs(1), evening, 0);
    EXPECT_FALSE(context.sameDay());
    context.setTo(evening);
    EXPECT_TRUE(context.sameDay());
    GKContext copy(context);
    EXPECT_EQ(copy.getFrom(), evening);
}
