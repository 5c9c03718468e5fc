#include "kernel/scenario/GKScenarioInputData.h"

#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKStatStream.h"
#include "kernel/scenario/GKRealDataSet.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QDate>
#include <QTime>

namespace {

bool readFlag(GKDataStream& stream)
{
    qint8 value = 0;
    stream >> value;
    return value > 0;
}

void writeFlag(GKDataStream& stream, bool value)
{
    stream << qint8(value ? 1 : 0);
}

template <typename T> void storeList(GKDataStream& stream, const QVector<T*>& list)
{
    for (T* object : list)
        stream.storeReference(object, GKDataStream::eReferencedObject);
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

template <typename T> void appendOnce(QVector<T*>& list, T* object)
{
    if (!list.contains(object))
        list.append(object);
}

bool readEntries(GKDataStream& stream, QVector<GKScenarioInputData::Entry>& list, bool forceEnabled)
{
    qint32 count = 0;
    stream >> count;
    // Two texts of at least 4 bytes each.
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 8))
        return false;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString first;
        QString second;
        stream >> first >> second;
        if (forceEnabled)
            second = QStringLiteral("1");
        list.append(qMakePair(first, second));
    }
    return stream.status() == QDataStream::Ok;
}

void writeEntries(GKDataStream& stream, const QVector<GKScenarioInputData::Entry>& list)
{
    stream << qint32(list.size());
    for (const auto& entry : list)
        stream << entry.first << entry.second;
}

GKScenarioInputData::ODStatType readScope(GKDataStream& stream)
{
    qint32 value = 0;
    stream >> value;
    return value >= GKScenarioInputData::eNone && value <= GKScenarioInputData::eAll
        ? GKScenarioInputData::ODStatType(value)
        : GKScenarioInputData::eNone;
}

} // namespace

GKScenarioInputData::GKScenarioInputData()
    : owner(nullptr)
    , cycleDetection(1.0f)
    , cycleAsStep(true)
    , activateStatistics(true)
    , activateDetection(true)
    , detectionInterval(0, 10, 0, 0)
    , statisticalInterval(0, 10, 0, 0)
    , storeStatistics(false)
    , storeDetection(false)
    , keepHistoryStat(true)
    , keepHistoryDet(true)
    , system(true)
    , sections(true)
    , matrix(false)
    , publicTransport(false)
    , transyt(false)
    , streams(true)
    , vehicleTypes(false)
    , deviations(true)
    , turns(false)
    , allSections(true)
    , entrances(false)
    , exits(false)
    , sectionLanes(false)
    , reserved(false)
    , fuel(false)
    , pollution(false)
    , instantEmission(false)
    , pathStatistics(true)
    , keepHistoryPath(true)
    , allPairsPath(true)
    , pathAtStatisticalInterval(false)
    , saveSectionCost(false)
    // New scenarios keep no costs of earlier runs until the user asks for it.
    , pastCosts(false)
    , pastCostsInMemory(false)
    , savePathStatistics(false)
    , pairsKind(eNone)
    , originKind(eNone)
    , destinationKind(eNone)
    , savePaths(false)
    , keepPathsInMemory(true)
    , saveAnimation(false)
    , rotation(0)
    , rotationX(0)
    , rotationY(0)
    , translationX(0)
    , translationY(0)
    , animationPolygon(nullptr)
    , trajectories(false)
{
}

// ---- extensions ----

void GKScenarioInputData::addExtension(const QString& path, bool enabled)
{
    extensions.append(qMakePair(path, enabled ? QStringLiteral("1") : QStringLiteral("0")));
}

void GKScenarioInputData::enableExtension(const QString& path, bool enabled)
{
    for (Entry& entry : extensions) {
        if (entry.first == path)
            entry.second = enabled ? QStringLiteral("1") : QStringLiteral("0");
    }
}

void GKScenarioInputData::removeExtension(const QString& path)
{
    extensions.erase(std::remove_if(extensions.begin(), extensions.end(),
                         [&](const Entry& entry) { return entry.first == path; }),
        extensions.end());
}

void GKScenarioInputData::addVemoraExtension(const QString& name, const QString& parameters)
{
    vemoraExtensions.append(qMakePair(name, parameters));
}

void GKScenarioInputData::setVemoraExtensionParameters(const QString& name, const QString& parameters)
{
    for (Entry& entry : vemoraExtensions) {
        if (entry.first == name)
            entry.second = parameters;
    }
}

void GKScenarioInputData::removeVemoraExtension(const QString& name)
{
    vemoraExtensions.erase(std::remove_if(vemoraExtensions.begin(), vemoraExtensions.end(),
                               [&](const Entry& entry) { return entry.first == name; }),
        vemoraExtensions.end());
}

bool GKScenarioInputData::useVemoraExtension(const QString& name) const
{
    return std::any_of(vemoraExtensions.begin(), vemoraExtensions.end(),
        [&](const Entry& entry) { return entry.first == name; });
}

QString GKScenarioInputData::getVemoraExtensionParameters(const QString& name) const
{
    for (int i = vemoraExtensions.size() - 1; i >= 0; --i) {
        if (vemoraExtensions.at(i).first == name)
            return vemoraExtensions.at(i).second;
    }
    return QString();
}

// ---- lists ----

void GKScenarioInputData::addPairForPathStat(unsigned int originId, unsigned int destinationId)
{
    const PathPair pair(originId, destinationId);
    if (!pathPairs.contains(pair))
        pathPairs.append(pair);
}

void GKScenarioInputData::removePairForPathStat(unsigned int originId, unsigned int destinationId)
{
    pathPairs.removeOne(PathPair(originId, destinationId));
}

void GKScenarioInputData::addSectListStatistics(GKSection* section)
{
    if (section && !sectionList.contains(section))
        sectionList.append(section);
}

void GKScenarioInputData::removeSectListStatistics(GKSection* section)
{
    sectionList.removeOne(section);
}

bool GKScenarioInputData::isSectionInStatistics(const GKObject* section) const
{
    return std::find(sectionList.begin(), sectionList.end(), section) != sectionList.end();
}

void GKScenarioInputData::addPTLineStatistics(GKObject* line)
{
    if (line && !lineList.contains(line))
        lineList.append(line);
}

void GKScenarioInputData::removePTLineStatistics(GKObject* line)
{
    lineList.removeOne(line);
}

bool GKScenarioInputData::isPTLineInStatistics(const GKObject* line) const
{
    return std::find(lineList.begin(), lineList.end(), line) != lineList.end();
}

void GKScenarioInputData::addStatStream(GKStatStream* stream)
{
    if (stream && !usesStatStream(stream))
        streamList.append(stream);
}

void GKScenarioInputData::removeStatStream(GKStatStream* stream)
{
    streamList.removeOne(stream);
}

bool GKScenarioInputData::usesStatStream(const GKObject* stream) const
{
    return std::find(streamList.begin(), streamList.end(), stream) != streamList.end();
}

void GKScenarioInputData::addPairListStatistics(const GKPairStat& pair)
{
    if (!isPairInStatistics(pair))
        pairList.append(pair);
}

void GKScenarioInputData::removePairListStatistics(const GKPairStat& pair)
{
    pairList.removeAll(pair);
}

void GKScenarioInputData::addOriginToList(GKCentroid* centroid)
{
    if (centroid)
        originList.append(centroid);
}

void GKScenarioInputData::removeOriginFromList(GKCentroid* centroid)
{
    if (centroid)
        originList.removeOne(centroid);
}

bool GKScenarioInputData::isCentroidInOriginStatistics(const GKCentroid* centroid) const
{
    return std::find(originList.begin(), originList.end(), centroid) != originList.end();
}

void GKScenarioInputData::addDestinationToList(GKCentroid* centroid)
{
    if (centroid)
        destinationList.append(centroid);
}

void GKScenarioInputData::removeDestinationFromList(GKCentroid* centroid)
{
    if (centroid)
        destinationList.removeOne(centroid);
}

bool GKScenarioInputData::isCentroidInDestinationStatistics(const GKCentroid* centroid) const
{
    return std::find(destinationList.begin(), destinationList.end(), centroid) != destinationList.end();
}

// ---- interval counts ----

int GKScenarioInputData::intervals(const GKTimeDuration& interval) const
{
    const GKTrafficDemand* demand = owner ? owner->getDemand() : nullptr;
    const qint64 step = interval.toSeconds();
    if (!demand || step < 1)
        return 0;
    return int(demand->duration().toSeconds() / step);
}

int GKScenarioInputData::getNbStatisticsIntervals() const
{
    return intervals(statisticalInterval);
}

int GKScenarioInputData::getNbDetectionIntervals() const
{
    return intervals(detectionInterval);
}

// ---- storage ----

void GKScenarioInputData::store(GKDataStream& stream) const
{
    stream << cycleDetection;
    writeFlag(stream, cycleAsStep);
    stream << pathAssignmentFile;
    writeEntries(stream, extensions);
    writeEntries(stream, vemoraExtensions);
    database.store(stream);
    stream << statisticalInterval << detectionInterval;
    for (bool flag : { activateStatistics, activateDetection, storeStatistics, storeDetection,
             keepHistoryStat, keepHistoryDet, system, sections, matrix, streams, publicTransport, transyt,
             vehicleTypes, deviations, turns, sectionLanes })
        writeFlag(stream, flag);
    if (sections) {
        writeFlag(stream, allSections);
        if (!allSections) {
            writeFlag(stream, entrances);
            writeFlag(stream, exits);
            storeList(stream, sectionList);
        }
    }
    if (publicTransport)
        storeList(stream, lineList);
    if (matrix) {
        stream << qint32(pairsKind);
        for (const GKPairStat& pair : pairList) {
            stream.storeReference(pair.origin, GKDataStream::eReferencedObject);
            stream.storeReference(pair.destination, GKDataStream::eReferencedObject);
        }
        stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        stream << qint32(originKind);
        storeList(stream, originList);
        stream << qint32(destinationKind);
        storeList(stream, destinationList);
    }
    writeFlag(stream, pathStatistics);
    if (pathStatistics) {
        writeFlag(stream, keepHistoryPath);
        writeFlag(stream, pathAtStatisticalInterval);
    }
    writeFlag(stream, pastCosts);
    if (pastCosts) {
        writeFlag(stream, pastCostsInMemory);
        writeFlag(stream, allPairsPath);
        writeFlag(stream, saveSectionCost);
        if (!allPairsPath) {
            stream << qint32(pathPairs.size());
            for (const PathPair& pair : pathPairs)
                stream << qint32(pair.first) << qint32(pair.second);
        }
    }
    stream << qint32(streamList.size());
    for (GKStatStream* item : streamList)
        stream.storeReference(item, GKDataStream::eReferencedObject);
    writeFlag(stream, fuel);
    writeFlag(stream, pollution);
    stream << pathsFile;
    for (bool flag : { savePaths, keepPathsInMemory, savePathStatistics, saveAnimation })
        writeFlag(stream, flag);
    stream << animationFile << rotation << rotationX << rotationY << translationX << translationY;
    stream.storeReference(animationPolygon, GKDataStream::eReferencedObject);
    writeFlag(stream, instantEmission);
    writeFlag(stream, reserved);
}

void GKScenarioInputData::restorePathPairs(GKDataStream& stream)
{
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 8))
        return;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint32 originId = 0;
        qint32 destinationId = 0;
        stream >> originId >> destinationId;
        pathPairs.append(PathPair(unsigned(originId), unsigned(destinationId)));
    }
}

void GKScenarioInputData::restore(GKDataStream& stream)
{
    const unsigned int v = stream.getTypeVersion(QStringLiteral("GKScenario"));
    if (v < 1008) {
        QDate date;
        stream >> date;
        if (owner)
            owner->setDate(date);
    }
    stream >> cycleDetection;
    cycleAsStep = v > 1004 ? readFlag(stream) : false;
    if (v < 1008) {
        auto* demand = GKReadValidReference<GKTrafficDemand>(stream);
        GKObject* plan
            = GKValidReferenceOfType(stream, stream.restoreReference(), QStringLiteral("GKPublicLinePlan"));
        GKObject* control = GKValidReferenceOfType(
            stream, stream.restoreReference(), QStringLiteral("GKMasterControlPlan"));
        if (owner) {
            owner->setDemand(demand);
            owner->setPublicLinePlan(plan);
            owner->setMasterControlPlan(control);
        }
    }
    if (v >= 1006)
        stream >> pathAssignmentFile;
    else
        pathAssignmentFile.clear();
    if (!readEntries(stream, extensions, v < 1014) || !readEntries(stream, vemoraExtensions, false))
        return;
    database.restore(stream);
    if (v == 1000) {
        QTime statistical;
        QTime unused;
        stream >> statistical >> unused;
        statisticalInterval = GKTimeDuration(statistical);
    } else {
        stream >> statisticalInterval >> detectionInterval;
    }
    bool* const flags[] = { &activateStatistics, &activateDetection, &storeStatistics, &storeDetection,
        &keepHistoryStat, &keepHistoryDet, &system, &sections, &matrix, &streams, &publicTransport, &transyt,
        &vehicleTypes, &deviations, &turns };
    for (bool* flag : flags)
        *flag = readFlag(stream);
    sectionLanes = v > 1016 ? readFlag(stream) : false;
    // A restored scenario writes no results until the user asks again, into the default database.
    storeStatistics = false;
    storeDetection = false;
    database = GKDataBaseInfo();
    if (sections) {
        allSections = readFlag(stream);
        if (!allSections) {
            entrances = readFlag(stream);
            exits = readFlag(stream);
            sectionList.clear();
            GKReadValidReferenceList<GKSection>(
                stream, [&](GKSection* section) { appendOnce(sectionList, section); });
        }
    }
    if (publicTransport) {
        lineList.clear();
        GKReadReferenceEntries(stream, [&](GKObject* object) {
            if (GKObject* line = GKValidReferenceOfType(stream, object, QStringLiteral("GKPublicLine")))
                appendOnce(lineList, line);
        });
    }
    if (matrix) {
        pairList.clear();
        if (v > 1001) {
            pairsKind = readScope(stream);
            while (stream.status() == QDataStream::Ok) {
                GKObject* origin = stream.restoreReference();
                GKObject* destination = stream.restoreReference();
                if (origin == GKDataStream::lastItemMark)
                    break;
                GKPairStat pair;
                pair.origin = GKValidReferenceAs<GKCentroid>(stream, origin);
                pair.destination = GKValidReferenceAs<GKCentroid>(stream, destination);
                addPairListStatistics(pair);
            }
            originKind = readScope(stream);
            GKReadValidReferenceList<GKCentroid>(
                stream, [&](GKCentroid* centroid) { originList.append(centroid); });
            destinationKind = readScope(stream);
            GKReadValidReferenceList<GKCentroid>(
                stream, [&](GKCentroid* centroid) { destinationList.append(centroid); });
        } else if (readFlag(stream)) {
            qint8 unused[3];
            stream >> unused[0] >> unused[1] >> unused[2];
        } else {
            qint32 count = 0;
            stream >> count;
            // Two references and two integers each.
            if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 16))
                return;
            for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
                stream.restoreReference();
                stream.restoreReference();
                qint32 a = 0;
                qint32 b = 0;
                stream >> a >> b;
            }
        }
    }
    pathStatistics = readFlag(stream);
    if (pathStatistics) {
        if (v < 1012)
            readFlag(stream);
        keepHistoryPath = readFlag(stream);
        pathAtStatisticalInterval = readFlag(stream);
        if (v <= 1012) {
            allPairsPath = readFlag(stream);
            if (!allPairsPath)
                restorePathPairs(stream);
        }
    }
    if (v >= 1013) {
        pastCosts = readFlag(stream);
        if (pastCosts) {
            pastCostsInMemory = readFlag(stream);
            allPairsPath = readFlag(stream);
            saveSectionCost = readFlag(stream);
            if (!allPairsPath)
                restorePathPairs(stream);
        }
    } else {
        pastCosts = true;
        pastCostsInMemory = false;
        saveSectionCost = readFlag(stream);
    }
    if (v > 1002) {
        qint32 count = 0;
        stream >> count;
        if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 4))
            return;
        for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            if (auto* item = GKReadValidReference<GKStatStream>(stream))
                streamList.append(item);
        }
    }
    if (v > 1003) {
        fuel = readFlag(stream);
        pollution = readFlag(stream);
    }
    if (v == 1007) {
        auto* realData = GKReadValidReference<GKRealDataSet>(stream);
        if (owner && realData)
            owner->setRealDataSet(realData);
    } else {
        if (v > 1008)
            stream >> pathsFile;
        if (v > 1009) {
            savePaths = readFlag(stream);
            keepPathsInMemory = readFlag(stream);
        }
        if (v > 1014)
            savePathStatistics = readFlag(stream);
        if (v > 1010) {
            saveAnimation = readFlag(stream);
            stream >> animationFile;
        }
        if (v > 1013)
            stream >> rotation >> rotationX >> rotationY >> translationX >> translationY;
        if (v > 1015)
            animationPolygon = GKReadValidReference<GKPolygon>(stream);
        if (v > 1017)
            instantEmission = readFlag(stream);
        if (v > 1018)
            reserved = readFlag(stream);
    }
    savePaths = false;
    savePathStatistics = false;
    saveAnimation = false;
    trajectories = false;
}
