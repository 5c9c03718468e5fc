#pragma once
// Fixture for project-file tests: a filled model, a writer with knobs for older layouts, and comparison
// of two models object by object.

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/tests/storage/StorageModelTest.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

// An object whose validity depends on the object it names: "bad" is invalid, and so is what needs it.
class GKChainItem : public GKObject
{
public:
    static inline GKColumn* needs = nullptr;

    bool checkForValidity(GKDataStream& stream) override
    {
        if (getName() == QLatin1String("bad"))
            return false;
        GKObject* needed = needs ? getDataValueObject(needs) : nullptr;
        return !(needed && stream.isAnInvalidRestoredObject(needed->getId()))
            && GKObject::checkForValidity(stream);
    }
};

class ProjectFileTest : public StorageModelTest
{
protected:
    static constexpr quint32 magic = 0xF53DA51D;

    void SetUp() override
    {
        StorageModelTest::SetUp();
        addProjectTypes(model);
        ASSERT_TRUE(folder.isValid());
    }

    /// The test types with their columns, as a loaded library would give them to every model.
    static void addProjectTypes(GKModel* target)
    {
        GKType* item = target->getType(QStringLiteral("GKStreamItem"));
        item->addColumn(QStringLiteral("GKStreamItem::count"), QStringLiteral("Count"), GKColumn::Int,
            GKColumn::eExternal);
        item->addColumn(QStringLiteral("GKStreamItem::label"), QStringLiteral("Label"), GKColumn::String,
            GKColumn::eExternal);
        item->addColumn(QStringLiteral("GKStreamItem::weight"), QStringLiteral("Weight"), GKColumn::Double,
            GKColumn::eExternal);
        GKColumn* partner = item->addColumn(QStringLiteral("GKStreamItem::partner"),
            QStringLiteral("Partner"), GKColumn::Object, GKColumn::eExternal);
        partner->setObjectType(item);
        GKType* chain = target->registerType(QStringLiteral("GKChainItem"), QStringLiteral("GKObject"));
        chain->setFactory([](GKModel*, GKType*) -> GKObject* { return new GKChainItem(); });
        GKChainItem::needs = chain->addColumn(QStringLiteral("GKChainItem::needs"), QStringLiteral("Needs"),
            GKColumn::Object, GKColumn::eExternal);
        GKObject::clearColumnsCache();
    }

    /// A second model ready to read into, with the same libraries.
    GKModel* readerModel()
    {
        GKModel* created = newModel();
        if (created)
            addProjectTypes(created);
        return created;
    }

    GKColumn* column(GKModel* target, const char* name) { return target->getColumn(QLatin1String(name)); }

    /// Items, a folder of them, a layer with a polyline, preferences, plug-in data, extra database, author.
    void fill(GKModel* target)
    {
        opened(target);
        target->setAuthor(QStringLiteral("Traffic Engineer"));
        target->setCreationTime(QDateTime(QDate(2020, 3, 4), QTime(5, 6, 7)));
        target->setLastModificationTime(QDateTime(QDate(2021, 8, 9), QTime(10, 11, 12)));
        target->getPreferences().setValue(QStringLiteral("Test::Colour"), QStringLiteral("#a0b0c0"));
        target->setPluginData(QStringLiteral("Some Plugin"), QStringLiteral("<plugin speed='3'/>"));
        GKDataBaseInfo info;
        info.setDriverName(QStringLiteral("QSQLITE"));
        info.setDatabaseName(QStringLiteral("results.sqlite"));
        info.setAutomatic(false);
        target->setExtraDatabase(info);

        GKFolder* group = dynamic_cast<GKFolder*>(target->newObject(QStringLiteral("GKFolder")));
        group->setName(QStringLiteral("Items"));
        group->setInternalName(QStringLiteral("TEST::items"));
        target->getRootFolder()->append(group);
        GKObject* previous = nullptr;
        for (int i = 0; i < 5; ++i) {
            GKObject* item = target->newObject(QStringLiteral("GKStreamItem"));
            item->setName(QStringLiteral("item %1 <&> \"quoted\"").arg(i));
            item->setDescription(QStringLiteral("description %1").arg(i));
            item->setExternalId(QStringLiteral("ext-%1").arg(i));
            item->setDataValue(column(target, "GKStreamItem::count"), QVariant(i * 10));
            item->setDataValue(
                column(target, "GKStreamItem::label"), QVariant(QStringLiteral("label ä %1").arg(i)));
            item->setDataValue(column(target, "GKStreamItem::weight"), QVariant(0.1 * i + 1.0 / 3.0));
            item->setDataValueObject(column(target, "GKStreamItem::partner"), previous);
            group->append(item);
            previous = item;
        }

        auto* layer = dynamic_cast<GKLayer*>(target->newObject(QStringLiteral("GKLayer")));
        layer->setName(QStringLiteral("Drawing"));
        target->getGeoModel().add(nullptr, layer);
        auto* line = dynamic_cast<GKPolyline*>(target->newObject(QStringLiteral("GKPolyline")));
        GKPoints points;
        points.append(GKPoint(1.5, 2.25, 3.125));
        points.append(GKPoint(-10.0, 20.0, 7.75));
        points.append(GKPoint(100.0, 0.5, -2.0));
        line->setPoints(points);
        target->getGeoModel().add(layer, line);
    }

    /// A new document as it is after its first opening: the standard folders exist.
    static void opened(GKModel* target)
    {
        target->initNewModel();
        target->finishRestore(GKModel::softwareVersion);
    }

    /// View modes and styles carry no record of their own yet: every opening makes the marking mode anew.
    static bool withoutRecord(const GKObject* object)
    {
        const QString name = object->getType()->getName();
        return name == QLatin1String("GKViewMode") || name == QLatin1String("GKViewModeStyle");
    }

    static unsigned int recordedObjects(GKModel* target)
    {
        unsigned int count = 0;
        for (const GKCatalog::ObjectMap& objects : target->getCatalog().getObjects()) {
            for (GKObject* object : objects)
                count += withoutRecord(object) ? 0 : 1;
        }
        return count;
    }

    QString path(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }

    static QByteArray readFile(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool writeFile(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    /// Runs the model's reader (restoreData and finishRestore) over the bytes; the thrown code, or 0.
    static int openWithModel(GKModel* target, const QByteArray& bytes)
    {
        GKDataStream stream(bytes);
        stream.setModel(target);
        try {
            target->restore(stream);
        } catch (int code) {
            return code;
        }
        return 0;
    }

    // ---- a writer of project streams with knobs for older layouts ----

    struct Layout
    {
        quint32 version = 1011;
        quint32 software = 6100000;
        qint8 compressed = 0;
        /// Called where the catalog records are written, after the model's own.
        std::function<void(GKDataStream&, QMap<GKType*, int>&)> extraRecords;
        bool writeRoot = true;
    };

    static void writeRecord(GKDataStream& stream, GKObject* object, bool compressed)
    {
        QByteArray data;
        {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            QIODevice* own = stream.device();
            stream.setDevice(&buffer);
            object->store(stream);
            stream.setDevice(own);
        }
        if (compressed)
            data = qCompress(data);
        stream << qint32(data.size());
        stream.storeReference(object, GKDataStream::eReferencedObject);
        stream << data;
    }

    /// The model as a project stream of the given layout; records hold no column values below 1011.
    static QByteArray writeProject(GKModel* source, const Layout& layout)
    {
        QByteArray bytes;
        GKDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setModel(source);
        stream.setVersion(layout.version);
        GKObject::clearColumnsCache();
        stream << magic << layout.version << source->getUID() << layout.software;
        if (layout.version > 1009)
            stream << layout.compressed;
        stream << qint32(source->getDataForPlugins().size());
        for (auto it = source->getDataForPlugins().constBegin(); it != source->getDataForPlugins().constEnd();
             ++it)
            stream << it.key() << it.value();
        QString preferences;
        source->getPreferences().store(preferences);
        stream << preferences;
        QMap<GKType*, int> typeIds;
        stream << qint32(source->getTypes().size());
        for (GKType* type : source->getTypes()) {
            stream << type->getName() << quint32(type->getVersion());
            stream.setTypeVersion(type, type->getVersion());
            type->store(stream);
            typeIds.insert(type, typeIds.size() + 1);
        }
        stream.setTypeIdMap(typeIds);
        QMap<GKColumn*, int> columnIds;
        QVector<GKColumn*> columns;
        for (GKType* type : source->getTypes())
            columns += type->getColumns(GKType::eOnlyThisType, false);
        stream << qint32(columns.size());
        for (GKColumn* c : columns) {
            stream << c->getName() << c->getType()->getName();
            c->store(stream);
            columnIds.insert(c, columnIds.size() + 1);
        }
        stream.setColumnIdMap(columnIds);
        for (const GKCatalog::ObjectMap& objects : source->getCatalog().getObjects()) {
            for (GKObject* object : objects)
                stream << qint32(object->getId()) << qint32(0);
        }
        stream << qint32(-1) << qint32(0);
        if (stream.getTypeVersion(QStringLiteral("GKModel")) > 1004)
            source->getExtraDatabase().store(stream);
        source->GKObject::store(stream);
        source->getGeoModel().store(stream);
        const bool compressed = layout.version < 1010 || layout.compressed == 1;
        for (const GKCatalog::ObjectMap& objects : source->getCatalog().getObjects()) {
            for (GKObject* object : objects)
                writeRecord(stream, object, compressed);
        }
        if (layout.extraRecords)
            layout.extraRecords(stream, typeIds);
        stream << qint32(0) << qint32(0);
        stream.storeReference(
            layout.writeRoot ? source->getRootFolder() : nullptr, GKDataStream::eOwnedObject);
        if (stream.getTypeVersion(QStringLiteral("GKModel")) > 1002)
            stream << source->getAuthor() << source->getCreationTime() << source->getLastModificationTime();
        return bytes;
    }

    // ---- comparison ----

    /// Every stored object of the source is in the target with the same id, type, texts and values.
    void expectSameObjects(GKModel* source, GKModel* target)
    {
        int compared = 0;
        for (const GKCatalog::ObjectMap& objects : source->getCatalog().getObjects()) {
            for (GKObject* original : objects) {
                if (original->isTemporal() || withoutRecord(original))
                    continue;
                GKObject* copy = target->getCatalog().find(original->getId());
                ASSERT_NE(copy, nullptr) << original->getId() << " " << original->getName().toStdString();
                ++compared;
                EXPECT_EQ(copy->getType()->getName(), original->getType()->getName());
                EXPECT_EQ(copy->getName(), original->getName());
                EXPECT_EQ(copy->getDescription(), original->getDescription());
                EXPECT_EQ(copy->getExternalId(), original->getExternalId());
                for (GKColumn* c : original->getType()->getColumns(GKType::eSearchInSuperTypes, false)) {
                    if (c->getStoreType() != GKColumn::eExternal)
                        continue;
                    GKColumn* other = target->getColumn(c->getName());
                    ASSERT_NE(other, nullptr) << c->getName().toStdString();
                    if (c->getColumnType() == GKColumn::Object) {
                        GKObject* a = original->getDataValueObject(c);
                        GKObject* b = copy->getDataValueObject(other);
                        EXPECT_EQ(a ? a->getId() : 0u, b ? b->getId() : 0u) << c->getName().toStdString();
                        continue;
                    }
                    // Through the typed getters: an absent value and a stored default read alike.
                    switch (c->getColumnType()) {
                    case GKColumn::Int:
                    case GKColumn::UInt:
                    case GKColumn::Enum:
                        EXPECT_EQ(copy->getDataValueInt(other), original->getDataValueInt(c))
                            << c->getName().toStdString();
                        break;
                    case GKColumn::Double:
                        EXPECT_DOUBLE_EQ(copy->getDataValueDouble(other), original->getDataValueDouble(c))
                            << c->getName().toStdString();
                        break;
                    case GKColumn::Bool:
                        EXPECT_EQ(copy->getDataValueBool(other), original->getDataValueBool(c))
                            << c->getName().toStdString();
                        break;
                    default:
                        EXPECT_EQ(copy->getDataValueString(other), original->getDataValueString(c))
                            << c->getName().toStdString();
                    }
                }
                if (auto* f = dynamic_cast<GKFolder*>(original)) {
                    auto* g = dynamic_cast<GKFolder*>(copy);
                    ASSERT_NE(g, nullptr);
                    EXPECT_EQ(g->getInternalName(), f->getInternalName());
                    EXPECT_EQ(ids(g->getContents()), ids(f->getContents()));
                }
                if (auto* l = dynamic_cast<GKLayer*>(original)) {
                    auto* m = dynamic_cast<GKLayer*>(copy);
                    ASSERT_NE(m, nullptr);
                    EXPECT_EQ(ids(m->getObjects()), ids(l->getObjects()));
                }
                if (auto* p = dynamic_cast<GKPolyline*>(original)) {
                    auto* q = dynamic_cast<GKPolyline*>(copy);
                    ASSERT_NE(q, nullptr);
                    ASSERT_EQ(q->getPoints().size(), p->getPoints().size());
                    for (int i = 0; i < p->getPoints().size(); ++i) {
                        EXPECT_DOUBLE_EQ(q->getPoints().at(i).x, p->getPoints().at(i).x);
                        EXPECT_DOUBLE_EQ(q->getPoints().at(i).y, p->getPoints().at(i).y);
                        EXPECT_DOUBLE_EQ(q->getPoints().at(i).z, p->getPoints().at(i).z);
                    }
                    EXPECT_EQ(q->getLayer() ? q->getLayer()->getId() : 0u,
                        p->getLayer() ? p->getLayer()->getId() : 0u);
                }
            }
        }
        EXPECT_EQ(recordedObjects(target), recordedObjects(source));
        EXPECT_GT(compared, 8);
    }

    template <typename List> static QVector<unsigned int> ids(const List& objects)
    {
        QVector<unsigned int> result;
        for (auto* object : objects)
            result.append(object ? object->getId() : 0u);
        return result;
    }

    static void expectAllSaved(GKModel* target)
    {
        EXPECT_EQ(target->getStatus(), GKObject::eSaved);
        for (const GKCatalog::ObjectMap& objects : target->getCatalog().getObjects()) {
            for (GKObject* object : objects)
                EXPECT_EQ(object->getStatus(), GKObject::eSaved) << object->getName().toStdString();
        }
        EXPECT_TRUE(target->getCommander().undoName().isEmpty());
        EXPECT_FALSE(target->isOnRestore());
    }

    QTemporaryDir folder;
};
