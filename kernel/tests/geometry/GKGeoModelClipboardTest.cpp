#include "kernel/commands/objects/GKPasteCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKObjectConnection.h"
#include "kernel/geometry/GKGeoObjectGroup.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/tests/geometry/LayerTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {
const QString geoModelFormat = QStringLiteral("application/vemora-rx geomodel");

int destroyed = 0;

// A point that a paste finds invalid, so that the paste deletes it again.
class RefusedPoint : public GKDPoint
{
public:
    ~RefusedPoint() override { ++destroyed; }
    bool checkForValidity(GKDataStream&) override { return false; }
};

class CountedConnection : public GKObjectConnection
{
public:
    ~CountedConnection() override { ++destroyed; }
};

template <typename T> GKObject* make(GKModel*, GKType*)
{
    return new T();
}

QByteArray clipboardBytes()
{
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data ? data->data(geoModelFormat) : QByteArray();
}

void setClipboard(const QString& format, const QByteArray& bytes)
{
    auto* data = new QMimeData();
    data->setData(format, bytes);
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

int errorsIn(GKLog& log)
{
    int count = 0;
    for (const GKLogEntry* entry : log.getEntries())
        count += entry->getType() == GKLogEntry::eError ? 1 : 0;
    return count;
}
} // namespace

class GKGeoModelClipboardTest : public LayerTest
{
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        destroyed = 0;
        model->registerType("RefusedPoint", "GKDPoint")->setFactory(make<RefusedPoint>);
        GKType* connections = model->registerType("CountedConnection", "GKObjectConnection");
        connections->setFactory(make<CountedConnection>);
        connections->setStoreObjectsOnModel(false);
        GKObject::clearColumnsCache();
        setClipboard(QStringLiteral("text/plain"), "before");
    }

    GKDPoint* placedPoint(GKLayer* layer, const GKPoint& at, const QString& typeName = "GKDPoint")
    {
        auto* point = create<GKDPoint>(typeName);
        point->setPosition(at);
        geo().add(layer, point);
        return point;
    }

    GKSection* placedSection(GKLayer* layer, const GKPoint& from, const GKPoint& to)
    {
        auto* section = create<GKSection>("GKSection");
        GKPoints points;
        points.append(from);
        points.append(to);
        section->setFromPoints(points, GKBezierCurve::eSegment);
        // A section without lanes is not valid.
        section->getLanes().resize(1);
        geo().add(layer, section);
        return section;
    }

    void selectOnly(const QVector<GKGeoObject*>& objects)
    {
        geo().getSelection().deselectAll();
        for (GKGeoObject* object : objects)
            geo().getSelection().select(object);
    }

    /// Objects of the type (and its sub types) in the model.
    QVector<GKObject*> all(const QString& typeName) const
    {
        QVector<GKObject*> result;
        for (const GKCatalog::ObjectMap* map :
            model->getCatalog().getUsedSubTypesFromType(model->getType(typeName)))
            for (GKObject* object : *map)
                result.append(object);
        return result;
    }
};

TEST_F(GKGeoModelClipboardTest, PasteCentresCopiesOnThePointKeepingHeightAndSelectsThem)
{
    GKLayer* layer = newLayer();
    GKDPoint* a = placedPoint(layer, GKPoint(0, 0, 5));
    GKDPoint* b = placedPoint(layer, GKPoint(10, 4, 7));
    a->setName("a");
    selectOnly({ a, b });

    geo().copyToClipboard();
    ASSERT_FALSE(clipboardBytes().isEmpty());
    const unsigned int before = all("GKDPoint").size();

    geo().pasteFromClipboard(GKPoint(100, 200, 50));
    const QVector<GKObject*> points = all("GKDPoint");
    ASSERT_EQ(points.size(), int(before) + 2);
    const QList<GKObject*>& selected = geo().getSelection().getObjects();
    ASSERT_EQ(selected.size(), 2);
    auto* pastedA = dynamic_cast<GKDPoint*>(selected.at(0));
    auto* pastedB = dynamic_cast<GKDPoint*>(selected.at(1));
    ASSERT_NE(pastedA, nullptr);
    ASSERT_NE(pastedB, nullptr);
    EXPECT_NE(pastedA, a);
    EXPECT_NE(pastedA->getId(), a->getId());
    EXPECT_EQ(pastedA->getName(), QStringLiteral("a"));
    // Centred in x and y; heights as copied.
    EXPECT_DOUBLE_EQ(pastedA->getPosition().x, 95.0);
    EXPECT_DOUBLE_EQ(pastedA->getPosition().y, 198.0);
    EXPECT_DOUBLE_EQ(pastedA->getPosition().z, 5.0);
    EXPECT_DOUBLE_EQ(pastedB->getPosition().x, 105.0);
    EXPECT_DOUBLE_EQ(pastedB->getPosition().y, 202.0);
    EXPECT_DOUBLE_EQ(pastedB->getPosition().z, 7.0);
    EXPECT_TRUE(layer->contains(pastedA));
    EXPECT_EQ(pastedA->getLayer(), layer);
    // The originals stay where they were.
    EXPECT_DOUBLE_EQ(a->getPosition().x, 0.0);
    EXPECT_TRUE(geo().getWorld().contains2D(GKPoint(105, 202, 0)));

    // One undoable paste.
    EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("Paste"));
    const unsigned int idA = pastedA->getId();
    model->getCommander().undoCommand();
    EXPECT_EQ(model->getCatalog().find(idA), nullptr);
    EXPECT_FALSE(layer->contains(pastedA));
    EXPECT_EQ(all("GKDPoint").size(), int(before));
    model->getCommander().doCommand();
    EXPECT_EQ(model->getCatalog().find(idA), pastedA);
}

TEST_F(GKGeoModelClipboardTest, PasteIntoAnotherModelUsesItsActiveLayer)
{
    GKLayer* layer = newLayer();
    GKDPoint* a = placedPoint(layer, GKPoint(1, 2, 3));
    selectOnly({ a });
    geo().copyToClipboard();

    GKModel* other = createModel();
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->getGeoModel().getLayers().isEmpty());
    other->getGeoModel().pasteFromClipboard(GKPoint(-10, -10, 0));
    GKLayer* created = other->getGeoModel().getActiveLayer(true);
    ASSERT_EQ(other->getGeoModel().getLayers().size(), 1);
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->getObjects().size(), 1);
    auto* pasted = dynamic_cast<GKDPoint*>(created->getObjects().first());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->getModel(), other);
    EXPECT_DOUBLE_EQ(pasted->getPosition().x, -10.0);
    EXPECT_DOUBLE_EQ(pasted->getPosition().z, 3.0);
    EXPECT_EQ(other->getCommander().undoName(), QStringLiteral("Paste"));
    // Nothing moved into the source model.
    EXPECT_EQ(layer->getObjects().size(), 1);
    delete other;
}

TEST_F(GKGeoModelClipboardTest, OtherClipboardContentsPasteNothingButTheDefaultLayerIsMade)
{
    geo().add(nullptr, newExternalLayer());
    ASSERT_EQ(geo().getLayers().size(), 1);
    const struct
    {
        const char* format;
        QByteArray bytes;
    } cases[] = {
        { "text/plain", "application/vemora-rx geomodel" },
        // The format must match exactly.
        { "application/vemora-rx GEOMODEL", "\x00\x00\x03\xf3" },
        { "application/vemora-rx model GKDPoint", "x" },
    };
    for (const auto& c : cases) {
        setClipboard(QString::fromLatin1(c.format), c.bytes);
        geo().pasteFromClipboard(GKPoint(0, 0, 0));
        EXPECT_TRUE(model->getCommander().undoName().isEmpty()) << c.format;
    }
    ASSERT_EQ(geo().getLayers().size(), 2);
    GKLayer* active = geo().getActiveLayer(true);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(geo().getLayers().size(), 2);
    EXPECT_EQ(dynamic_cast<GKExternalLayer*>(active), nullptr);
    EXPECT_TRUE(active->getObjects().isEmpty());
}

TEST_F(GKGeoModelClipboardTest, NodeTravelsOnlyWithTurningsWhoseSectionsAreBothCopied)
{
    GKLayer* layer = newLayer();
    GKSection* in = placedSection(layer, GKPoint(0, 0, 0), GKPoint(10, 0, 0));
    GKSection* out = placedSection(layer, GKPoint(12, 0, 0), GKPoint(22, 0, 0));
    GKSection* side = placedSection(layer, GKPoint(11, 2, 0), GKPoint(11, 12, 0));
    auto* node = create<GKNode>("GKNode");
    auto* through = create<GKTurning>("GKTurning");
    auto* left = create<GKTurning>("GKTurning");
    GKPoints curve;
    curve.append(GKPoint(10, 0, 0));
    curve.append(GKPoint(12, 0, 0));
    through->setConnection(in, out);
    left->setConnection(in, side);
    through->setFromPoints(curve, GKBezierCurve::eSegment);
    left->setFromPoints(curve, GKBezierCurve::eSegment);
    node->addTurning(through);
    node->addTurning(left);
    geo().add(layer, node);

    // A node none of whose turnings has both sections selected is not copied.
    selectOnly({ node });
    geo().copyToClipboard();
    EXPECT_EQ(clipboardBytes(), QByteArray());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    selectOnly({ node, in });
    geo().copyToClipboard();
    const int nodesBefore = all("GKNode").size();
    geo().pasteFromClipboard(GKPoint(0, 0, 0));
    EXPECT_EQ(all("GKNode").size(), nodesBefore);

    selectOnly({ in, out, node });
    geo().copyToClipboard();
    ASSERT_FALSE(clipboardBytes().isEmpty());
    const int sections = all("GKSection").size();
    const int turnings = all("GKTurning").size();
    const int nodes = all("GKNode").size();
    geo().pasteFromClipboard(GKPoint(0, 0, 0));
    EXPECT_EQ(all("GKSection").size(), sections + 2);
    EXPECT_EQ(all("GKTurning").size(), turnings + 1);
    EXPECT_EQ(all("GKNode").size(), nodes + 1);
}

TEST_F(GKGeoModelClipboardTest, NothingCopyableLeavesTheClipboardAlone)
{
    GKLayer* layer = newLayer();
    GKDPoint* a = placedPoint(layer, GKPoint(0, 0, 0));
    // Empty selection.
    geo().getSelection().deselectAll();
    geo().copyToClipboard();
    EXPECT_TRUE(clipboardBytes().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    // A locked object may be copied but not cut: the cut does nothing at all.
    a->setLock(GKObject::eNoDeletion);
    selectOnly({ a });
    geo().cutToClipboard();
    EXPECT_TRUE(clipboardBytes().isEmpty());
    EXPECT_TRUE(layer->contains(a));
    EXPECT_EQ(model->getCatalog().find(a->getId()), a);

    a->setLock(GKObject::eNoLock);
    selectOnly({ a });
    const unsigned int id = a->getId();
    geo().cutToClipboard();
    EXPECT_FALSE(clipboardBytes().isEmpty());
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    geo().pasteFromClipboard(GKPoint(0, 0, 0));
    EXPECT_EQ(all("GKDPoint").size(), 1);
}

TEST_F(GKGeoModelClipboardTest, DataFromANewerVersionOrDamagedDataPastesNothing)
{
    GKLayer* layer = newLayer();
    GKDPoint* a = placedPoint(layer, GKPoint(0, 0, 0));
    selectOnly({ a });
    geo().copyToClipboard();
    const QByteArray good = clipboardBytes();
    ASSERT_GT(good.size(), 40);

    QByteArray newer = good;
    newer[3] = char(0xf4); // stream version 1012

    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        { "newer stream", newer, "newer and non compatible" },
        { "truncated", good.left(good.size() - 12), "damaged" },
        { "header only", good.left(good.size() / 2), "" },
        { "empty", QByteArray(), "" },
    };
    for (const auto& c : cases) {
        const int objects = model->getCatalog().size();
        const int errors = errorsIn(model->getLog());
        setClipboard(geoModelFormat, c.bytes);
        geo().pasteFromClipboard(GKPoint(0, 0, 0));
        EXPECT_EQ(model->getCatalog().size(), unsigned(objects)) << c.name;
        EXPECT_TRUE(model->getCommander().undoName().isEmpty()) << c.name;
        EXPECT_GT(errorsIn(model->getLog()), errors) << c.name;
        if (*c.message)
            EXPECT_TRUE(
                model->getLog().getEntries().last()->getText().contains(QString::fromLatin1(c.message)))
                << c.name << " " << model->getLog().getEntries().last()->getText().toStdString();
        EXPECT_EQ(layer->getObjects().size(), 1) << c.name;
    }
}

TEST_F(GKGeoModelClipboardTest, InvalidPastedObjectsAreDeletedAndNotKeptByThePaste)
{
    GKLayer* layer = newLayer();
    GKDPoint* kept = placedPoint(layer, GKPoint(0, 0, 0));
    GKDPoint* refused = placedPoint(layer, GKPoint(4, 0, 0), "RefusedPoint");
    auto* connection = dynamic_cast<GKObjectConnection*>(model->newObject("CountedConnection"));
    ASSERT_NE(connection, nullptr);
    connection->setConnectionObject(kept);
    refused->addConnection(connection);
    selectOnly({ kept, refused });
    geo().copyToClipboard();
    ASSERT_FALSE(clipboardBytes().isEmpty());
    geo().getSelection().deselectAll();
    const int points = all("GKDPoint").size();

    // Something to be forgotten: the clean-up empties the history.
    model->getCommander().addDoneCommand(new GKPasteCmd());
    destroyed = 0;
    geo().pasteFromClipboard(GKPoint(50, 50, 0));
    // The refused copy and the connection it held were deleted; only the valid copy stays.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(all("GKDPoint").size(), points + 1);
    ASSERT_EQ(geo().getSelection().getObjects().size(), 1);
    GKObject* pasted = geo().getSelection().getObjects().first();
    EXPECT_EQ(pasted->getType()->getName(), QStringLiteral("GKDPoint"));
    EXPECT_EQ(layer->getObjects().size(), 3);

    // The paste is the only command left, and undoing and dropping it touches only what it kept.
    EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("Paste"));
    model->getCommander().undoCommand();
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
    EXPECT_EQ(all("GKDPoint").size(), points);
    model->getCommander().addCommand(nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(layer->getObjects().size(), 2);
}

TEST_F(GKGeoModelClipboardTest, LinkedObjectsKeepTheirLinksInAModelWhoseIdsOverlap)
{
    GKLayer* layer = newLayer();
    // Ids the other model will hand out for the paste are ids of the copied objects here.
    for (int i = 0; i < 3; ++i)
        placedPoint(layer, GKPoint(-50, -50, 0));
    GKDPoint* a = placedPoint(layer, GKPoint(0, 0, 0));
    GKDPoint* b = placedPoint(layer, GKPoint(10, 0, 0));
    GKDPoint* c = placedPoint(layer, GKPoint(5, 0, 0));
    GKDPoint* onC = create<GKDPoint>("GKDPoint");
    onC->setPosition(GKPoint(5, 1, 0));
    c->addTopObject(onC);
    geo().add(layer, onC);
    auto* toB = dynamic_cast<GKObjectConnection*>(model->newObject("CountedConnection"));
    toB->setConnectionObject(b);
    a->addConnection(toB);
    auto* group = create<GKGeoObjectGroup>("GKGeoObjectGroup");
    GKDPoint* m1 = placedPoint(layer, GKPoint(20, 0, 0));
    GKDPoint* m2 = placedPoint(layer, GKPoint(30, 0, 0));
    group->addObject(m1);
    group->addObject(m2);
    geo().add(layer, group);
    selectOnly({ b, a, c, group });
    geo().copyToClipboard();

    GKModel* other = createModel();
    GKType* connections = other->registerType("CountedConnection", "GKObjectConnection");
    connections->setFactory(make<CountedConnection>);
    connections->setStoreObjectsOnModel(false);
    GKGeoModel& target = other->getGeoModel();
    target.pasteFromClipboard(GKPoint(0, 0, 0));
    GKLayer* pasteLayer = target.getActiveLayer(true);
    const QList<GKObject*> selected = target.getSelection().getObjects();
    ASSERT_EQ(selected.size(), 4);
    auto* pastedB = dynamic_cast<GKDPoint*>(selected.at(0));
    auto* pastedA = dynamic_cast<GKDPoint*>(selected.at(1));
    auto* pastedC = dynamic_cast<GKDPoint*>(selected.at(2));
    auto* pastedGroup = dynamic_cast<GKGeoObjectGroup*>(selected.at(3));
    ASSERT_TRUE(pastedA && pastedB && pastedC && pastedGroup);
    EXPECT_EQ(pastedA->getModel(), other);
    // The connection leads to the pasted copy of b, the stacked object sits on the copy of c.
    ASSERT_NE(pastedA->getConnections(), nullptr);
    ASSERT_EQ(pastedA->getConnections()->size(), 1);
    EXPECT_EQ(pastedA->getConnections()->first()->getConnectionObject(), pastedB);
    ASSERT_NE(pastedC->getTopObjects(), nullptr);
    ASSERT_EQ(pastedC->getTopObjects()->size(), 1);
    GKGeoObject* pastedTop = pastedC->getTopObjects()->first();
    EXPECT_EQ(pastedTop->getModel(), other);
    EXPECT_EQ(pastedTop->getBottomObject(), pastedC);
    EXPECT_EQ(pasteLayer->getObjects().count(pastedTop), 1);
    // Members come along, each once in the layer, and move with their group.
    ASSERT_EQ(pastedGroup->getObjects().size(), 2);
    for (GKGeoObject* member : pastedGroup->getObjects()) {
        EXPECT_EQ(member->getModel(), other);
        EXPECT_EQ(pasteLayer->getObjects().count(member), 1);
    }
    // The copies span 0..30 in x and are centred on the paste point.
    EXPECT_DOUBLE_EQ(pastedA->getPosition().x, -15.0);
    EXPECT_DOUBLE_EQ(static_cast<GKDPoint*>(pastedGroup->getObjects().at(1))->getPosition().x, 15.0);
    delete other;
}
