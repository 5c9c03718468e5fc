// View modes and styles in project files: the marking mode stays single over save and open cycles, and a
// style keeps its ranges and settings.
#include "kernel/core/GKModel.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/scene/GKViewModeStyleRange.h"
#include "kernel/storage/GKModelStorer.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/storage/ProjectFileTest.h"

#include <QPixmap>
#include <QTextCodec>

namespace {
const QString markName = QStringLiteral("GKGeoObject::markAtt");
}

class GKViewModeStorageTest : public ProjectFileTest
{
protected:
    QByteArray storeBinary(GKModel* source)
    {
        GKModelStorer storer;
        storer.setModel(source, {});
        const QString file = path(QStringLiteral("modes.vrx"));
        EXPECT_TRUE(storer.store(file, false, QString()));
        return readFile(file);
    }

    GKModel* openBinary(const QByteArray& bytes)
    {
        GKModel* target = readerModel();
        EXPECT_EQ(openWithModel(target, bytes), 0);
        return target;
    }

    static QByteArray storeXml(GKModel* source)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        GKTextStream out(&buffer);
        source->writeXML(out);
        EXPECT_EQ(out.status(), QTextStream::Ok);
        return bytes;
    }

    GKModel* openXml(QByteArray bytes)
    {
        GKModel* target = readerModel();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        GKTextStream in(&buffer);
        in.setModel(target);
        target->readXML(in);
        EXPECT_EQ(in.status(), QTextStream::Ok);
        return target;
    }

    template <typename T> static QList<T*> objectsOf(GKModel* target)
    {
        QList<T*> found;
        for (const GKCatalog::ObjectMap& objects : target->getCatalog().getObjects()) {
            for (GKObject* object : objects) {
                if (auto* typed = dynamic_cast<T*>(object))
                    found.append(typed);
            }
        }
        return found;
    }

    template <typename T> static QList<T*> marking(GKModel* target)
    {
        QList<T*> found;
        for (T* object : objectsOf<T>(target)) {
            if (object->getInternalName() == markName)
                found.append(object);
        }
        return found;
    }

    static void expectOneMarkingModeAndStyle(GKModel* target, int cycle)
    {
        const QList<GKViewMode*> modes = marking<GKViewMode>(target);
        const QList<GKViewModeStyle*> styles = marking<GKViewModeStyle>(target);
        ASSERT_EQ(modes.size(), 1) << "cycle " << cycle;
        ASSERT_EQ(styles.size(), 1) << "cycle " << cycle;
        EXPECT_TRUE(modes.first()->isHidden());
        EXPECT_TRUE(styles.first()->isHidden());
        EXPECT_EQ(styles.first()->getRanges().size(), 6);
        EXPECT_EQ(target->getGeoModel().findMode(markName), modes.first());
    }

    /// A style using every stored setting, with a spot range, a plain range and the default among them.
    GKViewModeStyle* addFullStyle(GKModel* target)
    {
        auto* style = dynamic_cast<GKViewModeStyle*>(target->newObject(QStringLiteral("GKViewModeStyle")));
        style->setName(QStringLiteral("Counts"));
        style->setInternalName(QStringLiteral("TEST::counts"));
        style->setColumn(
            target->getType(QStringLiteral("GKStreamItem")), column(target, "GKStreamItem::count"));
        GKViewModeStyleRange* spot = style->addRange(3.0f, false);
        spot->setLabel(QStringLiteral("three ä"));
        spot->setPattern(QRegExp(QStringLiteral("^a.c$")));
        spot->setColor(QColor(10, 20, 30, 40));
        spot->setOpacity(0.25f);
        spot->setSize(7);
        spot->setUnits(eGKSizeMeters);
        spot->setBrushStyle(Qt::Dense3Pattern);
        spot->setPenStyle(Qt::DashDotLine);
        spot->setSpotKind(5);
        spot->setUseColorStyle(true);
        spot->setSpotColumn(column(target, "GKStreamItem::label"));
        spot->setSpotText(QStringLiteral("spot <&>"));
        QPixmap symbol(4, 3);
        symbol.fill(Qt::red);
        spot->setSymbol(symbol);
        GKViewModeStyleRange* plain = style->addRange(10.5f, 20.25f, false);
        style->setDefaultRange(plain);
        style->setStyleType(GKViewModeStyle::eSpot);
        style->setVariableType(GKViewModeStyle::eDiscrete);
        style->setColorType(GKViewModeStyle::eOutlined);
        style->setScaleDependand(true);
        style->setDrawScale(5000, 4001);
        GKMultiCondition condition;
        condition.setName(QStringLiteral("heavy"));
        condition.addCondition(GKCondition(column(target, "GKStreamItem::weight"), GKObjectComparer::eGreater,
            QStringLiteral("0.5"), QString(), GKCondition::eAnd));
        condition.addCondition(GKCondition(
            nullptr, GKObjectComparer::eContains, QStringLiteral("<&>"), QString(), GKCondition::eNone));
        style->setCondition(condition);
        style->setPrecision(3);
        target->getGeoModel().addStyle(style);
        return style;
    }
};

TEST_F(GKViewModeStorageTest, BinaryCyclesKeepOneMarkingModeAndTheUserModes)
{
    fill(model);
    expectOneMarkingModeAndStyle(model, 0);
    GKViewModeStyle* first = addFullStyle(model);
    auto* second = dynamic_cast<GKViewModeStyle*>(model->newObject(QStringLiteral("GKViewModeStyle")));
    second->setName(QStringLiteral("Second"));
    model->getGeoModel().addStyle(second);
    auto* mode = dynamic_cast<GKViewMode*>(model->newObject(QStringLiteral("GKViewMode")));
    mode->setName(QStringLiteral("Mine"));
    mode->setInternalName(QStringLiteral("TEST::mine"));
    mode->addStyle(second);
    mode->addStyle(first);
    mode->setDrawSpotsBeforeObjects(true);
    mode->setSort(false, first);
    model->getGeoModel().addMode(mode);
    ASSERT_LT(first->getId(), second->getId());

    GKModel* current = model;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        current = openBinary(storeBinary(current));
        expectOneMarkingModeAndStyle(current, cycle);
        if (HasFatalFailure())
            return;
    }
    auto* read = dynamic_cast<GKViewMode*>(current->getCatalog().find(mode->getId()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getName(), QStringLiteral("Mine"));
    EXPECT_EQ(read->getInternalName(), QStringLiteral("TEST::mine"));
    EXPECT_FALSE(read->isHidden());
    // Styles come back ordered by id.
    EXPECT_EQ(ids(read->getStyles()), (QVector<unsigned int> { first->getId(), second->getId() }));
    EXPECT_TRUE(read->getDrawSpotsBeforeObjects());
    EXPECT_FALSE(read->sortAscending());
    ASSERT_NE(read->getSortStyle(), nullptr);
    EXPECT_EQ(read->getSortStyle()->getId(), first->getId());
    EXPECT_EQ(objectsOf<GKViewMode>(current).size(), 2);
    EXPECT_EQ(objectsOf<GKViewModeStyle>(current).size(), 3);
}

TEST_F(GKViewModeStorageTest, StyleKeepsRangesColoursAndSettingsInTheBinaryForm)
{
    fill(model);
    GKViewModeStyle* original = addFullStyle(model);
    GKModel* target = openBinary(storeBinary(model));
    auto* style = dynamic_cast<GKViewModeStyle*>(target->getCatalog().find(original->getId()));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->getName(), QStringLiteral("Counts"));
    EXPECT_EQ(style->getInternalName(), QStringLiteral("TEST::counts"));
    EXPECT_EQ(style->getTypeOwner(), target->getType(QStringLiteral("GKStreamItem")));
    EXPECT_EQ(style->getColumn(), column(target, "GKStreamItem::count"));
    EXPECT_EQ(style->getStyleType(), GKViewModeStyle::eSpot);
    EXPECT_EQ(style->getVariableType(), GKViewModeStyle::eDiscrete);
    EXPECT_EQ(style->getColorType(), GKViewModeStyle::eOutlined);
    EXPECT_FALSE(style->isHidden());
    EXPECT_TRUE(style->isScaleDependand());
    EXPECT_EQ(style->getFromScale(), 4001u);
    EXPECT_EQ(style->getToScale(), 5000u);
    const GKMultiCondition condition = style->getCondition();
    EXPECT_EQ(condition.getName(), QStringLiteral("heavy"));
    ASSERT_EQ(condition.getItems().size(), 2);
    EXPECT_EQ(condition.getItems().at(0).getColumn(), column(target, "GKStreamItem::weight"));
    EXPECT_EQ(condition.getItems().at(0).getValue(), QStringLiteral("0.5"));
    EXPECT_EQ(condition.getItems().at(0).getOperator(), GKObjectComparer::eGreater);
    EXPECT_EQ(condition.getItems().at(0).getLinkType(), GKCondition::eAnd);
    EXPECT_EQ(condition.getItems().at(1).getColumn(), nullptr);
    EXPECT_EQ(condition.getItems().at(1).getValue(), QStringLiteral("<&>"));
    EXPECT_EQ(style->getPrecision(), 3u);

    ASSERT_EQ(style->getRanges().size(), 2);
    EXPECT_EQ(style->getDefaultRange(), style->getRanges().at(1));
    const GKViewModeStyleRange* spot = style->getRanges().at(0);
    EXPECT_EQ(spot->getViewModeStyle(), style);
    EXPECT_EQ(spot->getLabel(), QStringLiteral("three ä"));
    EXPECT_EQ(spot->getLowerBound(), 3.0f);
    EXPECT_EQ(spot->getUpperBound(), 3.0f);
    EXPECT_EQ(spot->getPattern().pattern(), QStringLiteral("^a.c$"));
    EXPECT_EQ(spot->getPattern().caseSensitivity(), Qt::CaseSensitive);
    EXPECT_EQ(spot->getColor(), QColor(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(spot->getOpacity(), 0.25f);
    EXPECT_EQ(spot->getSize(), 7);
    EXPECT_EQ(spot->getUnits(), eGKSizeMeters);
    EXPECT_EQ(spot->getBrushStyle(), int(Qt::Dense3Pattern));
    EXPECT_EQ(spot->getPenStyle(), int(Qt::DashDotLine));
    EXPECT_EQ(spot->getSpotKind(), 5);
    EXPECT_TRUE(spot->getUseColorStyle());
    EXPECT_EQ(spot->getSpotColumn(), column(target, "GKStreamItem::label"));
    EXPECT_EQ(spot->getSpotText(), QStringLiteral("spot <&>"));
    ASSERT_NE(spot->getSymbol(), nullptr);
    EXPECT_EQ(spot->getSymbol()->size(), QSize(4, 3));
    EXPECT_EQ(spot->getSymbol()->toImage().pixelColor(1, 1), QColor(Qt::red));

    const GKViewModeStyleRange* plain = style->getRanges().at(1);
    EXPECT_EQ(plain->getLowerBound(), 10.5f);
    EXPECT_EQ(plain->getUpperBound(), 20.25f);
    EXPECT_EQ(plain->getColor(), QColor(Qt::black));
    EXPECT_FLOAT_EQ(plain->getOpacity(), 1.0f);
    EXPECT_EQ(plain->getSize(), 32);
    EXPECT_EQ(plain->getPenStyle(), int(Qt::SolidLine));
    EXPECT_EQ(plain->getSymbol(), nullptr);
    EXPECT_EQ(plain->getSpotColumn(), nullptr);
}

TEST_F(GKViewModeStorageTest, DefaultRangeOfItsOwnIsNotKept)
{
    fill(model);
    auto* style = dynamic_cast<GKViewModeStyle*>(model->newObject(QStringLiteral("GKViewModeStyle")));
    style->addRange(1.0f, 2.0f, false);
    style->addRange(0.0f, 0.0f, true);
    model->getGeoModel().addStyle(style);
    GKModel* target = openBinary(storeBinary(model));
    auto* read = dynamic_cast<GKViewModeStyle*>(target->getCatalog().find(style->getId()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getRanges().size(), 1);
    EXPECT_EQ(read->getDefaultRange(), nullptr);
}

TEST_F(GKViewModeStorageTest, XmlCyclesKeepOneMarkingModeWithItsNameAndHiddenFlag)
{
    fill(model);
    auto* style = dynamic_cast<GKViewModeStyle*>(model->newObject(QStringLiteral("GKViewModeStyle")));
    style->setName(QStringLiteral("Visible"));
    style->setInternalName(QStringLiteral("TEST::<&>"));
    model->getGeoModel().addStyle(style);

    GKModel* current = model;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        current = openXml(storeXml(current));
        expectOneMarkingModeAndStyle(current, cycle);
        if (HasFatalFailure())
            return;
    }
    auto* read = dynamic_cast<GKViewModeStyle*>(current->getCatalog().find(style->getId()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getInternalName(), QStringLiteral("TEST::<&>"));
    EXPECT_FALSE(read->isHidden());
    EXPECT_EQ(objectsOf<GKViewModeStyle>(current).size(), 2);
    EXPECT_EQ(objectsOf<GKViewMode>(current).size(), 1);
    // The marking style colours by the mark again once read from XML.
    GKViewModeStyle* marking = current->getGeoModel().findStyle(QStringLiteral("GKGeoObject::markAtt"));
    ASSERT_NE(marking, nullptr);
    EXPECT_EQ(marking->getColumn(), current->getColumn(QStringLiteral("GKGeoObject::markAtt")));
}

TEST_F(GKViewModeStorageTest, XmlWithoutTheExtraElementsStillReads)
{
    fill(model);
    QString text = QTextCodec::codecForName("UTF-16")->toUnicode(storeXml(model));
    const int removed
        = text.remove(QRegExp(QStringLiteral("<internalName>GKGeoObject::markAtt</internalName>")))
              .count(QStringLiteral("<hidden/>"));
    ASSERT_EQ(removed, 2);
    text.remove(QStringLiteral("<hidden/>"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    GKTextStream out(&buffer);
    out << text;
    out.flush();
    // An older file: the marking objects read back unnamed, and the reader adds its own pair.
    GKModel* target = openXml(bytes);
    expectOneMarkingModeAndStyle(target, 1);
    EXPECT_EQ(objectsOf<GKViewMode>(target).size(), 2);
}

TEST_F(GKViewModeStorageTest, OldStyleRecordReadsWithRenamedColumnAndAlwaysPresentSymbol)
{
    GKType* item = model->getType(QStringLiteral("GKStreamItem"));
    GKColumn* speed = item->addColumn(
        QStringLiteral("DYNAMIC::speed"), QStringLiteral("Speed"), GKColumn::Double, GKColumn::eExternal);
    GKColumn* flow = item->addColumn(
        QStringLiteral("DYNAMIC::DTA_flow"), QStringLiteral("Flow"), GKColumn::Double, GKColumn::eExternal);
    QPixmap symbol(2, 2);
    symbol.fill(Qt::blue);

    // The layout of version 1000: no object part, colour type, flag bytes, internal name, condition,
    // precision.
    QByteArray bytes;
    {
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        out << QStringLiteral("GKStreamItem") << QStringLiteral("GTulvexModule::speed") << qint32(1)
            << qint32(0) << qint32(1);
        out << QStringLiteral("label") << 1.5f << 2.5f << QString() << QColor(1, 2, 3) << qint32(4)
            << qint32(0) << qint32(0) << qint32(1) << qint32(5) << QStringLiteral("GTulvexModule::SR_flow")
            << QString() << symbol;
        out << qint32(0) << qint8(1) << qint8(0) << qint32(1) << qint32(1);
    }
    GKDataStream in(bytes);
    in.setModel(model);
    in.setTypeVersion(QStringLiteral("GKViewModeStyle"), 1000);
    GKViewModeStyle style;
    style.restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(style.getColumn(), speed);
    EXPECT_EQ(style.getStyleType(), GKViewModeStyle::ePenWidth);
    EXPECT_EQ(style.getColorType(), GKViewModeStyle::eFilled);
    EXPECT_TRUE(style.isHidden());
    ASSERT_EQ(style.getRanges().size(), 1);
    EXPECT_EQ(style.getDefaultRange(), style.getRanges().first());
    const GKViewModeStyleRange* range = style.getRanges().first();
    EXPECT_EQ(range->getSpotColumn(), flow);
    ASSERT_NE(range->getSymbol(), nullptr);
    EXPECT_EQ(range->getSymbol()->size(), QSize(2, 2));
    EXPECT_FALSE(range->getUseColorStyle());
    EXPECT_FLOAT_EQ(range->getOpacity(), 1.0f);
}

TEST_F(GKViewModeStorageTest, DamagedRecordsStopWithoutCrash)
{
    QByteArray good;
    {
        GKDataStream out(&good, QIODevice::WriteOnly);
        out.setModel(model);
        GKViewModeStyle style;
        style.addRange(1.0f, 2.0f, false)->setLabel(QStringLiteral("x"));
        style.store(out);
    }
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    QByteArray hugeCount;
    {
        GKDataStream out(&hugeCount, QIODevice::WriteOnly);
        out << QString() << QString() << qint32(0) << qint32(0) << qint32(2) << qint32(100000000);
    }
    const Case cases[] = { { "cut short", good.left(good.size() - 9) }, { "huge range count", hugeCount },
        { "negative count", QByteArray(hugeCount).replace(hugeCount.size() - 4, 4, QByteArray(4, '\xff')) } };
    for (const Case& c : cases) {
        GKDataStream in(c.bytes);
        in.setModel(model);
        in.setTypeVersion(QStringLiteral("GKViewModeStyle"), 1005);
        in.setTypeVersion(model->getType(QStringLiteral("GKObject")),
            model->getType(QStringLiteral("GKObject"))->getVersion());
        GKViewModeStyle style;
        style.restore(in);
        EXPECT_NE(in.status(), QDataStream::Ok) << c.what;
        EXPECT_LE(style.getRanges().size(), 1) << c.what;
    }
}

TEST_F(GKViewModeStorageTest, ModeLetsGoOfStylesADamagedReadDeletes)
{
    GKViewModeStyle kept, damaged;
    kept.setId(40);
    damaged.setId(41);
    GKViewMode mode;
    mode.addStyle(&kept);
    mode.addStyle(&damaged);
    mode.setSort(true, &damaged);
    GKDataStream stream;
    stream.invalidateRestoredObject(int(damaged.getId()));
    EXPECT_TRUE(mode.checkForValidity(stream));
    EXPECT_EQ(mode.getStyles(), (QList<GKViewModeStyle*> { &kept }));
    EXPECT_EQ(mode.getSortStyle(), nullptr);
}
