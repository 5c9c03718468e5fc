// Routes and the kernel's shortest paths over small networks: list operations, connectivity, repair,
// records, cost types, class filters and the messages.
#include "kernel/network/GKRoute.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/network/GKSPManager.h"
#include "kernel/tests/network/NetworkTestSupport.h"

// Four sections in a row, 100 m each with 10 m between them, joined by straight turnings at three nodes,
// and a spur e that leaves b and leads nowhere.
class GKRouteTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            const double x = 110.0 * i;
            GKSection* section = newSection(polyline({ GKPoint(x, 0, 0), GKPoint(x + 100.0, 0, 0) }), 1);
            section->setName(QString(QChar('a' + i)));
            section->setSpeed(50.0f);
            row.append(section);
        }
        e = newSection(polyline({ GKPoint(210, 10, 0), GKPoint(260, 60, 0) }), 1);
        for (int i = 0; i < 3; ++i) {
            nodes.append(create<GKNode>("GKNode"));
            turnings.append(join(nodes.at(i), row.at(i), row.at(i + 1)));
            turnings.last()->setSpeed(36.0f);
        }
        toSpur = join(nodes.at(1), row.at(1), e);
        a = row.at(0);
        b = row.at(1);
        c = row.at(2);
        d = row.at(3);
        route = std::make_unique<GKRoute>();
        route->setType(model->getType("GKRoute"));
    }

    QVector<GKSection*> row;
    QVector<GKNode*> nodes;
    QVector<GKTurning*> turnings;
    GKTurning* toSpur = nullptr;
    GKSection *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
    std::unique_ptr<GKRoute> route;
};

TEST_F(GKRouteTest, ListOperations)
{
    route->add(a);
    route->add(b, d); // an anchor not in the list appends
    route->add(c, a);
    EXPECT_EQ(route->getRoute(), (QVector<GKSection*> { a, c, b }));
    route->prepend(d);
    route->insert(2, e);
    EXPECT_EQ(route->getRoute(), (QVector<GKSection*> { d, a, e, c, b }));
    EXPECT_TRUE(route->use(e));
    EXPECT_FALSE(route->use(nullptr));
    EXPECT_EQ(route->getSection(5), nullptr);
    route->setSection(5, a);
    EXPECT_EQ(route->getRoute().size(), 5);
    route->setSection(4, a);
    EXPECT_EQ(route->getSection(4), a);

    route->setRoute({ a, b, a, c });
    EXPECT_EQ(route->remove(a), (QVector<GKSection*> { nullptr, b }));
    EXPECT_EQ(route->getRoute(), (QVector<GKSection*> { b, c }));
    GKRoute other;
    other.setRoute({ b, c });
    EXPECT_TRUE(*route == other);
    route->clear();
    EXPECT_TRUE(route->getRoute().isEmpty());
}

TEST_F(GKRouteTest, IsCorrectNamesTheFirstGap)
{
    int from = -1;
    int to = -1;
    EXPECT_TRUE(route->isCorrect(&from, nullptr, &to));
    EXPECT_EQ(from, 0);
    route->setRoute({ a, b, c });
    EXPECT_TRUE(route->isCorrect(&from, nullptr, &to));
    EXPECT_TRUE(a->isConnected(b));
    EXPECT_FALSE(b->isConnected(a));
    route->setRoute({ a, c, d, b });
    EXPECT_FALSE(route->isCorrect(&from, nullptr, &to));
    EXPECT_EQ(from, int(c->getId()));
    EXPECT_EQ(to, int(a->getId()));
}

TEST_F(GKRouteTest, AutoFixFillsGapsOrChangesNothing)
{
    GKSPManager manager;
    manager.build(model);
    int gap = 0;
    route->setRoute({ a, d });
    EXPECT_TRUE(route->autoFix(&gap, &manager));
    EXPECT_EQ(route->getRoute(), (QVector<GKSection*> { a, b, c, d }));
    EXPECT_EQ(gap, int(d->getId()));

    // The second gap, from c to the spur e, has no path: nothing changes.
    route->setRoute({ a, c, e, d });
    EXPECT_FALSE(route->autoFix(&gap, &manager));
    EXPECT_EQ(route->getRoute(), (QVector<GKSection*> { a, c, e, d }));
    EXPECT_EQ(gap, int(e->getId()));

    route->setRoute({ b, c });
    gap = 7;
    EXPECT_TRUE(route->autoFix(&gap, &manager));
    EXPECT_EQ(gap, 7);
}

TEST_F(GKRouteTest, RecordKeepsTheSectionsAndDropsInvalidOnes)
{
    route->setRoute({ a, b, c, a });
    GKRoute copy;
    copy.setType(model->getType("GKRoute"));
    ASSERT_TRUE(recordRoundTrip(route.get(), &copy, model));
    EXPECT_EQ(copy.getRoute(), route->getRoute());

    GKDataStream stream;
    stream.invalidateRestoredObject(b);
    copy.setRoute({ a, b, nullptr, c });
    EXPECT_TRUE(copy.checkForValidity(stream));
    EXPECT_EQ(copy.getRoute(), (QVector<GKSection*> { a, c }));
}

TEST_F(GKRouteTest, PathsAndCostsByLength)
{
    GKSPManager manager;
    manager.build(model);
    EXPECT_TRUE(manager.anyPath(d, d));
    EXPECT_TRUE(manager.anyPath(a, d));
    EXPECT_FALSE(manager.anyPath(d, a));

    const auto path = manager.getPathAndCost(a, d);
    EXPECT_EQ(path.first, (QVector<GKSection*> { a, b, c, d }));
    // Four sections of 100 m and three turnings of 10 m, summed in single precision.
    EXPECT_NEAR(path.second, 430.0, 1e-3);
    ASSERT_NEAR(turnings.at(0)->length2D(), 10.0, 1e-9);

    const auto none = manager.getPathAndCost(e, a);
    EXPECT_TRUE(none.first.isEmpty());
    EXPECT_EQ(none.second, -1.0);

    QString message = QStringLiteral("unchanged");
    EXPECT_FLOAT_EQ(manager.calculate(turnings.at(1), turnings.at(1), message), 10.0f);
    EXPECT_EQ(message, QStringLiteral("unchanged"));
    // From a turning to a turning: the first turning, c, and then c's way into the last turning.
    EXPECT_NEAR(manager.calculate(turnings.at(1), turnings.at(2), message), 120.0, 1e-3);
    EXPECT_EQ(manager.calculate(nullptr, a, message), -1.0f);
}

TEST_F(GKRouteTest, MessagesEscapeNamesAndShowLengthsInDisplayUnits)
{
    a->setName(QStringLiteral("<b>%5 & co"));
    GKSPManager manager;
    manager.build(model);
    QString message;
    manager.calculate(a, b, message);
    EXPECT_TRUE(message.contains(QStringLiteral("&lt;b&gt;%5 &amp; co"))) << message.toStdString();
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("Path found between <A HREF=\"OBJ_REF://%1\">").arg(a->getId())));
    EXPECT_TRUE(message.endsWith(QStringLiteral("Length: 210"))) << message.toStdString();
    manager.calculate(d, a, message);
    EXPECT_TRUE(message.startsWith(QStringLiteral("No path found between"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("&lt;b&gt;%5 &amp; co"))) << message.toStdString();

    // Lengths follow the model's units; travel times are shown as they are.
    model->getPreferences().setValue(QStringLiteral("GKModel::Location::Units"), QStringLiteral("1"));
    model->preferencesChanged();
    manager.calculate(a, b, message);
    EXPECT_TRUE(message.endsWith(QStringLiteral("Length: %1").arg(QString::number(210.0 / 0.3048, 'g', 6))))
        << message.toStdString();
    manager.setCostType(GKSPManager::eTime);
    manager.build(model);
    manager.calculate(a, a, message);
    EXPECT_TRUE(message.endsWith(QStringLiteral("Length: 7.2"))) << message.toStdString();
}

TEST_F(GKRouteTest, CostTypes)
{
    GKSPManager manager;
    manager.setCostType(GKSPManager::eTime);
    // 100 m at 50 km/h; 10 m at 36 km/h.
    EXPECT_NEAR(manager.getSectionCost(a), 7.2, 1e-9);
    EXPECT_NEAR(manager.getTurningCost(turnings.at(0)), 1.0, 1e-9);
    manager.setCostType(GKSPManager::eAttribute);
    EXPECT_EQ(manager.getSectionCost(a), 0.0);
    manager.setAttributeCost(nullptr, column("GKTurning::speedAtt"));
    EXPECT_NEAR(manager.getTurningCost(turnings.at(0)), 36.0, 1e-6);
    manager.setCostType(GKSPManager::GKSPManagerCostType(9));
    EXPECT_EQ(manager.getSectionCost(a), 0.0);
    EXPECT_EQ(manager.getSectionAndTurningCost(a, turnings.at(0)), 0.0);
}

TEST_F(GKRouteTest, StoppedTrafficIsImpassableUnderTravelTimes)
{
    c->setSpeed(0.0f);
    GKSPManager manager;
    manager.setCostType(GKSPManager::eTime);
    manager.build(model);
    EXPECT_FALSE(manager.anyPath(a, d));
    QString message;
    EXPECT_EQ(manager.calculate(a, d, message), -1.0f);
    EXPECT_TRUE(manager.getPathAndCost(c, d).first.isEmpty());
    EXPECT_EQ(manager.getPathAndCost(c, d).second, 0.0);
    c->setSpeed(50.0f);
    turnings.at(0)->setSpeed(0.0f);
    manager.build(model);
    EXPECT_FALSE(manager.anyPath(a, b));
    EXPECT_TRUE(manager.anyPath(b, d));
    // A stopped object costs nothing rather than an endless time when asked directly.
    EXPECT_EQ(manager.getTurningCost(turnings.at(0)), 0.0);
}

TEST_F(GKRouteTest, ClassFilterLeavesOutWhatNoClassMayUse)
{
    GKVehicleClass* buses = newClass("buses");
    GKVehicleClass* cars = newClass("cars");
    GKLaneType* busLane = newLaneType({ { buses, GKLaneType::eReservedCompulsory } });
    b->getLane(0).setLaneType(busLane);
    GKSPManager manager;
    manager.build(model, { cars });
    EXPECT_FALSE(manager.anyPath(a, d));
    const auto outside = manager.getPathAndCost(b, d);
    EXPECT_TRUE(outside.first.isEmpty());
    EXPECT_EQ(outside.second, 0.0);
    EXPECT_EQ(manager.getPathAndCost(a, d).second, -1.0);
    manager.build(model, { cars, buses });
    EXPECT_EQ(manager.getPath(a, d), (QVector<GKSection*> { a, b, c, d }));
}
