// The time axis of the time-series plots, the curve styles mapped onto the plotting library, and the
// min/max form's protocol.
#include "gui/timeseries/GKTimeSeriesScaleDraw.h"
#include "gui/tests/support/VemoraGuiTest.h"
#include "gui/timeseries/GKQwtCompat.h"
#include "gui/timeseries/GMinMaxLimits.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {
QString text(const GKTimeSeriesScaleDraw& draw, double value)
{
    return draw.label(value).text();
}
} // namespace

class GKTimeSeriesScaleDrawTest : public VemoraGuiTest
{
protected:
    /// The format with the AM/PM marker the system's clock adds.
    QString format(const GKTimeSeriesScaleDraw& draw, const char* base)
    {
        return QLatin1String(base) + (draw.isTwelveHour() ? QStringLiteral(" AP") : QString());
    }
};

TEST_F(GKTimeSeriesScaleDrawTest, TimeOfDayFormatsFollowStartAndStep)
{
    const struct
    {
        qint64 start, step;
        const char* format;
    } cases[] = {
        { 7 * 3600, 900000, "hh:mm" },
        { 7 * 3600 + 30, 900000, "hh:mm:ss" },
        { 7 * 3600, 90000, "hh:mm:ss" },
        { 7 * 3600, 1500, "hh:mm:ss.z" },
    };
    for (const auto& c : cases) {
        GKTimeSeriesScaleDraw draw;
        draw.useTimes(c.start, c.step);
        EXPECT_EQ(draw.getTimeFormat(), format(draw, c.format)) << c.start << " " << c.step;
    }
    GKTimeSeriesScaleDraw draw;
    draw.useTimes(7 * 3600, 900000);
    if (!draw.isTwelveHour())
        EXPECT_EQ(text(draw, 3), QStringLiteral("07:45"));
    // Thirty days of hours: the offset passes what 32 bits of milliseconds hold, and wraps at midnight.
    draw.useTimes(0, 3600000);
    if (!draw.isTwelveHour()) {
        EXPECT_EQ(text(draw, 24 * 30), QStringLiteral("00:00"));
        EXPECT_EQ(text(draw, 24 * 30 + 5), QStringLiteral("05:00"));
    }
}

TEST_F(GKTimeSeriesScaleDrawTest, SpansOfTwoDaysOrMoreCarryTheDate)
{
    GKTimeSeriesScaleDraw draw;
    const QTime eight(8, 0);
    draw.useTimes(QDateTime(QDate(2009, 12, 30), eight), QDateTime(QDate(2010, 1, 2), eight), 3600000);
    EXPECT_EQ(draw.getTimeFormat(), format(draw, "dd MM yyyy hh:mm"));
    if (!draw.isTwelveHour())
        EXPECT_EQ(text(draw, 1), QStringLiteral("30 12 2009 09:00"));
    draw.useTimes(QDateTime(QDate(2010, 3, 1), eight), QDateTime(QDate(2010, 3, 5), eight), 3600000);
    EXPECT_EQ(draw.getTimeFormat(), format(draw, "dd MM hh:mm"));
    // Less than two days: times of day, wrapping at midnight.
    draw.useTimes(
        QDateTime(QDate(2010, 3, 1), QTime(23, 0)), QDateTime(QDate(2010, 3, 2), QTime(1, 0)), 900000);
    EXPECT_EQ(draw.getTimeFormat(), format(draw, "hh:mm"));
    if (!draw.isTwelveHour()) {
        EXPECT_EQ(text(draw, 3), QStringLiteral("23:45"));
        EXPECT_EQ(text(draw, 4), QStringLiteral("00:00"));
    }
}

TEST_F(GKTimeSeriesScaleDrawTest, LabelListsAndPlainNumbers)
{
    GKTimeSeriesScaleDraw draw;
    EXPECT_EQ(text(draw, 5), QStringLiteral("5"));
    draw.useLabels({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") });
    EXPECT_EQ(text(draw, 2), QStringLiteral("c"));
    EXPECT_EQ(text(draw, 2.5), QString());
    EXPECT_EQ(text(draw, 4), QStringLiteral("4"));
    EXPECT_EQ(text(draw, -1), QStringLiteral("-1"));
    // Times given later take over; the list keeps priority once switched on again.
    draw.useTimes(7 * 3600, 900000);
    EXPECT_NE(text(draw, 2), QStringLiteral("c"));
    draw.setUseLabels(true);
    EXPECT_EQ(text(draw, 2), QStringLiteral("c"));
}

TEST_F(GKTimeSeriesScaleDrawTest, CurveStylesKeepTheirOwnNumbers)
{
    const struct
    {
        int style;
        QwtPlotCurve::CurveStyle expected;
    } cases[] = {
        { -1, QwtPlotCurve::Lines },
        { 0, QwtPlotCurve::NoCurve },
        { 1, QwtPlotCurve::Lines },
        { 2, QwtPlotCurve::Sticks },
        { 3, QwtPlotCurve::Steps },
        { 4, QwtPlotCurve::Dots },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GKCurveStyle(c.style), c.expected) << c.style;
}

TEST_F(GKTimeSeriesScaleDrawTest, LimitsFormShowsTwoDecimalsAndChangesNothingOnCancel)
{
    QWidget parent;
    double minimum = 1.5;
    double maximum = 20.0;
    QString shown;
    auto answer = [&](const QString& low, const QString& high, bool accept) {
        QTimer::singleShot(0, [&shown, low, high, accept] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = dialog->findChild<QLabel*>(QStringLiteral("minLabel"))->text();
            dialog->findChild<QLineEdit*>(QStringLiteral("minEdit"))->setText(low);
            dialog->findChild<QLineEdit*>(QStringLiteral("maxEdit"))->setText(high);
            accept ? dialog->accept() : dialog->reject();
        });
    };
    answer(QStringLiteral("2"), QStringLiteral("30"), false);
    EXPECT_FALSE(GKAskLimits(&parent, minimum, maximum, false));
    EXPECT_EQ(shown, QStringLiteral("Minimum (1.50):"));
    EXPECT_DOUBLE_EQ(minimum, 1.5);
    EXPECT_DOUBLE_EQ(maximum, 20.0);
    // Without locale a point separates decimals and other text reads as 0; the order is not checked.
    answer(QStringLiteral("35.25"), QStringLiteral("many"), true);
    EXPECT_TRUE(GKAskLimits(&parent, minimum, maximum, false));
    EXPECT_DOUBLE_EQ(minimum, 35.25);
    EXPECT_DOUBLE_EQ(maximum, 0.0);
}
