// The model's project reader: layouts, versions, renamed types and columns, skipped and invalid objects,
// merging, the copy header and the finishing steps.
#include "kernel/core/GKModel.h"
#include "kernel/storage/GKModelStorer.h"
#include "kernel/tests/storage/ProjectFileTest.h"

#include <QtEndian>

class GKModelRestoreTest : public ProjectFileTest
{
protected:
    /// The project of the filled fixture model, as the storer writes it.
    QByteArray storedProject()
    {
        GKModelStorer storer;
        storer.setModel(model, {});
        const QString file = path(QStringLiteral("project.vrx"));
        EXPECT_TRUE(storer.store(file, false, QStringLiteral("window state")));
        return readFile(file);
    }

    /// Items with names only: older layouts name each column where it first appears, which the current
    /// writer does not do.
    void fillNamesOnly(GKModel* target)
    {
        opened(target);
        GKFolder* group = dynamic_cast<GKFolder*>(target->newObject(QStringLiteral("GKFolder")));
        group->setName(QStringLiteral("Group"));
        target->getRootFolder()->append(group);
        for (int i = 0; i < 4; ++i) {
            GKObject* item = target->newObject(QStringLiteral("GKStreamItem"));
            item->setName(QStringLiteral("plain %1").arg(i));
            group->append(item);
        }
    }

    static QByteArray withVersion(QByteArray bytes, quint32 version)
    {
        qToBigEndian(version, bytes.data() + 4);
        return bytes;
    }

    /// Offset of the software version: after magic, format version and the UID string.
    static int softwareOffset(const QByteArray& bytes)
    {
        const quint32 uidBytes = qFromBigEndian<quint32>(bytes.constData() + 8);
        return 12 + int(uidBytes == 0xFFFFFFFF ? 0 : uidBytes);
    }

    static QByteArray withSoftware(QByteArray bytes, quint32 software)
    {
        qToBigEndian(software, bytes.data() + softwareOffset(bytes));
        return bytes;
    }

    static bool logHasWarning(const GKLog& log)
    {
        for (const GKLogEntry* entry : log.getEntries()) {
            if (entry->getType() == GKLogEntry::eWarning)
                return true;
        }
        return false;
    }
};

TEST_F(GKModelRestoreTest, ProjectReadsBackObjectByObject)
{
    fill(model);
    const QByteArray bytes = storedProject();

    // Magic, format version 1011, the UID, software version 6100000, compression flag 0.
    ASSERT_GT(bytes.size(), 64);
    EXPECT_EQ(bytes.left(8).toHex(), QByteArray("f53da51d000003f3"));
    const int software = softwareOffset(bytes);
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + software), 6100000u);
    EXPECT_EQ(bytes.at(software + 4), 0);

    GKModel* target = readerModel();
    ASSERT_EQ(openWithModel(target, bytes), 0);
    expectSameObjects(model, target);
    expectAllSaved(target);
    EXPECT_EQ(target->getUID(), model->getUID());
    EXPECT_EQ(target->getRestoredSoftwareVersion(), 6100000u);
    EXPECT_EQ(target->getName(), model->getName());
    EXPECT_EQ(target->getAuthor(), QStringLiteral("Traffic Engineer"));
    EXPECT_EQ(target->getCreationTime(), model->getCreationTime());
    EXPECT_EQ(target->getLastModificationTime(), model->getLastModificationTime());
    EXPECT_EQ(target->getPreferences().getValue(QStringLiteral("Test::Colour")), QStringLiteral("#a0b0c0"));
    EXPECT_EQ(target->getPluginData(QStringLiteral("Some Plugin")), QStringLiteral("<plugin speed='3'/>"));
    EXPECT_EQ(target->getExtraDatabase().getDriverName(), QStringLiteral("QSQLITE"));
    EXPECT_EQ(target->getExtraDatabase().getDatabaseName(nullptr), QStringLiteral("results.sqlite"));
    EXPECT_FALSE(target->getExtraDatabase().isAutomatic());
    ASSERT_NE(target->getRootFolder(), nullptr);
    EXPECT_EQ(target->getRootFolder()->getId(), model->getRootFolder()->getId());
    EXPECT_EQ(target->getRootFolder()->getInternalName(), QStringLiteral("GKMODEL_ROOT_FOLDER"));
    EXPECT_EQ(ids(target->getGeoModel().getLayers()), ids(model->getGeoModel().getLayers()));
    // New ids go past every id read.
    EXPECT_GT(target->getNewId(), model->getLastAssignedId());
}

TEST_F(GKModelRestoreTest, EveryLayoutFrom1008ReadsItsRecords)
{
    fillNamesOnly(model);
    struct Case
    {
        quint32 version;
        qint8 flag;
    };
    // 1008 and 1009 carry no flag and always compress; 1010 and 1011 follow the flag.
    const Case cases[] = { { 1008, 0 }, { 1009, 0 }, { 1010, 1 }, { 1010, 0 }, { 1011, 1 }, { 1011, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version * 10 + c.flag);
        Layout layout;
        layout.version = c.version;
        layout.compressed = c.flag;
        GKModel* target = readerModel();
        ASSERT_EQ(openWithModel(target, writeProject(model, layout)), 0);
        expectSameObjects(model, target);
        expectAllSaved(target);
        EXPECT_EQ(errorCount(target->getLog()), 0);
    }
}

TEST_F(GKModelRestoreTest, VersionsOutsideTheReadableRangeFailWithTheirCode)
{
    fillNamesOnly(model);
    const QByteArray good = writeProject(model, Layout());
    Layout old;
    old.version = 1005;
    old.software = 5010499;
    QByteArray wrongMagic = good;
    wrongMagic[0] = char(0xF4);
    struct Case
    {
        const char* what;
        QByteArray bytes;
        int code;
    };
    const Case cases[] = {
        { "empty file", QByteArray(), 1 },
        { "wrong magic", wrongMagic, 1 },
        { "format 1012", withVersion(good, 1012), 3 },
        { "format 1002", withVersion(good, 1002), 4 },
        { "old layout of a release before 5010500", writeProject(model, old), 4 },
        { "software one above this release", withSoftware(good, 6100001), 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GKModel* target = readerModel();
        const unsigned int before = target->getCatalog().size();
        EXPECT_EQ(openWithModel(target, c.bytes), c.code);
        EXPECT_EQ(target->getCatalog().size(), before);
        EXPECT_FALSE(target->isOnRestore());
    }
}

TEST_F(GKModelRestoreTest, OldLayoutReadsObjectsWhereTheyAreFirstReferred)
{
    // Format 1007: no compression flag, root folder reference first, then every object's record inline
    // after its reference, up to the list mark.
    GKModel* source = newModel();
    addProjectTypes(source);
    QByteArray bytes;
    {
        GKDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setModel(source);
        stream.setVersion(1007);
        stream << magic << quint32(1007) << QStringLiteral("{old-uid}") << quint32(5010500);
        stream << qint32(0) << QString();
        const QStringList typeNames
            = { QStringLiteral("GKObject"), QStringLiteral("GKModel"), QStringLiteral("GKStreamItem") };
        stream << qint32(typeNames.size());
        for (const QString& name : typeNames) {
            GKType* type = source->getType(name);
            stream << name << quint32(type->getVersion());
            stream.setTypeVersion(type, type->getVersion());
            type->store(stream);
        }
        stream << qint32(0);
        stream << qint32(41) << qint32(0) << qint32(-1) << qint32(0);
        source->getExtraDatabase().store(stream);
        source->setName(QStringLiteral("Old project"));
        source->GKObject::store(stream);
        source->getGeoModel().store(stream);
        stream << qint32(0);
        for (int i = 0; i < 3; ++i) {
            // Id, then the type's id and, where that id first appears, its name; then the record.
            stream << qint32(30 + i) << qint32(7);
            if (i == 0)
                stream << QStringLiteral("GKStreamItem");
            GKObject record;
            record.setName(QStringLiteral("old %1").arg(i));
            record.GKObject::store(stream);
        }
        stream << qint32(-1);
        stream << QStringLiteral("Old Author") << QDateTime(QDate(2001, 1, 1), QTime(1, 1)) << QDateTime();
    }
    GKModel* target = readerModel();
    GKDataStream stream(bytes);
    stream.setModel(target);
    unsigned int version = 0;
    ASSERT_NO_THROW(target->restoreData(stream, &version));
    EXPECT_EQ(version, 1007u);
    EXPECT_EQ(target->getUID(), QStringLiteral("{old-uid}"));
    EXPECT_EQ(target->getRestoredSoftwareVersion(), 5010500u);
    EXPECT_EQ(target->getName(), QStringLiteral("Old project"));
    EXPECT_EQ(target->getAuthor(), QStringLiteral("Old Author"));
    for (int i = 0; i < 3; ++i) {
        GKObject* object = target->getCatalog().find(30 + i);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getName(), QStringLiteral("old %1").arg(i));
        EXPECT_EQ(object->getType()->getName(), QStringLiteral("GKStreamItem"));
    }
    // The used-id list keeps 41 from being handed out again; the null root folder reference was repaired.
    EXPECT_GT(target->getNewId(), 41u);
    ASSERT_NE(target->getRootFolder(), nullptr);
    target->finishRestore(version);
    expectAllSaved(target);
}

TEST_F(GKModelRestoreTest, RenamedTypesAndColumnsAndUnknownColumns)
{
    fill(model);
    GKType* oldTool = model->registerType(QStringLiteral("GKODToolItem"), QStringLiteral("GKObject"));
    oldTool->setFactory(&makeObject);
    GKType* item = model->getType(QStringLiteral("GKStreamItem"));
    GKColumn* speed = item->addColumn(QStringLiteral("GTulvexModule::speed"), QStringLiteral("Speed"),
        GKColumn::Double, GKColumn::eExternal);
    GKColumn* flow = item->addColumn(
        QStringLiteral("DYNAMIC::SR_flow"), QStringLiteral("Flow"), GKColumn::String, GKColumn::eExternal);
    speed->setConversion(GKColumn::eSpeedConversion);
    GKObject::clearColumnsCache();
    GKObject* tool = model->newObject(oldTool);
    tool->setName(QStringLiteral("a macro"));
    GKObject* first = model->getCatalog().findObjectByExternalId(QStringLiteral("ext-1"));
    first->setDataValue(speed, QVariant(88.5));
    first->setDataValue(flow, QVariant(QStringLiteral("heavy")));

    GKModel* target = readerModel();
    target->registerType(QStringLiteral("GKMacroItem"), QStringLiteral("GKObject"))->setFactory(&makeObject);
    ASSERT_EQ(openWithModel(target, storedProject()), 0);

    GKObject* macro = target->getCatalog().find(tool->getId());
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->getType()->getName(), QStringLiteral("GKMacroItem"));
    EXPECT_EQ(macro->getName(), QStringLiteral("a macro"));

    // Columns the reader did not know take the file's settings, under their current names.
    GKColumn* readSpeed = target->getColumn(QStringLiteral("DYNAMIC::speed"));
    GKColumn* readFlow = target->getColumn(QStringLiteral("DYNAMIC::DTA_flow"));
    ASSERT_NE(readSpeed, nullptr);
    ASSERT_NE(readFlow, nullptr);
    EXPECT_EQ(target->getColumn(QStringLiteral("GTulvexModule::speed")), nullptr);
    EXPECT_EQ(readSpeed->getColumnType(), GKColumn::Double);
    EXPECT_EQ(readSpeed->getStoreType(), GKColumn::eExternal);
    EXPECT_EQ(readSpeed->getExternalName(), QStringLiteral("Speed"));
    EXPECT_EQ(readSpeed->getConversion(), GKColumn::eSpeedConversion);
    EXPECT_EQ(readSpeed->getType(), target->getType(QStringLiteral("GKStreamItem")));
    EXPECT_EQ(readFlow->getColumnType(), GKColumn::String);
    GKObject* copy = target->getCatalog().find(first->getId());
    EXPECT_DOUBLE_EQ(copy->getDataValueDouble(readSpeed), 88.5);
    EXPECT_EQ(copy->getDataValueString(readFlow), QStringLiteral("heavy"));
}

TEST_F(GKModelRestoreTest, KnownColumnKeepsItsSettingsAndRecordsTheFileType)
{
    fill(model);
    GKColumn* label = column(model, "GKStreamItem::label");
    label->setDescription(QStringLiteral("written"));
    GKModel* target = readerModel();
    GKColumn* own = column(target, "GKStreamItem::label");
    own->setDescription(QStringLiteral("running"));
    ASSERT_EQ(openWithModel(target, storedProject()), 0);
    EXPECT_EQ(own->getDescription(), QStringLiteral("running"));
    EXPECT_EQ(own->getFileColumnType(), GKColumn::String);
}

TEST_F(GKModelRestoreTest, ObjectsOfAMissingLibraryAreSkipped)
{
    fill(model);
    GKType* plugin = model->registerType(QStringLiteral("GKPluginThing"), QStringLiteral("GKObject"));
    plugin->setFactory(&makeObject);
    GKObject* thing = model->newObject(plugin);
    thing->setName(QStringLiteral("from a plug-in"));
    GKObject* holder = model->getCatalog().findObjectByExternalId(QStringLiteral("ext-3"));
    holder->setDataValueObject(column(model, "GKStreamItem::partner"), thing);

    GKModel* target = readerModel();
    ASSERT_EQ(openWithModel(target, storedProject()), 0);
    EXPECT_EQ(target->getCatalog().find(thing->getId()), nullptr);
    // The type exists, bare, so that its columns have an owner.
    ASSERT_NE(target->getType(QStringLiteral("GKPluginThing")), nullptr);
    GKObject* copy = target->getCatalog().find(holder->getId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), holder->getName());
    EXPECT_EQ(copy->getDataValueObject(column(target, "GKStreamItem::partner")), nullptr);
    EXPECT_EQ(copy->getDataValueString(column(target, "GKStreamItem::label")),
        holder->getDataValueString(column(model, "GKStreamItem::label")));
    EXPECT_EQ(recordedObjects(target), recordedObjects(model) - 1);
}

TEST_F(GKModelRestoreTest, InvalidObjectsAndThoseThatNeedThemGoInOneCommandThatCannotBeUndone)
{
    fillNamesOnly(model);
    GKType* chain = model->getType(QStringLiteral("GKChainItem"));
    GKObject* bad = model->newObject(chain);
    bad->setName(QStringLiteral("bad"));
    GKObject* second = model->newObject(chain);
    second->setDataValueObject(GKChainItem::needs, bad);
    GKObject* third = model->newObject(chain);
    third->setDataValueObject(GKChainItem::needs, second);
    GKObject* fine = model->newObject(chain);
    fine->setName(QStringLiteral("fine"));

    GKModel* target = readerModel();
    ASSERT_EQ(openWithModel(target, storedProject()), 0);
    EXPECT_EQ(target->getCatalog().find(bad->getId()), nullptr);
    EXPECT_EQ(target->getCatalog().find(second->getId()), nullptr);
    EXPECT_EQ(target->getCatalog().find(third->getId()), nullptr);
    ASSERT_NE(target->getCatalog().find(fine->getId()), nullptr);
    EXPECT_EQ(recordedObjects(target), recordedObjects(model) - 3);
    expectAllSaved(target);
}

TEST_F(GKModelRestoreTest, BrokenRecordsAreDroppedAndTheNextOnesRead)
{
    fillNamesOnly(model);
    Layout layout;
    layout.compressed = 1;
    layout.extraRecords = [&](GKDataStream& stream, QMap<GKType*, int>& typeIds) {
        const int typeId = typeIds.value(model->getType(QStringLiteral("GKStreamItem")));
        // A size one more than the array.
        QByteArray data = qCompress(QByteArray("whatever"));
        stream << qint32(data.size() + 1) << qint32(501) << qint32(typeId) << data;
        // A compressed record that announces 2 GB: nothing that large may be allocated for it.
        data = QByteArray::fromHex("7fffffff") + QByteArray(16, 'x');
        stream << qint32(data.size()) << qint32(502) << qint32(typeId) << data;
        QByteArray record;
        {
            GKDataStream out(&record, QIODevice::WriteOnly);
            out.setVersion(1011);
            GKObject after;
            after.setName(QStringLiteral("after the broken ones"));
            after.GKObject::store(out);
        }
        data = qCompress(record);
        stream << qint32(data.size()) << qint32(503) << qint32(typeId) << data;
    };
    GKModel* target = readerModel();
    ASSERT_EQ(openWithModel(target, writeProject(model, layout)), 0);
    ASSERT_NE(target->getCatalog().find(503), nullptr);
    EXPECT_EQ(target->getCatalog().find(503)->getName(), QStringLiteral("after the broken ones"));
    // The damaged one is reported and removed; the one with a wrong size stays as it was made.
    EXPECT_EQ(target->getCatalog().find(502), nullptr);
    EXPECT_EQ(errorCount(target->getLog()), 1);
    expectAllSaved(target);
}

TEST_F(GKModelRestoreTest, CutShortOrCorruptStreamsFailWithTheFatalCode)
{
    fill(model);
    const QByteArray good = storedProject();
    QByteArray hugeCount = good;
    // The plug-in data count follows the compression flag.
    qToBigEndian(quint32(0x7FFFFFFF), hugeCount.data() + softwareOffset(good) + 5);
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "header only", good.left(softwareOffset(good) + 5) },
        { "cut in the middle", good.left(good.size() / 2) },
        { "cut before the last bytes", good.left(good.size() - 30) },
        { "plug-in count beyond the file", hugeCount },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GKModel* target = readerModel();
        EXPECT_EQ(openWithModel(target, c.bytes), int(GKModel::fatalErrorInRestore));
        EXPECT_FALSE(target->isOnRestore());
        EXPECT_GE(errorCount(target->getLog()), 1);
        EXPECT_TRUE(logHasWarning(target->getLog()));
        // The model is left usable: it has a root folder.
        EXPECT_NE(target->getRootFolder(), nullptr);
    }
}

TEST_F(GKModelRestoreTest, AnyFlippedByteGivesACodeOrAReadNeverACrash)
{
    fill(model);
    const QByteArray good = storedProject();
    int failures = 0;
    for (int i = 0; i < good.size(); i += 7) {
        QByteArray bytes = good;
        bytes[i] = char(bytes.at(i) ^ 0x5A);
        GKModel* target = readerModel();
        const int code = openWithModel(target, bytes);
        failures += code != 0 ? 1 : 0;
        EXPECT_FALSE(target->isOnRestore());
        others.pop_back();
    }
    EXPECT_GT(failures, 0);
}

TEST_F(GKModelRestoreTest, NullRootFolderReferenceIsRepaired)
{
    fillNamesOnly(model);
    Layout layout;
    layout.writeRoot = false;
    GKModel* target = readerModel();
    ASSERT_EQ(openWithModel(target, writeProject(model, layout)), 0);
    ASSERT_NE(target->getRootFolder(), nullptr);
    EXPECT_EQ(target->getRootFolder()->getInternalName(), QStringLiteral("GKMODEL_ROOT_FOLDER"));
    // Object 1 was the written root folder: it is taken again.
    EXPECT_EQ(target->getRootFolder()->getId(), 1u);
}

TEST_F(GKModelRestoreTest, FinishingStepsRearrangeOnlyOldProjects)
{
    for (unsigned int version : { 1007u, 6100000u }) {
        SCOPED_TRACE(version);
        GKModel* target = readerModel();
        target->initNewModel();
        auto* layer = dynamic_cast<GKLayer*>(target->newObject(QStringLiteral("GKLayer")));
        layer->setInternalName(QStringLiteral("Problem Nets"));
        layer->setLevel(3);
        target->getGeoModel().add(nullptr, layer);
        const bool editable = layer->allowObjectsEdition();
        target->setStatus(GKObject::eModified);
        target->finishRestore(version);
        const bool old = version < 600000;
        EXPECT_EQ(
            layer->getInternalName(), old ? QStringLiteral("Sub-Networks") : QStringLiteral("Problem Nets"));
        EXPECT_EQ(layer->getLevel(), old ? 50u : 3u);
        EXPECT_EQ(layer->allowObjectsEdition(), old ? true : editable);
        EXPECT_EQ(target->getRootFolder()->getName(), QStringLiteral("Project"));
        EXPECT_TRUE(target->getRootFolder()->showOnlyContents());
        expectAllSaved(target);
    }
}

TEST_F(GKModelRestoreTest, MergeAddsObjectsAndKeepsTheModelsOwnData)
{
    GKModel* source = newModel();
    addProjectTypes(source);
    fill(source);
    GKSystem::newObject(QStringLiteral("GKStreamItem"), source, 90000, true)->setName(QStringLiteral("far"));
    GKModelStorer storer;
    storer.setModel(source, {});
    const QString file = path(QStringLiteral("other.vrx"));
    ASSERT_TRUE(storer.store(file, false, QString()));

    fill(model);
    model->setPluginData(QStringLiteral("Some Plugin"), QStringLiteral("<plugin mine='1'/>"));
    model->getPreferences().setValue(QStringLiteral("Test::Colour"), QStringLiteral("#000000"));
    GKFolder* root = model->getRootFolder();
    const unsigned int before = model->getCatalog().size();

    QFile input(file);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    GKDataStream stream(&input);
    stream.setModel(model);
    stream.setMode(GKDataStream::eMergeMode);
    ASSERT_NO_THROW(model->merge(stream));
    EXPECT_FALSE(model->isOnRestore());
    EXPECT_EQ(model->getRootFolder(), root);
    EXPECT_EQ(model->getPluginData(QStringLiteral("Some Plugin")), QStringLiteral("<plugin mine='1'/>"));
    EXPECT_EQ(model->getPreferences().getValue(QStringLiteral("Test::Colour")), QStringLiteral("#000000"));
    EXPECT_EQ(model->getCatalog().size(), before + source->getCatalog().size());
    // The merged objects took new ids; the stream's list of used ids was not taken.
    EXPECT_LT(model->getLastAssignedId(), 90000u);
    QStringList names;
    for (const GKCatalog::ObjectMap* objects :
        model->getCatalog().getUsedSubTypesFromType(model->getType(QStringLiteral("GKStreamItem")))) {
        for (GKObject* object : *objects)
            names.append(object->getName());
    }
    EXPECT_EQ(names.size(), 11);
    EXPECT_TRUE(names.contains(QStringLiteral("far")));
}

TEST_F(GKModelRestoreTest, MergeRefusesReleasesBeforeTheMergeMinimum)
{
    fillNamesOnly(model);
    for (quint32 software : { 6000099u, 6000100u }) {
        SCOPED_TRACE(software);
        Layout layout;
        layout.software = software;
        const QByteArray bytes = writeProject(model, layout);
        GKModel* target = readerModel();
        target->initNewModel();
        GKDataStream stream(bytes);
        stream.setModel(target);
        stream.setMode(GKDataStream::eMergeMode);
        int code = 0;
        try {
            target->merge(stream);
        } catch (int thrown) {
            code = thrown;
        }
        EXPECT_EQ(code, software < 6000100 ? int(GKModel::invalidVersionMerge) : 0);
        EXPECT_FALSE(target->isOnRestore());
        // Opening the same file normally works.
        EXPECT_EQ(openWithModel(readerModel(), bytes), 0);
    }
    GKModel* target = readerModel();
    GKDataStream stream(QByteArray("not a project at all"));
    stream.setMode(GKDataStream::eMergeMode);
    EXPECT_THROW(target->merge(stream), int);
    EXPECT_FALSE(target->isOnRestore());
}

TEST_F(GKModelRestoreTest, CopyHeaderReadsBackIntoTheStreamsTables)
{
    fill(model);
    GKType* item = model->getType(QStringLiteral("GKStreamItem"));
    GKColumn* extra = item->addColumn(QStringLiteral("GKStreamItem::onlyHere"), QStringLiteral("Only here"),
        GKColumn::Double, GKColumn::eExternal);
    GKObject* object = model->getCatalog().findObjectByExternalId(QStringLiteral("ext-2"));
    object->setDataValue(extra, QVariant(12.5));
    GKObject::clearColumnsCache();

    QByteArray bytes;
    {
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        out.setModel(model);
        model->initStreamCopyWithTypesAndColumns(out);
        out.setMode(GKDataStream::eCopyPasteMode);
        object->store(out);
    }
    GKModel* target = readerModel();
    GKDataStream in(bytes);
    in.setModel(target);
    in.setMode(GKDataStream::eCopyPasteMode);
    ASSERT_TRUE(target->initPasteTypesAndColumnsFromStream(in));
    EXPECT_EQ(in.getModelUID(), model->getUID());
    EXPECT_EQ(in.getTypeVersion(QStringLiteral("GKStreamItem")), item->getVersion());
    GKObject* copy = GKSystem::newObject(QStringLiteral("GKStreamItem"), target, -1, true);
    copy->restore(in);
    EXPECT_EQ(copy->getName(), object->getName());
    GKColumn* made = target->getColumn(QStringLiteral("GKStreamItem::onlyHere"));
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(copy->getDataValueDouble(made), 12.5);
    EXPECT_EQ(copy->getDataValueString(column(target, "GKStreamItem::label")),
        object->getDataValueString(column(model, "GKStreamItem::label")));
}

TEST_F(GKModelRestoreTest, CopyHeaderOfAnotherVersion)
{
    fillNamesOnly(model);
    QByteArray header;
    {
        GKDataStream out(&header, QIODevice::WriteOnly);
        out.setModel(model);
        model->initStreamCopyWithTypesAndColumns(out);
    }
    const int afterUid = 8 + int(qFromBigEndian<quint32>(header.constData() + 4));

    // Version 1010 carries no UID.
    QByteArray older = header.mid(afterUid);
    older.prepend(QByteArray::fromHex("000003f2"));
    GKModel* target = readerModel();
    GKDataStream in(older);
    in.setModel(target);
    EXPECT_TRUE(target->initPasteTypesAndColumnsFromStream(in));
    EXPECT_TRUE(in.getModelUID().isEmpty());

    // A newer stream or a newer type is not pasted.
    QByteArray newer = header;
    qToBigEndian(quint32(1012), newer.data());
    GKDataStream tooNew(newer);
    tooNew.setModel(target);
    EXPECT_FALSE(target->initPasteTypesAndColumnsFromStream(tooNew));

    GKModel* behind = readerModel();
    behind->getType(QStringLiteral("GKStreamItem"))->setVersion(999);
    GKDataStream typeTooNew(header);
    typeTooNew.setModel(behind);
    EXPECT_FALSE(behind->initPasteTypesAndColumnsFromStream(typeTooNew));

    GKDataStream cut(header.left(header.size() / 2));
    cut.setModel(target);
    EXPECT_FALSE(target->initPasteTypesAndColumnsFromStream(cut));
}
