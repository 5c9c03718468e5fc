#pragma once
// Fixture for projects kept in an SQL database: a small project of plain objects with attribute values,
// folders, a layer and shapes with heights, and the checks that a restored copy equals it.

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKDPoint.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/storage/GKDBModelStorer.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class GKDBModelStorerTestAccess
{
public:
    static int inserts(const GKDBModelStorer& storer) { return storer.inserts; }
    static int updates(const GKDBModelStorer& storer) { return storer.updates; }
    static int deletes(const GKDBModelStorer& storer) { return storer.deletes; }
    static QString geomText(GKDBModelStorer& storer, unsigned int id) { return storer.getGeomText(id); }
};

class DBModelStorerTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        ASSERT_NE(model, nullptr);
        prepareTypes(model);
    }

    void TearDown() override
    {
        others.clear();
        VemoraModelTest::TearDown();
    }

    /// The drawable kernel types and a plain type with attribute columns, as a model of the program has them.
    static void prepareTypes(GKModel* target)
    {
        const struct
        {
            const char* name;
            const char* super;
            unsigned int version;
        } types[] = {{"GKGeoObject", "GKObject", 1004}, {"GKObjectConnection", "GKObject", 1002},
                     {"GKLayer", "GKGeoObject", 1004},  {"GKPolyline", "GKGeoObject", 1000},
                     {"GKPolygon", "GKPolyline", 1001}, {"GKDPoint", "GKGeoObject", 1000},
                     {"GKFolder", "GKObject", 1004}};
        for (const auto& t : types)
            if (!target->getType(t.name))
                target->registerType(t.name, t.super)->setVersion(t.version);
        for (GKType* t : target->getTypes())
            t->setStoreObjectsOnModel(true);
        target->getType("GKObjectConnection")->setStoreObjectsOnModel(false);

        GKType* thing = target->getType("DBThing");
        if (!thing) {
            thing = target->registerType("DBThing", "GKObject");
            thing->setFactory(&makeThing);
            thing->addColumn("DBThing::textAtt", "Text", GKColumn::String, GKColumn::eExternal);
            thing->addColumn("DBThing::realAtt", "Real", GKColumn::Double, GKColumn::eExternal);
            thing->addColumn("DBThing::countAtt", "Count", GKColumn::Int, GKColumn::eExternal);
            thing->addColumn("DBThing::otherAtt", "Other", GKColumn::Object, GKColumn::eExternal);
        }
        GKObject::clearColumnsCache();
    }

    static GKObject* makeThing(GKModel*, GKType*) { return new GKObject(); }

    GKColumn* column(const char* name) const { return model->getColumn(name); }

    GKObject* newThing(const QString& name, const QString& text, double real, int count)
    {
        GKObject* object = model->newObject(QStringLiteral("DBThing"));
        object->setName(name);
        object->setDataValue(column("DBThing::textAtt"), text);
        object->setDataValue(column("DBThing::realAtt"), real);
        object->setDataValue(column("DBThing::countAtt"), count);
        return object;
    }

    /// Things in a folder of their own, a layer with a line, an area and a point, all with heights.
    void buildProject()
    {
        model->setUID(QStringLiteral("{0b6c1d2e-it's-project-one}"));
        model->setAuthor(QStringLiteral("Ann O'Hara"));
        model->setCreationTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        GKFolder* root = model->getCreateRootFolder();
        things = root->createFolder(QStringLiteral("Things"), QStringLiteral("things"), false);

        first = newThing(QStringLiteral("first"), QStringLiteral("it's \"quoted\"; DROP TABLE Models; --"), 2.5, 7);
        second = newThing(QStringLiteral("second"), QStringLiteral("plain"), -1.25, 0);
        first->setDataValueObject(column("DBThing::otherAtt"), second);
        things->append(first);
        things->append(second);

        layer = dynamic_cast<GKLayer*>(model->newObject(QStringLiteral("GKLayer")));
        model->getGeoModel().add(nullptr, layer);
        line = dynamic_cast<GKPolyline*>(model->newObject(QStringLiteral("GKPolyline")));
        line->setPoints(points({{0, 0, 1}, {10, 0, 2.5}, {10, 5, -3}}));
        model->getGeoModel().add(layer, line);
        area = dynamic_cast<GKPolygon*>(model->newObject(QStringLiteral("GKPolygon")));
        area->setPoints(points({{0, 0, 4}, {20, 0, 4}, {20, 20, 5}, {0, 20, 6}}));
        model->getGeoModel().add(layer, area);
        spot = dynamic_cast<GKDPoint*>(model->newObject(QStringLiteral("GKDPoint")));
        spot->setPosition(GKPoint(123456.789, 0.1, 42.125));
        model->getGeoModel().add(layer, spot);
        root->append(line);
        root->append(area);
        root->append(spot);
    }

    static GKPoints points(std::initializer_list<GKPoint> list)
    {
        GKPoints result;
        for (const GKPoint& point : list)
            result.append(point);
        return result;
    }

    /// A fresh model with the same types, dropped with the fixture.
    GKModel* newModel()
    {
        others.emplace_back(createModel());
        GKModel* created = others.back().get();
        if (created)
            prepareTypes(created);
        return created;
    }

    static QVariant value(const GKObject* object, const GKColumn* column)
    {
        bool owned = false;
        QVariant* found = object->getDataValue(column, &owned);
        const QVariant result = found ? *found : QVariant();
        if (owned)
            delete found;
        return result;
    }

    static QList<unsigned int> folderIds(const GKObject* object)
    {
        QList<unsigned int> ids;
        for (GKFolder* folder : object->getParentFolders())
            ids.append(folder->getId());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    /// Every object of the original is in the copy with the same id, type, name, values, folders and shape.
    void expectEqualProjects(GKModel* original, GKModel* copy)
    {
        const GKCatalog& from = original->getCatalog();
        const GKCatalog& to = copy->getCatalog();
        EXPECT_EQ(from.size(), to.size());
        for (auto types = from.getObjects().constBegin(); types != from.getObjects().constEnd(); ++types) {
            for (GKObject* object : types.value()) {
                SCOPED_TRACE(QString("object %1 %2").arg(object->getId()).arg(types.key()->getName()).toStdString());
                GKObject* restored = to.find(object->getId());
                ASSERT_NE(restored, nullptr);
                ASSERT_NE(restored->getType(), nullptr);
                EXPECT_EQ(restored->getType()->getName(), object->getType()->getName());
                EXPECT_EQ(restored->getName(), object->getName());
                EXPECT_EQ(restored->getStatus(), GKObject::eSaved);
                EXPECT_EQ(folderIds(restored), folderIds(object));
                for (GKColumn* c : object->getType()->getColumns(GKType::eSearchInSuperTypes, false)) {
                    if (c->getStoreType() != GKColumn::eExternal)
                        continue;
                    GKColumn* other = copy->getColumn(c->getName());
                    ASSERT_NE(other, nullptr) << c->getName().toStdString();
                    EXPECT_EQ(value(restored, other).toString(), value(object, c).toString())
                        << c->getName().toStdString();
                }
                if (auto* polyline = dynamic_cast<GKPolyline*>(object)) {
                    auto* copied = dynamic_cast<GKPolyline*>(restored);
                    ASSERT_NE(copied, nullptr);
                    EXPECT_EQ(copied->getPoints(), polyline->getPoints());
                    EXPECT_EQ(copied->getLayer() ? copied->getLayer()->getId() : 0u,
                              polyline->getLayer() ? polyline->getLayer()->getId() : 0u);
                }
                if (auto* point = dynamic_cast<GKDPoint*>(object)) {
                    auto* copied = dynamic_cast<GKDPoint*>(restored);
                    ASSERT_NE(copied, nullptr);
                    EXPECT_EQ(copied->getPosition(), point->getPosition());
                }
            }
        }
        // A restored project starts saved, with nothing to undo.
        EXPECT_EQ(copy->getStatus(), GKObject::eSaved);
        EXPECT_TRUE(copy->getCommander().undoName().isEmpty());
        EXPECT_TRUE(copy->getCommander().redoName().isEmpty());
        ASSERT_NE(copy->getRootFolder(), nullptr);
        EXPECT_EQ(copy->getRootFolder()->getId(), original->getRootFolder()->getId());
        EXPECT_EQ(copy->getUID(), original->getUID());
        EXPECT_EQ(copy->getAuthor(), original->getAuthor());
        EXPECT_EQ(copy->getCreationTime(), original->getCreationTime());
    }

    /// Rows of one table, one model number.
    static int rowCount(QSqlDatabase& db, const QString& table, int modelNumber)
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE model=:model").arg(table));
        query.bindValue(QStringLiteral(":model"), modelNumber);
        if (!query.exec() || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    std::vector<std::unique_ptr<GKModel>> others;
    GKFolder* things = nullptr;
    GKObject* first = nullptr;
    GKObject* second = nullptr;
    GKLayer* layer = nullptr;
    GKPolyline* line = nullptr;
    GKPolygon* area = nullptr;
    GKDPoint* spot = nullptr;
};
