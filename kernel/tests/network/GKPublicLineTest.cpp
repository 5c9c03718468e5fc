// Public lines with their stops in route order, stops, plans, timetables, schedules and departures: the
// operations, the records at each layout and the deletions.
#include "kernel/network/GKPublicLine.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/network/GKBusStop.h"
#include "kernel/network/GKPublicLinePlan.h"
#include "kernel/network/GKPublicLineTimeTable.h"
#include "kernel/network/GKPublicLineTimeTableSchedule.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <memory>

class GKPublicLineTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        A = straightSection(100, 2);
        B = straightSection(100, 2);
        C = straightSection(100, 2);
        line = create<GKPublicLine>("GKPublicLine");
        ASSERT_NE(line, nullptr);
    }

    GKBusStop* stopOn(GKSection* section, float position = 20.0f)
    {
        auto* stop = create<GKBusStop>("GKBusStop");
        stop->setSection(section);
        stop->setLength(10.0f);
        stop->setPosition(position);
        return stop;
    }

    GKPublicLineTimeTable* timetableOf(GKPublicLine* owner)
    {
        auto* timetable = create<GKPublicLineTimeTable>("GKPublicLineTimeTable");
        owner->addTimeTable(timetable);
        return timetable;
    }

    static GKPublicLineTimeTableSchedule* scheduleAt(GKPublicLineTimeTable* timetable, const QTime& start)
    {
        GKPublicLineTimeTableSchedule* schedule = timetable->createNewSchedule();
        schedule->setTime(start);
        timetable->addSchedule(schedule);
        return schedule;
    }

    static GKPublicLineTimeTableDeparture departureAt(
        const GKTimeDuration& mean, GKVehicle* vehicle = nullptr)
    {
        GKPublicLineTimeTableDeparture departure;
        departure.setMeanTime(mean);
        departure.setVehicle(vehicle);
        return departure;
    }

    bool interested(GKObject* object, GKObject* holder) const
    {
        return model->getInterests(object).contains(holder);
    }

    GKSection* A = nullptr;
    GKSection* B = nullptr;
    GKSection* C = nullptr;
    GKPublicLine* line = nullptr;
};

TEST_F(GKPublicLineTest, StopsFollowTheRoute)
{
    line->setRoute({ A, B });
    GKBusStop* onB = stopOn(B);
    GKBusStop* onA = stopOn(A);
    line->addStop(onB);
    line->addStop(onA);
    EXPECT_EQ(line->getStops(), (QVector<GKBusStop*> { onA, onB }));
    EXPECT_TRUE(interested(onA, line) && interested(onB, line));

    // On a section passed once, the stop added last takes the place.
    GKBusStop* otherOnA = stopOn(A, 50.0f);
    line->addStop(otherOnA);
    EXPECT_EQ(line->getStops(), (QVector<GKBusStop*> { otherOnA, onB }));

    // A stop off the route is dropped, its interest stays.
    GKBusStop* onC = stopOn(C);
    line->addStop(onC);
    EXPECT_FALSE(line->isStopUsed(onC));
    EXPECT_TRUE(interested(onC, line));

    line->removeStop(onB);
    EXPECT_EQ(line->getStops(), (QVector<GKBusStop*> { otherOnA }));
    EXPECT_FALSE(interested(onB, line));
    line->removeStops(A);
    EXPECT_TRUE(line->getStops().isEmpty());

    GKPublicLine* empty = create<GKPublicLine>("GKPublicLine");
    empty->addStop(onA);
    EXPECT_TRUE(empty->getStops().isEmpty());
    EXPECT_TRUE(interested(onA, empty));
}

TEST_F(GKPublicLineTest, SectionsPassedTwiceKeepTheirStopsInPassOrder)
{
    GKBusStop* a1 = stopOn(A, 10.0f);
    GKBusStop* a2 = stopOn(A, 60.0f);
    GKBusStop* b = stopOn(B);
    struct Case
    {
        const char* what;
        QVector<GKBusStop*> listed;
        QVector<GKBusStop*> expected;
    };
    const Case cases[] = {
        { "one stop a pass, in route order", { a1, b, a2 }, { a1, b, a2 } },
        { "stop of the second pass only", { b, a2 }, { b, a2 } },
        { "stop of the first pass only", { a1, b }, { a1, b } },
        { "out of order, nothing lost", { b, a2, a1 }, { a2, b, a1 } },
        { "the same stop on both passes", { a1, b, a1 }, { a1, b, a1 } },
        { "more stops than passes keep the last two", { a1, a2, b, a1 }, { a2, b, a1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line->clear();
        line->setRoute({ A, B, A });
        line->setStops(c.listed);
        // A read project orders the stops again; a list already in order comes out unchanged.
        GKDataStream stream;
        line->postRestore(stream);
        EXPECT_EQ(line->getStops(), c.expected);
        line->postRestore(stream);
        EXPECT_EQ(line->getStops(), c.expected);
    }
}

TEST_F(GKPublicLineTest, TimetablesBelongToTheLine)
{
    GKPublicLineTimeTable* timetable = timetableOf(line);
    line->addTimeTable(timetable);
    EXPECT_EQ(line->getTimeTables().size(), 1);
    EXPECT_EQ(timetable->getPublicLine(), line);
    EXPECT_EQ(timetable->getDataValueInt(column("GKPublicLineTimeTable::lineAtt")), int(line->getId()));
    auto* loose = create<GKPublicLineTimeTable>("GKPublicLineTimeTable");
    EXPECT_EQ(loose->getDataValueInt(column("GKPublicLineTimeTable::lineAtt")), 0);

    line->setRoute({ A });
    line->addStop(stopOn(A));
    line->clear();
    EXPECT_TRUE(line->getRoute().isEmpty());
    EXPECT_TRUE(line->getStops().isEmpty());
    EXPECT_EQ(line->getTimeTables().size(), 1);
}

TEST_F(GKPublicLineTest, BusStopColumnsAndLanes)
{
    GKBusStop* stop = stopOn(A);
    EXPECT_EQ(stop->getDataValueInt(column("GKBusStop::stopTypeAtt")), int(GKBusStop::eNormal));
    EXPECT_EQ(stop->getDataValueInt(column("GKBusStop::capacityAtt")), 0);
    EXPECT_FALSE(stop->getDataValueBool(column("GKBusStop::stoppedVehiclesMoveToFrontAtt")));
    EXPECT_DOUBLE_EQ(stop->getDataValueDouble(column("GKBusStop::distanceToStopAtt")), 200.0);
    EXPECT_EQ(column("GKBusStop::distanceToStopAtt")->getConversion(), GKColumn::eLengthConversion);
    EXPECT_FALSE(column("GKBusStop::linesAtt")->isEditable());
    EXPECT_TRUE(stop->oneLane());
    EXPECT_FALSE(stop->manyLanes() || stop->allLanes() || stop->fixedWidth() || stop->fixedLane()
        || stop->canBePlacedOutside());
    EXPECT_TRUE(stop->allowClipboardOperations());

    const auto lines = [&]() {
        bool owned = false;
        std::unique_ptr<QVariant> value(stop->getDataValue(column("GKBusStop::linesAtt"), &owned));
        EXPECT_TRUE(owned);
        return value ? value->toStringList() : QStringList();
    };
    EXPECT_TRUE(lines().isEmpty());
    GKPublicLine* second = create<GKPublicLine>("GKPublicLine");
    for (GKPublicLine* each : { second, line }) {
        each->setRoute({ A });
        each->addStop(stop);
    }
    EXPECT_EQ(lines(), (QStringList { line->getExtendedId(), second->getExtendedId() }));
}

TEST_F(GKPublicLineTest, PlansSelectTimetables)
{
    GKPublicLine* other = create<GKPublicLine>("GKPublicLine");
    GKVehicle* bus = newVehicle({});
    GKPublicLineTimeTable* first = timetableOf(line);
    GKPublicLineTimeTable* second = timetableOf(line);
    GKPublicLineTimeTable* third = timetableOf(other);
    scheduleAt(first, QTime(7, 0))->addDepartureTime(departureAt(GKTimeDuration(0, 10, 0, 0), bus));
    scheduleAt(third, QTime(8, 0))->addDepartureTime(departureAt(GKTimeDuration(0, 5, 0, 0), bus));
    scheduleAt(third, QTime(9, 0))->addDepartureTime(departureAt(GKTimeDuration(0, 5, 0, 0)));

    auto* plan = create<GKPublicLinePlan>("GKPublicLinePlan");
    EXPECT_TRUE(plan->isEmpty());
    for (GKPublicLineTimeTable* timetable : { first, first, second, third })
        plan->addTimeTable(timetable);
    EXPECT_EQ(plan->getTimeTables().size(), 3);
    EXPECT_EQ(plan->getNbPTLines(), 2);
    EXPECT_TRUE(plan->uses(line) && plan->uses(other));
    EXPECT_FALSE(plan->uses(create<GKPublicLine>("GKPublicLine")));
    EXPECT_EQ(plan->getUsedVehicles(), (QSet<GKVehicle*> { bus }));
    plan->removeTimeTables();
    EXPECT_TRUE(plan->isEmpty());
    EXPECT_EQ(model->getCatalog().find(first->getId()), first);
}

TEST_F(GKPublicLineTest, SchedulesSortByStartWithNullsInAStrictOrder)
{
    GKPublicLineTimeTable* timetable = timetableOf(line);
    GKPublicLineTimeTableSchedule* eight = scheduleAt(timetable, QTime(8, 0));
    timetable->addSchedule(nullptr);
    GKPublicLineTimeTableSchedule* half = scheduleAt(timetable, QTime(6, 30));
    GKPublicLineTimeTableSchedule* none = scheduleAt(timetable, QTime());
    GKPublicLineTimeTableSchedule* quarter = scheduleAt(timetable, QTime(7, 15));
    GKDataStream stream;
    timetable->postRestore(stream);
    EXPECT_EQ(timetable->getSchedules(),
        (QVector<GKPublicLineTimeTableSchedule*> { none, half, quarter, eight, nullptr }));
    timetable->removeSchedule(nullptr);
    timetable->removeSchedule(none);
    delete none;
}

TEST_F(GKPublicLineTest, StopTimesAndDepartures)
{
    GKBusStop* stop = stopOn(A);
    GKPublicLineTimeTableSchedule schedule;
    EXPECT_EQ(schedule.getStopTime(stop).mean, 0.0f);
    EXPECT_TRUE(schedule.getStopTimes().isEmpty());

    schedule.setPedestrians(stop, 2.0f, 1.0f, 3.0f, 1.0f);
    schedule.setStopTime(stop, 30.0f, 5.0f, 0.0f);
    GKPublicLineTimeTableScheduleStopTime record = schedule.getStopTime(stop);
    EXPECT_EQ(record.mean, 30.0f);
    EXPECT_EQ(record.alightingMean, 2.0f);
    EXPECT_EQ(record.boardingMean, 3.0f);
    schedule.addStop(stop);
    record = schedule.getStopTime(stop);
    EXPECT_EQ(record.mean, 0.0f);
    EXPECT_EQ(record.deviation, 0.0f);
    EXPECT_EQ(record.alightingDeviation, 1.0f);

    schedule.addDepartureTime(departureAt(GKTimeDuration(8, 0, 0, 0)));
    schedule.getDepartureTime(3);
    EXPECT_EQ(schedule.getDepartureTimes().size(), 4);
    schedule.removeDepartureTime(5);
    EXPECT_EQ(schedule.getDepartureTimes().size(), 4);
    schedule.setDepartureTime(5, departureAt(GKTimeDuration(9, 0, 0, 0)));
    EXPECT_EQ(schedule.getDepartureTimes().size(), 6);
    EXPECT_EQ(schedule.getDepartureTimes().at(5).getMeanTime(), GKTimeDuration(9, 0, 0, 0));
}

TEST_F(GKPublicLineTest, RecordsReadBackAtTheCurrentLayout)
{
    line->setRoute({ A, B });
    GKBusStop* onA = stopOn(A);
    GKBusStop* onB = stopOn(B);
    line->addStop(onB);
    line->addStop(onA);
    GKVehicle* bus = newVehicle({});
    GKPublicLineTimeTable* timetable = timetableOf(line);
    GKPublicLineTimeTableSchedule* schedule = scheduleAt(timetable, QTime(7, 30));
    schedule->setDepartureType(GKPublicLineTimeTableSchedule::eFixed);
    schedule->setStopTime(onB, 30.0f, 5.0f, 1.5f);
    schedule->setPedestrians(onB, 2.0f, 1.0f, 3.0f, 0.5f);
    schedule->setStopTime(onA, 12.0f, 2.0f, 0.0f);
    GKPublicLineTimeTableDeparture late = departureAt(GKTimeDuration(8, 10, 0, 0), bus);
    late.setLinkLine(line);
    late.setLinkDelayTime(QTime(0, 2, 30));
    late.setDeviationTime(GKTimeDuration(0, 0, 45, 0));
    schedule->addDepartureTime(late);
    schedule->addDepartureTime(departureAt(GKTimeDuration(7, 50, 0, 0)));
    schedule->addDepartureTime(departureAt(GKTimeDuration(8, 0, 0, 0)));

    auto* lineCopy = create<GKPublicLine>("GKPublicLine");
    ASSERT_TRUE(recordRoundTrip(line, lineCopy, model));
    EXPECT_EQ(lineCopy->getRoute(), line->getRoute());
    EXPECT_EQ(lineCopy->getStops(), line->getStops());
    EXPECT_EQ(lineCopy->getTimeTables(), line->getTimeTables());

    auto* copy = create<GKPublicLineTimeTable>("GKPublicLineTimeTable");
    ASSERT_TRUE(recordRoundTrip(timetable, copy, model));
    ASSERT_EQ(copy->getSchedules().size(), 1);
    const GKPublicLineTimeTableSchedule* read = copy->getSchedules().first();
    EXPECT_EQ(read->getTime(), QTime(7, 30));
    EXPECT_EQ(read->getDepartureType(), GKPublicLineTimeTableSchedule::eFixed);
    const GKPublicLineTimeTableScheduleStopTime b = read->getStopTime(onB);
    EXPECT_EQ(b.offset, 1.5f);
    EXPECT_EQ(b.boardingDeviation, 0.5f);
    EXPECT_EQ(read->getStopTime(onA).mean, 12.0f);
    // Departures come back in mean-time order.
    const auto& departures = read->getDepartureTimes();
    ASSERT_EQ(departures.size(), 3);
    EXPECT_EQ(departures.at(0).getMeanTime(), GKTimeDuration(7, 50, 0, 0));
    EXPECT_EQ(departures.at(2).getMeanTime(), GKTimeDuration(8, 10, 0, 0));
    EXPECT_EQ(departures.at(2).getVehicle(), bus);
    EXPECT_EQ(departures.at(2).getLinkLine(), line);
    EXPECT_EQ(departures.at(2).getLinkDelayTime(), QTime(0, 2, 30));
    EXPECT_EQ(departures.at(2).getDeviationTime(), GKTimeDuration(0, 0, 45, 0));

    // The same schedule writes the same bytes whatever the order its stops were given in.
    GKPublicLineTimeTableSchedule reversed;
    reversed.setTime(QTime(7, 30));
    reversed.setStopTime(onA, 1.0f, 0.0f, 0.0f);
    reversed.setStopTime(onB, 1.0f, 0.0f, 0.0f);
    GKPublicLineTimeTableSchedule forward = reversed;
    EXPECT_EQ(writeRecord(&reversed, [&](GKDataStream& out) { prepareModelStream(out, model); }),
        writeRecord(&forward, [&](GKDataStream& out) { prepareModelStream(out, model); }));
}

TEST_F(GKPublicLineTest, OlderSchedulesLeaveOutWhatTheirLayoutLacks)
{
    GKBusStop* stop = stopOn(A);
    GKVehicle* bus = newVehicle({});
    struct Case
    {
        unsigned int version;
        bool offset;
        bool alighting;
        bool boarding;
        bool linkDelay;
    };
    const Case cases[] = {
        { 1000, false, false, false, false },
        { 1001, false, false, false, false },
        { 1002, true, false, false, false },
        { 1003, true, false, false, true },
        { 1004, true, true, false, true },
        { 1005, true, true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QMap<QString, unsigned int> versions { { "GKPublicLineTimeTable", c.version } };
        QByteArray data;
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepareModelStream(out, model, versions);
        out << QTime(6, 0);
        out.storeReference(stop, GKDataStream::eReferencedObject);
        out << 20.0f << 4.0f;
        if (c.offset)
            out << 1.0f;
        if (c.alighting)
            out << 2.0f << 0.5f;
        if (c.boarding)
            out << 3.0f << 0.25f;
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        out << qint32(0) << qint32(1);
        if (c.version == 1000)
            out << QTime(0, 12, 0) << QTime(0, 1, 0);
        else
            out << GKTimeDuration(0, 12, 0, 0) << GKTimeDuration(0, 1, 0, 0);
        out.storeReference(bus, GKDataStream::eReferencedObject);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        if (c.linkDelay)
            out << QTime(0, 3, 0);

        GKDataStream in(data);
        prepareModelStream(in, model, versions);
        GKPublicLineTimeTableSchedule schedule;
        schedule.restore(in);
        ASSERT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
        const GKPublicLineTimeTableScheduleStopTime r = schedule.getStopTime(stop);
        EXPECT_EQ(r.mean, 20.0f);
        EXPECT_EQ(r.offset, c.offset ? 1.0f : 0.0f);
        EXPECT_EQ(r.alightingDeviation, c.alighting ? 0.5f : 0.0f);
        EXPECT_EQ(r.boardingDeviation, c.boarding ? 0.25f : 0.0f);
        ASSERT_EQ(schedule.getDepartureTimes().size(), 1);
        const GKPublicLineTimeTableDeparture& d = schedule.getDepartureTimes().first();
        EXPECT_EQ(d.getMeanTime(), GKTimeDuration(0, 12, 0, 0));
        EXPECT_EQ(d.getDeviationTime(), GKTimeDuration(0, 1, 0, 0));
        EXPECT_EQ(d.getVehicle(), bus);
        EXPECT_EQ(d.getLinkDelayTime(), c.linkDelay ? QTime(0, 3, 0) : QTime());
    }
}

TEST_F(GKPublicLineTest, DamagedTimetableCountsStopTheRead)
{
    QByteArray data;
    GKDataStream out(&data, QIODevice::WriteOnly);
    prepareModelStream(out, model);
    GKObject plain;
    plain.setType(model->getType("GKPublicLineTimeTable"));
    plain.store(out);
    out << qint32(50000000);
    GKDataStream in(data);
    prepareModelStream(in, model);
    auto* timetable = create<GKPublicLineTimeTable>("GKPublicLineTimeTable");
    timetable->restore(in);
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_TRUE(timetable->getSchedules().isEmpty());
}

TEST_F(GKPublicLineTest, RepairAfterARead)
{
    line->setRoute({ A });
    GKBusStop* kept = stopOn(A);
    GKBusStop* gone = stopOn(A, 60.0f);
    GKBusStop* invalid = stopOn(B);
    GKPublicLineTimeTable* timetable = timetableOf(line);
    GKPublicLineTimeTable* invalidTimetable = timetableOf(line);
    GKPublicLineTimeTableSchedule* schedule = scheduleAt(timetable, QTime(7, 0));
    schedule->setStopTime(kept, 10.0f, 0.0f, 0.0f);
    schedule->setStopTime(gone, 10.0f, 0.0f, 0.0f);
    line->setStops({ kept, nullptr, invalid });
    auto* plan = create<GKPublicLinePlan>("GKPublicLinePlan");
    plan->addTimeTable(timetable);
    plan->addTimeTable(invalidTimetable);
    plan->addTimeTable(nullptr);

    GKDataStream stream;
    stream.invalidateRestoredObject(invalid);
    stream.invalidateRestoredObject(invalidTimetable);
    EXPECT_TRUE(line->checkForValidity(stream));
    EXPECT_EQ(line->getStops(), (QVector<GKBusStop*> { kept }));
    EXPECT_EQ(line->getTimeTables(), (QVector<GKPublicLineTimeTable*> { timetable }));
    EXPECT_TRUE(plan->checkForValidity(stream));
    EXPECT_EQ(plan->getTimeTables(), (QVector<const GKPublicLineTimeTable*> { timetable }));
    line->postRestore(stream);
    EXPECT_TRUE(schedule->getStopTimes().contains(kept));
    EXPECT_FALSE(schedule->getStopTimes().contains(gone));
    EXPECT_TRUE(interested(kept, line));

    EXPECT_TRUE(timetable->checkForValidity(stream));
    GKDataStream lineGone;
    lineGone.invalidateRestoredObject(line);
    EXPECT_FALSE(timetable->checkForValidity(lineGone));
    EXPECT_EQ(timetable->getPublicLine(), nullptr);
    auto* unlisted = create<GKPublicLineTimeTable>("GKPublicLineTimeTable");
    EXPECT_FALSE(unlisted->checkForValidity(stream));
}

TEST_F(GKPublicLineTest, DeletingAStopTakesItOutOfLinesAndSchedules)
{
    line->setRoute({ A, B });
    GKBusStop* onA = stopOn(A);
    GKBusStop* onB = stopOn(B);
    line->addStop(onA);
    line->addStop(onB);
    GKPublicLineTimeTableSchedule* schedule = scheduleAt(timetableOf(line), QTime(7, 0));
    schedule->setStopTime(onA, 30.0f, 5.0f, 0.0f);
    schedule->setPedestrians(onA, 2.0f, 1.0f, 3.0f, 1.0f);

    GKObjectDelCmd* deletion = onA->getDelCmd();
    ASSERT_NE(deletion, nullptr);
    delete model->getCommander().addCommand(deletion);
    EXPECT_EQ(line->getStops(), (QVector<GKBusStop*> { onB }));
    EXPECT_FALSE(schedule->getStopTimes().contains(onA));
    model->getCommander().undoCommand();
    EXPECT_EQ(line->getStops(), (QVector<GKBusStop*> { onA, onB }));
    EXPECT_EQ(schedule->getStopTime(onA).mean, 30.0f);
    EXPECT_EQ(schedule->getStopTime(onA).boardingMean, 3.0f);
    model->getCommander().doCommand();
    EXPECT_EQ(line->getStops(), (QVector<GKBusStop*> { onB }));
}

TEST_F(GKPublicLineTest, DeletingALineTakesItsTimetablesOutOfPlansAndScenarios)
{
    GKPublicLineTimeTable* timetable = timetableOf(line);
    auto* plan = create<GKPublicLinePlan>("GKPublicLinePlan");
    auto* other = create<GKPublicLineTimeTable>("GKPublicLineTimeTable");
    plan->addTimeTable(other);
    plan->addTimeTable(timetable);
    auto* scenario = create<GKScenario>("GKScenario");
    ASSERT_NE(scenario, nullptr);
    scenario->getInputData().addPTLineStatistics(line);

    GKObjectDelCmd* deletion = line->getDelCmd();
    ASSERT_NE(deletion, nullptr);
    delete model->getCommander().addCommand(deletion);
    EXPECT_EQ(model->getCatalog().find(line->getId()), nullptr);
    EXPECT_EQ(model->getCatalog().find(timetable->getId()), nullptr);
    EXPECT_EQ(plan->getTimeTables(), (QVector<const GKPublicLineTimeTable*> { other }));
    EXPECT_FALSE(scenario->getInputData().isPTLineInStatistics(line));
    EXPECT_TRUE(line->getTimeTables().isEmpty());

    model->getCommander().undoCommand();
    EXPECT_EQ(model->getCatalog().find(timetable->getId()), timetable);
    EXPECT_EQ(plan->getTimeTables(), (QVector<const GKPublicLineTimeTable*> { other, timetable }));
    EXPECT_TRUE(scenario->getInputData().isPTLineInStatistics(line));
    EXPECT_EQ(line->getTimeTables(), (QVector<GKPublicLineTimeTable*> { timetable }));
    // Done again and dropped with the history: the line frees its timetables through the deletion.
    model->getCommander().doCommand();
    model->getCommander().clear();
}

TEST_F(GKPublicLineTest, CreationCommandsFileLinesAndPlans)
{
    EXPECT_NE(
        createThroughCommand("GKPublicLine", "GKModel::publicLines", "New Public Transport Line"), nullptr);
    EXPECT_NE(createThroughCommand("GKPublicLinePlan", "GKModel::publicPlans", "New Public Transport Plan"),
        nullptr);
}
