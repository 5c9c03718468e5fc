// The series selector and its lines: lists built from the object's series columns, the chosen column
// and its legend, stepping, the value axis of each chosen series and the settings text.
#include "gui/timeseries/GKTimeSeriesSelectorWidget.h"
#include "gui/tests/timeseries/TimeSeriesFixture.h"
#include "gui/timeseries/GKSingleTimeSeriesSelectorWidget.h"

#include <QComboBox>

namespace {
QStringList items(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}
} // namespace

class GKTimeSeriesSelectorWidgetTest : public TimeSeriesTest
{
protected:
    GKTSDescription* quarter() { return description(QStringLiteral("quarter"), 7 * 60, 9 * 60, 15); }
};

TEST_F(GKTimeSeriesSelectorWidgetTest, ListsSortValuesPlainlyAndSubValuesWithoutCase)
{
    GKTSDescription* period = quarter();
    const char* pairs[][2] = { { "density", "car" }, { "Flow", "Bus" }, { "Speed", "all" } };
    int k = 0;
    for (const auto& pair : pairs)
        setSeries(section, column(QStringLiteral("sel%1").arg(k++), { pair[0], pair[1] }), period, { 1, 2 });
    // A column without data is not offered.
    setSeries(section, column(QStringLiteral("selEmpty"), { QStringLiteral("Empty"), QStringLiteral("car") }),
        period, { -1, -1 });
    GKSingleTimeSeriesSelectorWidget line;
    line.setObject(section);
    EXPECT_EQ(items(line.yValueCB), (QStringList { "Flow", "Speed", "density" }));
    EXPECT_EQ(items(line.ySubValueCB), (QStringList { "all", "Bus", "car" }));
    EXPECT_EQ(items(line.yOriginatorCB), QStringList { replication->getExtendedId() });
    // The lists are independent sets: Flow with "all" names no column.
    EXPECT_EQ(line.getYColumn(), nullptr);
    EXPECT_TRUE(line.getYLabel().isEmpty());
    line.setItem(1, QStringLiteral("Bus"));
    ASSERT_NE(line.getYColumn(), nullptr);
    EXPECT_EQ(line.getYColumn()->getName(), QStringLiteral("GKSection::sel1"));
    EXPECT_EQ(line.getYLabel(), QStringLiteral("Flow"));
}

TEST_F(GKTimeSeriesSelectorWidgetTest, SourceEntryComesFirstAndStepsWrap)
{
    GKTSDescription* period = quarter();
    GKColumn* real = column(QStringLiteral("stepReal"), { QStringLiteral("Flow") });
    GKObject* data = GKSystem::newObject("GKSection", model, -1, true);
    GKColumn* source = column(QStringLiteral("SRC stepFlow"), { QStringLiteral("Flow") }, data);
    source->setRealColumn(real);
    GKColumn* speed = column(QStringLiteral("SRC stepSpeed"), { QStringLiteral("Speed") }, data);
    speed->setRealColumn(real);
    for (GKColumn* each : { real, source, speed })
        setSeries(section, each, period, { 1, 2 });
    GKSingleTimeSeriesSelectorWidget line;
    line.setObject(section);
    EXPECT_EQ(items(line.yOriginatorCB),
        (QStringList { "SRC", replication->getExtendedId(), data->getExtendedId() }));
    EXPECT_EQ(items(line.yValueCB), (QStringList { "Flow", "Speed" }));
    EXPECT_EQ(line.getYColumn(), source);
    line.nextColumn();
    EXPECT_EQ(line.getYColumn(), speed);
    line.nextColumn();
    EXPECT_EQ(line.getYColumn(), source);
    line.previousColumn();
    EXPECT_EQ(line.getYColumn(), speed);
    // Selecting a column finds its originator entry and content names.
    line.setYColumn(real);
    EXPECT_EQ(line.yOriginatorCB->currentIndex(), 1);
    EXPECT_EQ(line.getYColumn(), real);
}

TEST_F(GKTimeSeriesSelectorWidgetTest, LegendTexts)
{
    GKTSDescription* typed = quarter();
    GKTSDescription* untyped = description(QStringLiteral("untyped"), 7 * 60, 9 * 60, 15, 1, QString());
    GKColumn* flow = column(QStringLiteral("legFlow"), { QStringLiteral("Flow"), QStringLiteral("car") });
    GKColumn* plain = column(QStringLiteral("legPlain"), {});
    setSeries(section, flow, typed, { 1 });
    setSeries(section, plain, untyped, { 1 });
    GKSingleTimeSeriesSelectorWidget line;
    line.setObject(section);
    EXPECT_EQ(line.getYLabel(), QStringLiteral("Flow"));
    EXPECT_FALSE(line.xFrame->isVisibleTo(&line));
    line.enableXValues(true);
    EXPECT_TRUE(line.xFrame->isVisibleTo(&line));
    EXPECT_EQ(line.getXColumn(), flow);
}

TEST_F(GKTimeSeriesSelectorWidgetTest, RecordsGetAxesByCompatibility)
{
    GKTSDescription* quarterHours = quarter();
    GKTSDescription* hours = description(QStringLiteral("hours"), 7 * 60, 9 * 60, 60);
    GKTSDescription* minutes = description(QStringLiteral("minutes"), 7 * 60, 9 * 60, 1);
    GKColumn* a = column(QStringLiteral("axA"), { QStringLiteral("A") });
    GKColumn* b = column(QStringLiteral("axB"), { QStringLiteral("B") });
    GKColumn* c = column(QStringLiteral("axC"), { QStringLiteral("C") });
    GKColumn* d = column(QStringLiteral("axD"), { QStringLiteral("D") });
    setSeries(section, a, quarterHours, { 1 });
    setSeries(section, b, hours, { 1 });
    setSeries(section, c, quarterHours, { 1 });
    setSeries(section, d, minutes, { 1 });
    struct Case
    {
        const char* name;
        QVector<GKColumn*> lines;
        QVector<int> axes;
    } cases[] = {
        { "same column twice", { a, a }, { 0 } },
        { "B apart, C with A", { a, b, c }, { 0, 1, 1 } },
        { "third axis dropped", { a, b, d }, { 0, 1 } },
    };
    for (const Case& each : cases) {
        GKTimeSeriesSelectorWidget selector;
        selector.setObject(section);
        for (int i = 1; i < each.lines.size(); ++i)
            selector.addLine();
        for (int i = 0; i < each.lines.size(); ++i)
            selector.getLines().at(i)->setYColumn(each.lines.at(i));
        const auto selection = selector.getSelection();
        QVector<int> axes;
        for (const auto& record : selection)
            axes << record.axis;
        EXPECT_EQ(axes, each.axes) << each.name;
    }
}

TEST_F(GKTimeSeriesSelectorWidgetTest, SettingsTextRoundTrip)
{
    GKTSDescription* period = quarter();
    GKColumn* flow = column(QStringLiteral("rtFlow"), { QStringLiteral("Flow") });
    GKColumn* speed = column(QStringLiteral("rtSpeed"), { QStringLiteral("Speed") });
    setSeries(section, flow, period, { 1, 2 });
    setSeries(section, speed, period, { 3, 4 });
    GKTimeSeriesSelectorWidget selector;
    selector.setObject(section);
    selector.addLine();
    ASSERT_EQ(selector.getLines().size(), 2);
    // A new line copies the last line's choice and takes the ramp colour of its place.
    EXPECT_EQ(selector.getLines().at(1)->getYColumn(), flow);
    EXPECT_NE(selector.getLines().at(1)->getColor(), selector.getLines().at(0)->getColor());
    selector.getLines().at(1)->setYColumn(speed);
    selector.getLines().at(1)->setColor(QColor(10, 20, 30));
    selector.getLines().at(0)->lock1CB->setChecked(true);
    selector.xValuesCheck->setChecked(true);
    const QString text = selector.toString();
    EXPECT_TRUE(text.contains(QLatin1String("<GKTimeSeriesSelectorWidget")));

    GKTimeSeriesSelectorWidget restored;
    restored.setObject(section);
    restored.fromString(text);
    ASSERT_EQ(restored.getLines().size(), 2);
    EXPECT_TRUE(restored.xValuesCheck->isChecked());
    EXPECT_TRUE(restored.getLines().at(0)->columnLocked(0));
    EXPECT_EQ(restored.getLines().at(1)->getYColumn(), speed);
    EXPECT_EQ(restored.getLines().at(1)->getColor(), QColor(10, 20, 30));

    // Not a settings text: nothing changes. A selector element without lines keeps one line.
    restored.fromString(QStringLiteral("nonsense"));
    EXPECT_EQ(restored.getLines().size(), 2);
    restored.fromString(QStringLiteral("<GKTimeSeriesSelectorWidget name=\"\"/>"));
    ASSERT_EQ(restored.getLines().size(), 1);
    EXPECT_FALSE(restored.xValuesCheck->isChecked());
    restored.nextColumn();
}

TEST_F(GKTimeSeriesSelectorWidgetTest, RemovingLinesKeepsOneAndMovesTheLocks)
{
    GKTimeSeriesSelectorWidget selector;
    selector.addLine();
    selector.addLine();
    GKSingleTimeSeriesSelectorWidget* first = selector.getLines().at(0);
    emit first->removeLinePressed();
    ASSERT_EQ(selector.getLines().size(), 2);
    EXPECT_TRUE(selector.getLines().at(0)->lock1CB->isVisibleTo(selector.getLines().at(0)));
    emit selector.getLines().at(0)->removeLinePressed();
    emit selector.getLines().at(0)->removeLinePressed();
    EXPECT_EQ(selector.getLines().size(), 1);
}

TEST_F(GKTimeSeriesSelectorWidgetTest, LockedValueFollowsAcrossLines)
{
    GKTSDescription* period = quarter();
    GKColumn* flowCar
        = column(QStringLiteral("lkFlowCar"), { QStringLiteral("Flow"), QStringLiteral("car") });
    GKColumn* speedCar
        = column(QStringLiteral("lkSpeedCar"), { QStringLiteral("Speed"), QStringLiteral("car") });
    GKColumn* flowBus
        = column(QStringLiteral("lkFlowBus"), { QStringLiteral("Flow"), QStringLiteral("bus") });
    GKColumn* speedBus
        = column(QStringLiteral("lkSpeedBus"), { QStringLiteral("Speed"), QStringLiteral("bus") });
    for (GKColumn* each : { flowCar, speedCar, flowBus, speedBus })
        setSeries(section, each, period, { 1 });
    GKTimeSeriesSelectorWidget selector;
    selector.setObject(section);
    selector.addLine();
    selector.getLines().at(0)->setYColumn(flowCar);
    selector.getLines().at(1)->setYColumn(flowBus);
    selector.getLines().at(0)->lock1CB->setChecked(true);
    selector.nextColumn();
    EXPECT_EQ(selector.getLines().at(0)->getYColumn(), speedCar);
    EXPECT_EQ(selector.getLines().at(1)->getYColumn(), speedBus);
    selector.nextColumn();
    EXPECT_EQ(selector.getLines().at(0)->getYColumn(), flowCar);
    EXPECT_EQ(selector.getLines().at(1)->getYColumn(), flowBus);
    selector.previousColumn();
    EXPECT_EQ(selector.getLines().at(0)->getYColumn(), flowCar) << "no wrap backwards while locked";
}
