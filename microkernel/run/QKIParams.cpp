#include "microkernel/run/QKIParams.h"

#include "microkernel/model/YXKModel.h"
#include "microkernel/run/KernelMessages.h"
#include "microkernel/run/YXKRandomStreams.h"
#include "microkernel/run/YXKTimeText.h"
#include "microkernel/statistics/EstadManager.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstring>
#include <string>

void QKIParamModel(const ParamModel* p)
{
    if (!p)
        return;
    YXKModel& model = *YXKModel::getModel();
    model.simulationStep = p->simStep;
    model.reactionTimeAtStop = p->reactionAtStop;
    model.reactionTimeAtTrafficLight = p->reactionAtTrafficLight;
    model.queueUpSpeed = p->queueUpSpeed;
    model.queueLeavingSpeed = p->queueLeavingSpeed;
    model.applyTwoLanes = p->applyTwoLanes;
    model.twoLanesVehicles = p->nbVehicles;
    model.twoLanesMaxDistance = p->maxDistance;
    model.twoLanesMaxSpeedDifference = p->maxSpeedDiff;
    model.twoLanesMaxSpeedDifferenceRamps = p->maxSpeedDiffRamp;
    model.carFollowingModel = p->carFollowingModel;
    model.considerMinimumHeadway = p->considerMinHeadway != 0;
    model.updateAlgorithm = p->newUpdateAlgorithm;
    model.considerOwnStateAsRealTime = p->stateAsReactionTime != 0;
    model.ignoreOverlapping = p->ignoreOverlapping != 0;
    model.overtakeThreshold = p->overtakeRatio;
    model.recoverThreshold = p->recoverRatio;
    model.onRampModel = p->onRampModel;
    model.lookAheadEnabled = p->turnsInLookAhead >= 2;
    model.lookAheadTurnings = model.lookAheadEnabled ? p->turnsInLookAhead : 2;
    model.laneChangingNGSIM = p->useTargetLaneModel != 0;
    model.nosingMinLevel1 = p->nosingMinLevel1;
    model.nosingMinLevel2 = p->nosingMinLevel2;
    qDebug("IgnoreOverlapping = %d", model.ignoreOverlapping ? 1 : 0);
    qDebug("ModelCarFollowing = %d", model.carFollowingModel);
    qDebug("UseLaneChangingNGSIM = %d", model.laneChangingNGSIM ? 1 : 0);
    qDebug("NosingMinLevel1 = %f", model.nosingMinLevel1);
    qDebug("NosingMinLevel2 = %f", model.nosingMinLevel2);
    qDebug("New Update algorithm = %d", model.updateAlgorithm);
    qDebug("Consider My state as RT = %d", model.considerOwnStateAsRealTime ? 1 : 0);
}

void QKIParamRunTime(const ParamRunTime* p)
{
    if (!p)
        return;
    YXKModel& model = *YXKModel::getModel();
    // The record's texts need not be terminated: copies are bounded by both buffers.
    YXKTimeText::copy(model.dateText, sizeof model.dateText, p->date, sizeof p->date);
    YXKTimeText::copy(model.warmUpText, sizeof model.warmUpText, p->warmUp, sizeof p->warmUp);
    if (!model.odDemandName.isEmpty())
        return;
    YXKTimeText::copy(model.startTimeText, sizeof model.startTimeText, p->startTime, sizeof p->startTime);
    model.endTimeOfDay = p->endTime;
}

int QKIParamRandom(const ParamRandom* p)
{
    if (!p)
        return 0;
    YXKModel& model = *YXKModel::getModel();
    model.randomSeed = p->seed;
    model.replicationId = p->idReplication;
    InitSimulationRandomSeeds(model);
    return 0;
}

void QKIParamDetection(const ParamDetection* p)
{
    if (!p)
        return;
    YXKModel& model = *YXKModel::getModel();
    YXKTimeText::copy(
        model.detectionIntervalText, sizeof model.detectionIntervalText, p->interval, sizeof p->interval);
    model.detectionOutput = p->storeDetection != 0;
    model.detectionOption = p->keepLastIntervalOnly;
    // Every use asks for detectors in the model as well.
    model.detectionOn = std::strcmp(model.detectionIntervalText, "00:00:00") != 0;
    model.detectorMeasures.SetCycleDet(p->cycle);
}

void QKIParamReport(ParamReport* p)
{
    if (!p)
        return;
    YXKModel& model = *YXKModel::getModel();
    EstadManager& statistics = *model.GetEstadManager();
    // The kernel owns the list from here on; a null list reads nothing whatever the count.
    int* selected = p->sectionIds;
    const int count = selected ? std::max(p->nbSections, 0) : 0;
    if (p->nbSections != 0) {
        p->sectionIds = nullptr;
    } else {
        selected = nullptr;
    }
    if (p->active == 0) {
        statistics.ResetOptions();
        std::free(selected);
        return;
    }
    statistics.global = true;
    statistics.SetcEstadTime(
        QString::fromLatin1(p->interval, static_cast<int>(strnlen(p->interval, sizeof p->interval))));
    statistics.printOut = p->noPrintOut == 0;
    statistics.system = p->system != 0;
    statistics.sections = p->sections != 0;
    statistics.lanes = p->lanes != 0;
    statistics.turnings = p->turnings != 0;
    statistics.streams = p->streams != 0;
    statistics.transyt = p->transytPre != 0;
    statistics.flush = p->flush != 0;
    statistics.gatherAllSections = p->allSections != 0;
    statistics.gatherEntranceSections = p->entranceSections != 0;
    statistics.gatherExitSections = p->exitSections != 0;
    statistics.selectedSections.clear();
    for (int i = 0; i < count; ++i) {
        if (model.HasSection(selected[i]))
            statistics.selectedSections.push_back(selected[i]);
        else
            PrintKernelMessage(2026, selected[i]);
    }
    std::free(selected);
    statistics.polysectionLevel = p->polySectionLevel != 0;
    statistics.allVehicleTypes = p->vehicleTypes != 0 || p->transytPre != 0;
    statistics.deviations = p->deviation != 0;
}

void QKIParamReportAddStream(int idStream, const QVector<int>& sectionIds)
{
    YXKModel& model = *YXKModel::getModel();
    model.GetEstadManager()->streams = true;
    model.streamManager.AddStream(idStream, std::vector<int>(sectionIds.begin(), sectionIds.end()));
}

void QKIParamODReport(const ParamODReport* p)
{
    if (!p)
        return;
    EstadManager& statistics = *YXKModel::getModel()->GetEstadManager();
    statistics.odStatistics = p->odStatistics != 0;
    statistics.byOrigin = p->origins != 0;
    statistics.allOrigins = p->allOrigins != 0;
    statistics.origins.assign(p->originIds.begin(), p->originIds.end());
    statistics.byDestination = p->destinations != 0;
    statistics.allDestinations = p->allDestinations != 0;
    statistics.destinations.assign(p->destinationIds.begin(), p->destinationIds.end());
    statistics.byPair = p->pairs != 0;
    statistics.allPairs = p->allPairs != 0;
    statistics.odPairs.clear();
    for (const QPair<int, int>& pair : p->pairIds)
        statistics.odPairs.emplace_back(pair.first, pair.second);
}

void QKIParamPTReport(ParamPTReport* p)
{
    if (!p)
        return;
    EstadManager& statistics = *YXKModel::getModel()->GetEstadManager();
    statistics.publicTransport = p->ptStatistics != 0;
    // The lines come with the public-transport subsystem: no identifier names a line yet, so
    // every one is dropped. A null list reads nothing whatever the count.
    int* lines = p->nbLines != 0 ? p->lineIds : nullptr;
    if (lines)
        p->lineIds = nullptr;
    p->nbLines = 0;
    if (statistics.intervalText != QLatin1String("00:00:00") && statistics.printOut && !statistics.flush
        && p->flush)
        statistics.flush = true;
    statistics.selectedLines.clear();
    std::free(lines);
}

void QKIParamOutput(const ParamOutput* p)
{
    if (!p)
        return;
    // The location name need not be terminated within its field.
    const std::string name(p->locationName, strnlen(p->locationName, sizeof p->locationName));
    const QByteArray second = p->secondText.toLatin1();
    QKIOutputSetLocation(
        p->locationType, name.c_str(), p->secondText.isEmpty() ? nullptr : second.constData(), nullptr);
    // The vehicle recorder comes with the statistics subsystem; its file has no reader yet.
}

const void* QKIParamOutputPath(const void* path)
{
    return path;
}

int QKIGetIdReplication()
{
    return YXKModel::getModel()->replicationId;
}
