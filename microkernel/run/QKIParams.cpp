#include "microkernel/run/QKIParams.h"

#include "microkernel/model/YXKModel.h"
#include "microkernel/run/KernelMessages.h"
#include "microkernel/run/YXKRandomStreams.h"
#include "microkernel/run/YXKTimeText.h"
#include "microkernel/statistics/EstadManager.h"

#include <QDebug>
#include <QString>

#include <cstdlib>
#include <cstring>

void QKIParamModel(const QKIModelParameters* p)
{
    if (!p)
        return;
    YXKModel& model = *YXKModel::getModel();
    model.simulationStep = p->simulationStep;
    model.reactionTimeAtStop = p->reactionTimeAtStop;
    model.reactionTimeAtTrafficLight = p->reactionTimeAtTrafficLight;
    model.queueUpSpeed = p->queueUpSpeed;
    model.queueLeavingSpeed = p->queueLeavingSpeed;
    model.applyTwoLanes = p->applyTwoLanes;
    model.twoLanesVehicles = p->twoLanesVehicles;
    model.twoLanesMaxDistance = p->maxDistance;
    model.twoLanesMaxSpeedDifference = p->maxSpeedDifference;
    model.twoLanesMaxSpeedDifferenceRamps = p->maxSpeedDifferenceRamps;
    model.carFollowingModel = p->carFollowingModel;
    model.considerMinimumHeadway = p->considerMinimumHeadway != 0;
    model.updateAlgorithm = p->updateAlgorithm;
    model.considerOwnStateAsRealTime = p->considerOwnStateAsRealTime != 0;
    model.ignoreOverlapping = p->ignoreOverlapping != 0;
    model.overtakeThreshold = p->overtakeThreshold;
    model.recoverThreshold = p->recoverThreshold;
    model.onRampModel = p->onRampModel;
    model.lookAheadEnabled = p->lookAheadTurnings >= 2;
    model.lookAheadTurnings = model.lookAheadEnabled ? p->lookAheadTurnings : 2;
    model.laneChangingNGSIM = p->laneChangingNGSIM != 0;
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

void QKIParamRunTime(const QKIRunTimeParameters* p)
{
    if (!p)
        return;
    YXKModel& model = *YXKModel::getModel();
    YXKTimeText::copy(model.dateText, sizeof model.dateText, p->date, sizeof p->date);
    YXKTimeText::copy(model.warmUpText, sizeof model.warmUpText, p->warmUp, sizeof p->warmUp);
    if (!model.odDemandName.isEmpty())
        return;
    YXKTimeText::copy(model.startTimeText, sizeof model.startTimeText, p->startTime, sizeof p->startTime);
    model.endTimeOfDay = p->endTime;
}

void QKIParamRandom(const QKIRandomParameters* p)
{
    if (!p)
        return;
    YXKModel& model = *YXKModel::getModel();
    model.randomSeed = p->seed;
    model.replicationId = p->replication;
    InitSimulationRandomSeeds(model);
}

void QKIParamDetection(const QKIDetectionParameters* p)
{
    if (!p)
        return;
    YXKModel& model = *YXKModel::getModel();
    YXKTimeText::copy(
        model.detectionIntervalText, sizeof model.detectionIntervalText, p->interval, sizeof p->interval);
    model.detectionOutput = p->output != 0;
    model.detectionOption = p->option;
    model.detectorMeasures.SetCycle(p->cycle);
}

void QKIParamReport(QKIReportParameters* p)
{
    if (!p)
        return;
    YXKModel& model = *YXKModel::getModel();
    EstadManager& statistics = *model.GetEstadManager();
    int* selected = p->selected;
    p->selected = nullptr;
    if (p->statistics == 0) {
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
    statistics.transyt = p->transyt != 0;
    statistics.flush = p->flush != 0;
    statistics.gatherAllSections = p->gatherAll != 0;
    statistics.gatherEntranceSections = p->gatherEntrances != 0;
    statistics.gatherExitSections = p->gatherExits != 0;
    statistics.selectedSections.clear();
    for (int i = 0; selected && i < p->selectedCount; ++i) {
        if (model.HasSection(selected[i]))
            statistics.selectedSections.push_back(selected[i]);
        else
            PrintKernelMessage(2026, selected[i]);
    }
    std::free(selected);
    statistics.polysectionLevel = p->polysectionLevel != 0;
    statistics.allVehicleTypes = p->allVehicleTypes != 0 || p->transyt != 0;
    statistics.deviations = p->deviations != 0;
}

void QKIParamODReport(const QKIODReportParameters* p)
{
    if (!p)
        return;
    EstadManager& statistics = *YXKModel::getModel()->GetEstadManager();
    statistics.odStatistics = p->statistics != 0;
    statistics.byOrigin = p->byOrigin != 0;
    statistics.allOrigins = p->allOrigins != 0;
    statistics.origins = p->origins;
    statistics.byDestination = p->byDestination != 0;
    statistics.allDestinations = p->allDestinations != 0;
    statistics.destinations = p->destinations;
    statistics.byPair = p->byPair != 0;
    statistics.allPairs = p->allPairs != 0;
    statistics.odPairs = p->pairs;
}

int QKIGetIdReplication()
{
    return YXKModel::getModel()->replicationId;
}
