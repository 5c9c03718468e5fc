// A section of the build's demo project with two result series (flow and speed of one replication,
// quarter-hour intervals) in the time-series widget, grabbed into build/screenshots/demo-chart.png.
// Project files keep no series, so the test gives the section its series as a simulation run would.
#include "gui/tests/support/DemoProjectTest.h"
#include "gui/timeseries/GKSingleTimeSeriesSelectorWidget.h"
#include "gui/timeseries/GTimeSeriesObjectWidget.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <cmath>

namespace {
class DemoChartGLTest : public DemoProjectTest
{
};
} // namespace

TEST_F(DemoChartGLTest, ASectionShowsItsSeriesOnATimeAxis)
{
    auto* section = firstOf<GKSection>("GKSection");
    ASSERT_NE(section, nullptr);
    GKObject* replication = GKSystem::newObject(QStringLiteral("GKReplication"), model, -1, true);
    ASSERT_NE(replication, nullptr);
    replication->setName(QStringLiteral("Replication"));
    GKType* type = section->getType();
    GKTSDescription* quarter
        = GKTSDescription::getCreateDescription(QStringLiteral("DemoChart quarter hours"));
    quarter->setTime(QDateTime(QDate(2026, 3, 2), QTime(7, 0)), QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
        GKTimeDuration(0, 15, 0, 0));
    quarter->setTypeName(QStringLiteral("GKSection"));
    const struct
    {
        const char* name;
        const char* content;
        const char* unit;
        double base, swing;
    } series[] = { { "GKSection::demoChartFlow", "Flow", "veh/h", 900, 500 },
        { "GKSection::demoChartSpeed", "Speed", "km/h", 60, -25 } };
    QVector<GKColumn*> columns;
    for (const auto& each : series) {
        GKColumn* column = type->addColumn(QString::fromLatin1(each.name), QString::fromLatin1(each.content),
            GKColumn::TimeSerie, GKColumn::eExternal);
        column->setOriginator(replication);
        column->setContentName({ QString::fromLatin1(each.content) });
        column->setConversion(
            GKColumn::eNoConversion, QString::fromLatin1(each.unit), QString::fromLatin1(each.unit));
        // A morning peak around 08:15.
        for (int i = 0; i < 13; ++i)
            section->setDataValueInTS(
                column, -1, each.base + each.swing * std::exp(-std::pow((i - 5) / 3.0, 2)), 20, quarter, 0);
        columns << column;
    }

    GTimeSeriesObjectWidget chart;
    chart.resize(810, 466);
    chart.setObject(section);
    chart.getSelector()->addLine();
    for (int i = 0; i < columns.size(); ++i)
        chart.getSelector()->getLines().at(i)->setYColumn(columns.at(i));
    chart.meanCheck->setChecked(true);
    QMetaObject::invokeMethod(&chart, "graphMode");
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    ASSERT_EQ(chart.getValues().size(), 2);
    EXPECT_EQ(chart.getFrom().time(), QTime(7, 0));
    EXPECT_EQ(chart.getValues().first().size(), 13);

    const QImage image = chart.grab().toImage();
    const QString shots = buildFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(image.save(shots + QStringLiteral("/demo-chart.png")));
    // The first series is drawn in the ramp's first colour, the second on the right axis.
    int first = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            first += QColor(image.pixel(x, y)) == QColor(255, 0, 0) ? 1 : 0;
    EXPECT_GT(first, 50);
    EXPECT_TRUE(chart.graph->axisEnabled(QwtPlot::yRight));
    const QPoint corner = chart.graph->canvas()->mapTo(&chart, QPoint(3, 3));
    EXPECT_EQ(QColor(image.pixel(corner)), QColor(Qt::white));
}
