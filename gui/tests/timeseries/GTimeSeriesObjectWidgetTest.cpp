// The time-series widget: series gathered onto one grid, the graph views with their null points,
// stacking, limits and mean lines, the regression view, data mode and the settings handed on.
#include "gui/timeseries/GTimeSeriesObjectWidget.h"
#include "gui/tests/timeseries/TimeSeriesFixture.h"
#include "gui/timeseries/GKSingleTimeSeriesSelectorWidget.h"
#include "gui/timeseries/GTimeSeriesPlotPicker.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>

#include <memory>

class GTimeSeriesObjectWidgetTest : public TimeSeriesTest
{
protected:
    void SetUp() override
    {
        TimeSeriesTest::SetUp();
        GTimeSeriesObjectWidget::resetStaticSettings();
        widget = std::make_unique<GTimeSeriesObjectWidget>();
    }

    void TearDown() override
    {
        widget.reset();
        GTimeSeriesObjectWidget::resetStaticSettings();
        TimeSeriesTest::TearDown();
    }

    /// Shows the columns, one selector line each, as the user applies them.
    void show(const QVector<GKColumn*>& shown)
    {
        widget->setObject(section);
        GKTimeSeriesSelectorWidget* selector = widget->getSelector();
        while (selector->getLines().size() < shown.size())
            selector->addLine();
        for (int i = 0; i < shown.size(); ++i)
            selector->getLines().at(i)->setYColumn(shown.at(i));
        QMetaObject::invokeMethod(widget.get(), "applyTimeSeriesSelector");
    }

    void view(const char* slot) { QMetaObject::invokeMethod(widget.get(), slot); }

    QVector<QwtPlotCurve*> curves(bool legendOnly = true) const
    {
        QVector<QwtPlotCurve*> found;
        for (QwtPlotItem* item : widget->graph->itemList(QwtPlotItem::Rtti_PlotCurve))
            if (!legendOnly || item->testItemAttribute(QwtPlotItem::Legend))
                found << static_cast<QwtPlotCurve*>(item);
        return found;
    }

    QVector<double> markers() const
    {
        QVector<double> found;
        for (QwtPlotItem* item : widget->graph->itemList(QwtPlotItem::Rtti_PlotMarker))
            found << static_cast<QwtPlotMarker*>(item)->yValue();
        return found;
    }

    static QVector<QPointF> points(const QwtPlotCurve* curve)
    {
        QVector<QPointF> found;
        for (size_t i = 0; i < curve->dataSize(); ++i)
            found << curve->sample(int(i));
        return found;
    }

    std::unique_ptr<GTimeSeriesObjectWidget> widget;
};

TEST_F(GTimeSeriesObjectWidgetTest, SeriesOfDifferentPeriodsShareOneGrid)
{
    GKTSDescription* early = description(QStringLiteral("gridEarly"), 7 * 60, 9 * 60, 15);
    GKTSDescription* late = description(QStringLiteral("gridLate"), 8 * 60, 10 * 60, 15);
    late->setNullValue(-2);
    GKColumn* a = column(QStringLiteral("gridA"), { QStringLiteral("A") });
    GKColumn* b = column(QStringLiteral("gridB"), { QStringLiteral("B") });
    setSeries(section, a, early, QVector<double>(9, 1.0));
    setSeries(section, b, late, QVector<double>(9, 2.0));
    show({ a, b });
    ASSERT_EQ(widget->getValues().size(), 2);
    EXPECT_EQ(widget->getFrom().time(), QTime(7, 0));
    EXPECT_EQ(widget->getTo().time(), QTime(10, 0));
    EXPECT_EQ(widget->getIntervalMs(), 15 * 60 * 1000);
    const QVector<double>& first = widget->getValues().at(0);
    const QVector<double>& second = widget->getValues().at(1);
    ASSERT_EQ(first.size(), 13);
    EXPECT_DOUBLE_EQ(first.at(8), 1.0);
    EXPECT_DOUBLE_EQ(first.at(9), -1.0) << "after its last interval";
    EXPECT_DOUBLE_EQ(second.at(3), -2.0) << "its null value before 08:00";
    EXPECT_DOUBLE_EQ(second.at(4), 2.0);
    EXPECT_FALSE(widget->getPassesMidnight());
}

TEST_F(GTimeSeriesObjectWidgetTest, MidnightAndTheFirstSeriesThatExists)
{
    GKTSDescription* night = description(QStringLiteral("night"), 23 * 60, 25 * 60, 60);
    GKColumn* missing = column(QStringLiteral("nightMissing"), { QStringLiteral("M") });
    GKColumn* a = column(QStringLiteral("nightA"), { QStringLiteral("N") });
    setSeries(section, a, night, { 1, 2, 3 });
    show({ a });
    EXPECT_TRUE(widget->getPassesMidnight());
    ASSERT_EQ(widget->getValues().size(), 1);
    EXPECT_EQ(widget->getValues().first(), (QVector<double> { 1, 2, 3 }));
    // A column without a series adds nothing, not even to the period.
    Q_UNUSED(missing);
    EXPECT_EQ(widget->getFrom(), night->getFromTime());
}

TEST_F(GTimeSeriesObjectWidgetTest, SeriesNamesCarryTheLane)
{
    struct Case
    {
        const char* name;
        const char* expected;
    } cases[] = {
        { "flow lane 3_4_5_2", "Flow lane 2 (veh/h)" },
        { "flow lane 3_4", "Flow (veh/h)" },
    };
    GKTSDescription* period = description(QStringLiteral("lanes"), 7 * 60, 8 * 60, 15);
    for (const Case& each : cases) {
        GKColumn* made = sectionType->addColumn(
            QString::fromLatin1(each.name), QStringLiteral("Flow"), GKColumn::TimeSerie, GKColumn::eExternal);
        made->setOriginator(replication);
        made->setContentName({ QStringLiteral("Flow %1").arg(each.name) });
        made->setConversion(GKColumn::eNoConversion, QStringLiteral("veh/h"), QStringLiteral("veh/h"));
        setSeries(section, made, period, { 1, 2 });
        widget.reset(new GTimeSeriesObjectWidget());
        show({ made });
        ASSERT_EQ(widget->getSeriesNames().size(), 1) << each.name;
        EXPECT_EQ(widget->getSeriesNames().first(), QString::fromLatin1(each.expected));
    }
}

TEST_F(GTimeSeriesObjectWidgetTest, TrailingNullsAreNotDrawnAndMiddleOnesAre)
{
    GKTSDescription* period = description(QStringLiteral("nulls"), 7 * 60, 9 * 60, 15);
    period->setNullValue(-5);
    GKColumn* trailing = column(QStringLiteral("nullTrailing"), { QStringLiteral("T") });
    GKColumn* middle = column(QStringLiteral("nullMiddle"), { QStringLiteral("U") });
    setSeries(section, trailing, period, { 2, 4, 6, 8, 10, 12, -5, -5, -5 });
    setSeries(section, middle, period, { 2, -5, 6, 8, 10, 12, 14, 16, 18 });
    widget->meanCheck->setChecked(true);
    show({ trailing, middle });
    view("graphMode");
    const auto drawn = curves();
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(drawn.at(0)->dataSize(), 6u);
    EXPECT_EQ(drawn.at(1)->dataSize(), 9u);
    EXPECT_DOUBLE_EQ(drawn.at(1)->sample(1).y(), -5.0);
    const QVector<double> means = markers();
    ASSERT_EQ(means.size(), 2);
    EXPECT_DOUBLE_EQ(means.at(0), 7.0);
    EXPECT_DOUBLE_EQ(means.at(1), (2 - 5 + 6 + 8 + 10 + 12 + 14 + 16 + 18) / 9.0);
}

TEST_F(GTimeSeriesObjectWidgetTest, StackedAreasStartAtZero)
{
    GKTSDescription* period = description(QStringLiteral("stack"), 7 * 60, 7 * 60 + 15, 15);
    GKColumn* a = column(QStringLiteral("stackA"), { QStringLiteral("A") });
    GKColumn* b = column(QStringLiteral("stackB"), { QStringLiteral("B") });
    setSeries(section, a, period, { 1, 2 }, { 0.5, 0.5 });
    setSeries(section, b, period, { 3, 4 }, { 0.5, 0.5 });
    widget->meanCheck->setChecked(true);
    widget->deviationCheck->setChecked(true);
    show({ a, b });
    view("areaSumMode");
    auto drawn = curves(false);
    ASSERT_EQ(drawn.size(), 2) << "no deviation band when stacked";
    // The plot lists its items by z.
    if (drawn.at(0)->title().text() != QLatin1String("A"))
        std::swap(drawn[0], drawn[1]);
    EXPECT_EQ(points(drawn.at(1)), (QVector<QPointF> { { 0, 4 }, { 1, 6 } }));
    EXPECT_GT(drawn.at(0)->z(), drawn.at(1)->z());
    EXPECT_NE(drawn.at(0)->brush().style(), Qt::NoBrush);
    EXPECT_DOUBLE_EQ(widget->getAxisMin(QwtPlot::yLeft), 0.0);
    EXPECT_EQ(markers(), (QVector<double> { 1.5, 3.5 }));
    // In the line view the same series draw their bands.
    view("graphMode");
    EXPECT_EQ(curves(false).size(), 6);
}

TEST_F(GTimeSeriesObjectWidgetTest, UserLimitsWidenToTheData)
{
    GKTSDescription* period = description(QStringLiteral("limits"), 7 * 60, 7 * 60 + 30, 15);
    GKColumn* a = column(QStringLiteral("limitsA"), { QStringLiteral("A") });
    setSeries(section, a, period, { 20, 150, 40 });
    show({ a });
    // Reversed limits change nothing.
    QMetaObject::invokeMethod(widget.get(), "minMaxChanged", Q_ARG(double, 10), Q_ARG(double, 5));
    EXPECT_DOUBLE_EQ(widget->getAxisMax(QwtPlot::yLeft), 150.0);
    QMetaObject::invokeMethod(widget.get(), "minMaxChanged", Q_ARG(double, 0), Q_ARG(double, 100));
    EXPECT_EQ(widget->getAdjustLimitsMode(), GTimeSeriesObjectWidget::eLimitsToThisObject);
    for (QAction* action : widget->actionButton->menu()->actions().last()->menu()->actions())
        if (action->text() == QLatin1String("User defined"))
            action->trigger();
    EXPECT_EQ(widget->getAdjustLimitsMode(), GTimeSeriesObjectWidget::eLimitsUserDefined);
    const QwtScaleDiv& scale = widget->graph->axisScaleDiv(QwtPlot::yLeft);
    EXPECT_DOUBLE_EQ(scale.lowerBound(), 0.0);
    EXPECT_DOUBLE_EQ(scale.upperBound(), 150.0);
}

TEST_F(GTimeSeriesObjectWidgetTest, RegressionViewNeedsTwoSeries)
{
    GKTSDescription* period = description(QStringLiteral("regression"), 7 * 60, 7 * 60 + 30, 15);
    GKColumn* a = column(QStringLiteral("regA"), { QStringLiteral("A") });
    GKColumn* b = column(QStringLiteral("regB"), { QStringLiteral("B") });
    GKColumn* c = column(QStringLiteral("regC"), { QStringLiteral("C") });
    setSeries(section, a, period, { 1, 2, 3 });
    setSeries(section, b, period, { 2, 4, 6 });
    setSeries(section, c, period, { 5, 5, 5 });
    show({ a, b, c });
    view("graphMode");
    ASSERT_EQ(curves().size(), 3);
    view("regressionMode");
    EXPECT_EQ(widget->graph->title().text(),
        QStringLiteral("Regression can only be calculated between two time series."));
    EXPECT_EQ(curves().size(), 1) << "the earlier curves are gone";
    EXPECT_TRUE(widget->regressionLineLabel->text().isEmpty());

    widget.reset(new GTimeSeriesObjectWidget());
    show({ a, b });
    view("regressionMode");
    EXPECT_TRUE(widget->graph->title().text().isEmpty());
    EXPECT_TRUE(widget->regressionLineLabel->text().startsWith(QLatin1String("y = 0 + 2 x")))
        << qPrintable(widget->regressionLineLabel->text());
    EXPECT_TRUE(widget->getPicker()->getRegressionMode());
}

TEST_F(GTimeSeriesObjectWidgetTest, DataModePadsLabelsAndHidesObjectControls)
{
    struct Case
    {
        QVector<int> counts;
        int labels;
    } cases[] = { { { 12 }, 22 }, { { 10 }, 11 }, { { 11 }, 11 }, { { 12, 12 }, 32 } };
    for (const Case& each : cases) {
        GTimeSeriesObjectWidget data;
        for (int count : each.counts)
            data.addData(nullptr, QStringLiteral("S"), QVector<QString>(count, QStringLiteral("x")),
                QVector<double>(count, 1.0));
        EXPECT_EQ(data.getLabels().size(), each.labels) << each.counts.size() << " " << each.counts.first();
        EXPECT_EQ(data.getMode(), GTimeSeriesObjectWidget::eDataMode);
        EXPECT_TRUE(data.areaButton->isHidden());
        EXPECT_TRUE(data.nextButton->isHidden());
    }
}

TEST_F(GTimeSeriesObjectWidgetTest, DataModeSeriesSurviveTheCheckBoxes)
{
    widget->addData(nullptr, QStringLiteral("Observed"), { "a", "b", "c" }, { 1, 2, 3 });
    widget->addData(nullptr, QStringLiteral("Simulated"), { "a", "b", "c" }, { 2, 3, 4 });
    widget->meanCheck->click();
    EXPECT_EQ(widget->getValues().size(), 2);
    EXPECT_EQ(markers().size(), 2);
    widget->clear();
    EXPECT_TRUE(widget->getValues().isEmpty());
    EXPECT_TRUE(curves().isEmpty());
}

TEST_F(GTimeSeriesObjectWidgetTest, SettingsPassToTheNextWidgetOfTheType)
{
    GKTSDescription* period = description(QStringLiteral("handOn"), 7 * 60, 8 * 60, 15);
    GKColumn* a = column(QStringLiteral("handOnA"), { QStringLiteral("A") });
    GKColumn* b = column(QStringLiteral("handOnB"), { QStringLiteral("B") });
    setSeries(section, a, period, { 1, 2 });
    setSeries(section, b, period, { 3, 4 });
    show({ a, b });
    view("areaMode");
    widget->editionCancelled();
    GTimeSeriesObjectWidget next;
    next.setObject(section);
    EXPECT_EQ(next.getCurrentViewMode(), GTimeSeriesObjectWidget::eAreaView);
    EXPECT_EQ(next.getSelector()->getLines().size(), 2);
    EXPECT_EQ(next.getValues().size(), 2);
}

TEST_F(GTimeSeriesObjectWidgetTest, PickerFindsObjectsByPosition)
{
    GTimeSeriesPlotPicker* picker = widget->getPicker();
    picker->setPointObjects({ section, replication, section, replication });
    const struct
    {
        double x;
        int index;
        bool found;
    } cases[] = { { 2.5, 3, true }, { 2.49, 2, true }, { -0.6, -1, false }, { 3.6, 4, false } };
    for (const auto& each : cases) {
        const auto hit = picker->getObjectInX(QPointF(each.x, 0));
        EXPECT_EQ(hit.second, each.index) << each.x;
        EXPECT_EQ(hit.first != nullptr, each.found) << each.x;
    }
    const QString tracker = picker->trackerTextF(QPointF(1.2, 57.5)).text();
    EXPECT_EQ(tracker,
        QStringLiteral("%1 %2: 57.5")
            .arg(replication->getType()->getExternalName(), replication->getExtendedId()));
}
