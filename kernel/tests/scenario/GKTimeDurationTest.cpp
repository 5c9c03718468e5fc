#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/storage/GKDataStream.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTime>

TEST(GKTimeDurationTest, DefaultIsNullAndValid)
{
    GKTimeDuration zero;
    EXPECT_TRUE(zero.isNull());
    EXPECT_TRUE(zero.isValid());
    EXPECT_EQ(zero.toString(false), "00:00:00");
    EXPECT_EQ(zero.toString(true), "00:00:00,000");
}

TEST(GKTimeDurationTest, ValidityLimits)
{
    EXPECT_TRUE(GKTimeDuration(500, 59, 58, 999).isValid());
    GKTimeDuration atMark;
    EXPECT_TRUE(atMark.setHMS(500, 59, 59, 0));
    EXPECT_FALSE(atMark.isValid());

    GKTimeDuration tooLong;
    EXPECT_FALSE(tooLong.setHMS(10000, 0, 0, 0));
    EXPECT_EQ(quint64(tooLong.toMilliseconds()), GKTimeDuration::invalidMark);
    EXPECT_FALSE(GKTimeDuration::isValid(-1, 0, 0));
    EXPECT_FALSE(GKTimeDuration::isValid(0, 60, 0));

    GKTimeDuration wrapped;
    EXPECT_TRUE(wrapped.setHMS(0, 0, 0, -1));
    EXPECT_FALSE(wrapped.isValid());
}

TEST(GKTimeDurationTest, Components)
{
    const GKTimeDuration d = GKTimeDuration().addMSecs(3723500);
    EXPECT_EQ(d.hour(), 1);
    EXPECT_EQ(d.minute(), 2);
    EXPECT_EQ(d.second(), 3);
    EXPECT_EQ(d.msec(), 500);
    EXPECT_EQ(d.toString(false), "01:02:03,500");
    unsigned int ms = 0;
    EXPECT_EQ(d.toSeconds(&ms), 3723);
    EXPECT_EQ(ms, 500u);
    EXPECT_FLOAT_EQ(d.toMinutes(), 62.05f);
    EXPECT_FLOAT_EQ(d.toHours(), float(1.0 + 2.0 / 60.0 + 3.0 / 3600.0));
    EXPECT_EQ(d.toQTime(), QTime(1, 2, 3));

    const GKTimeDuration day = GKTimeDuration().addMSecs(90000000);
    EXPECT_EQ(day.hour(), 25);
    EXPECT_EQ(day.toString(false), "25:00:00");
    unsigned int rest = 0;
    EXPECT_EQ(day.toDays(&rest), 1);
    EXPECT_EQ(rest, 3600000u);
    EXPECT_FALSE(day.toQTime().isValid());
    EXPECT_EQ(GKTimeDuration(123, 4, 5, 0).toString(false), "123:04:05");
    EXPECT_EQ(GKTimeDuration(QTime(8, 30, 15, 250)).toMilliseconds(), 30615000);
}

TEST(GKTimeDurationTest, FromString)
{
    const struct
    {
        const char* text;
        qint64 ms;
    } cases[] = {
        { "12", 12 * 3600000LL },
        { "::30", 30 * 3600000LL },
        { "", 0 },
        { "abc", 0 },
        { "01:02:03.5", 3723005 },
        { "01:02:03.500", 3723500 },
        { "01:02:03,500", 3720000 },
        { "-5:00:00", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GKTimeDuration::fromString(c.text).toMilliseconds(), c.ms) << c.text;
    EXPECT_FALSE(GKTimeDuration::fromString("1:60:00").isValid());
}

TEST(GKTimeDurationTest, Arithmetic)
{
    const GKTimeDuration a(0, 0, 10, 0);
    const GKTimeDuration b(0, 0, 20, 0);
    EXPECT_FALSE((a - b).isValid());
    EXPECT_EQ((b - a).toMilliseconds(), 10000);
    EXPECT_EQ((a + b).toMilliseconds(), 30000);
    GKTimeDuration c = a;
    c += b;
    c -= a;
    EXPECT_EQ(c, b);
    EXPECT_EQ(b.msecsTo(a), -10000);
    EXPECT_EQ(GKTimeDuration().addMSecs(1500).secsTo(GKTimeDuration()), -1);
    EXPECT_EQ(a.addSecs(5).toMilliseconds(), 15000);
    EXPECT_EQ(a.addMSecs(-4000).toMilliseconds(), 6000);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b >= a);
    EXPECT_TRUE(a != b);
}

TEST(GKTimeDurationTest, DurationsBetweenTimes)
{
    const GKTimeDuration half(0, 30, 0, 0);
    EXPECT_EQ(GKTimeDuration::durationBetweenTimes(QTime(10, 0), QTime(9, 30)), half);
    EXPECT_EQ(GKTimeDuration::durationBetweenTimes(QTime(9, 30), QTime(10, 0)), half);
    EXPECT_EQ(
        GKTimeDuration::durationBetweenTimes(QTime(9, 30, 0, 250), QTime(9, 30, 1)).toMilliseconds(), 750);
    const QDateTime t(QDate(2024, 1, 1), QTime(23, 30));
    EXPECT_EQ(GKTimeDuration::durationBetweenTimes(t, t.addSecs(3600)).toMilliseconds(), 3600000);
    EXPECT_EQ(GKTimeDuration::durationBetweenTimes(t.addSecs(3600), t).toMilliseconds(), 3600000);
}

TEST(GKTimeDurationTest, StreamLayoutsByVersion)
{
    QByteArray current;
    {
        GKDataStream out(&current, QIODevice::WriteOnly);
        out.setVersion(1011);
        out << GKTimeDuration(1, 0, 0, 5);
    }
    GKTimeDuration read;
    GKDataStream in(current);
    in.setVersion(1011);
    in >> read;
    EXPECT_EQ(read.toMilliseconds(), 3600005);

    QByteArray old;
    {
        GKDataStream out(&old, QIODevice::WriteOnly);
        out.setVersion(1006);
        out << 90.7f;
    }
    GKDataStream oldIn(old);
    oldIn.setVersion(1006);
    oldIn >> read;
    EXPECT_EQ(read.toMilliseconds(), 90000);

    QDataStream plain(current);
    plain >> read;
    EXPECT_EQ(read.toMilliseconds(), 3600005);
}
