#include "kernel/control/GKController.h"

#include "kernel/commands/network/GKControllerConnectionCmds.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKPublicLine.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QVariant>

VRX_DECLARE_TYPE(GKController)

GKColumn* GKController::portAtt = nullptr;

namespace {
const char* const portName = "GKController::portAtt";

template <typename T> void appendAbsent(QVector<T>& list, T value)
{
    if (!list.contains(value))
        list.append(value);
}

template <typename T> void removeFirst(QVector<T>& list, T value)
{
    const int index = list.indexOf(value);
    if (index >= 0)
        list.remove(index);
}

template <typename T> void removeAll(QVector<T>& list, const void* value)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        if (static_cast<const void*>(list.at(i)) == value)
            list.remove(i);
    }
}

template <typename T> bool takeFromList(QVector<T*>& list, T* value)
{
    const int index = list.indexOf(value);
    if (index < 0)
        return false;
    list.remove(index);
    return true;
}

// The reference read, as one of the classes it may be; null references and others are skipped.
template <typename T> QVector<T*> restoreList(GKDataStream& stream)
{
    QVector<T*> list;
    GKReadReferenceList<T>(stream, [&list](T* typed) { list.append(typed); });
    return list;
}

template <typename T> void storeList(GKDataStream& stream, const QVector<T*>& list)
{
    for (T* object : list)
        stream.storeReference(
            const_cast<GKObject*>(static_cast<const GKObject*>(object)), GKDataStream::eReferencedObject);
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

GKControllerPars* newParameters(GKController::GKControllerType type)
{
    switch (type) {
    case GKController::eUTOPIA:
        return new GKControllerParsUTOPIA();
    case GKController::eVSPLUS:
        return new GKControllerParsVSPLUS();
    case GKController::eETRA:
        return new GKControllerParsETRA();
    default:
        return new GKControllerPars();
    }
}
} // namespace

// ---- parameters ----

GKControllerPars::~GKControllerPars() = default;

void GKControllerPars::store(GKDataStream& stream) const
{
    stream << intersectionId << port << quint8(debug ? 1 : 0);
}

void GKControllerPars::restore(GKDataStream& stream)
{
    quint8 flag = 0;
    stream >> intersectionId >> port >> flag;
    debug = flag > 0;
}

void GKControllerParsUTOPIA::store(GKDataStream& stream) const
{
    GKControllerPars::store(stream);
    stream << mailBox;
}

void GKControllerParsUTOPIA::restore(GKDataStream& stream)
{
    GKControllerPars::restore(stream);
    stream >> mailBox;
}

void GKControllerParsVSPLUS::store(GKDataStream& stream) const
{
    GKControllerPars::store(stream);
    stream << central << programId << informationFile << parametersFile;
}

void GKControllerParsVSPLUS::restore(GKDataStream& stream)
{
    GKControllerPars::restore(stream);
    stream >> central >> programId >> informationFile >> parametersFile;
}

// ---- records ----

void GKControllerSignalGroup::addSignal(GKControlPlanSignal* signal)
{
    appendAbsent(signalList, signal);
}

void GKControllerSignalGroup::removeSignal(GKControlPlanSignal* signal)
{
    removeFirst(signalList, signal);
}

bool GKControllerSignalGroup::uses(const GKControlPlanSignal* signal) const
{
    return signalList.contains(const_cast<GKControlPlanSignal*>(signal));
}

void GKControllerSignalGroup::nodeDeleted(const GKNode* node)
{
    for (int i = signalList.size() - 1; i >= 0; --i) {
        if (signalList.at(i) && signalList.at(i)->getNode() == node)
            signalList.remove(i);
    }
}

void GKControllerDetector::addLine(GKPublicLine* line)
{
    appendAbsent(lines, line);
}

void GKControllerDetector::removeLine(GKPublicLine* line)
{
    removeFirst(lines, line);
}

bool GKControllerDetector::uses(const GKPublicLine* line) const
{
    return lines.contains(const_cast<GKPublicLine*>(line));
}

void GKControllerPedestrianWalk::addPedestrianCrossing(const GKPedestrianCrossing* crossing)
{
    appendAbsent(crossings, crossing);
}

void GKControllerPedestrianWalk::removePedestrianCrossing(const GKPedestrianCrossing* crossing)
{
    removeFirst(crossings, crossing);
}

bool GKControllerPedestrianWalk::uses(const GKPedestrianCrossing* crossing) const
{
    return crossings.contains(crossing);
}

void GKControllerPedestrianWalk::nodeDeleted(const GKNode* node)
{
    for (int i = crossings.size() - 1; i >= 0; --i) {
        if (crossings.at(i) && crossings.at(i)->getNode() == node)
            crossings.remove(i);
    }
}

// ---- controller ----

GKController::GKController()
    : controllerType(eSCATS)
    , parameters(new GKControllerPars())
    , showConnections(true)
{
}

GKController::~GKController()
{
    // Every interest it holds goes, whatever the record that made it.
    if (GKModel* owner = getModel()) {
        for (const auto& entry : watched)
            owner->unregisterInterest(entry.first, this);
    }
    delete parameters;
    qDeleteAll(signalGroups);
    qDeleteAll(detectors);
    qDeleteAll(walks);
}

void GKController::setControllerType(GKControllerType value)
{
    if (value == controllerType && parameters)
        return;
    GKControllerPars* next = newParameters(value);
    if (parameters) {
        next->setIntersectionId(parameters->getIntersectionId());
        next->setPort(parameters->getPort());
        next->setDebug(parameters->getDebug());
    }
    delete parameters;
    parameters = next;
    controllerType = value;
}

void GKController::setParameters(const GKControllerPars* value)
{
    if (!value || !parameters || value == parameters)
        return;
    auto* utopia = dynamic_cast<GKControllerParsUTOPIA*>(parameters);
    auto* vsplus = dynamic_cast<GKControllerParsVSPLUS*>(parameters);
    const auto* fromUtopia = dynamic_cast<const GKControllerParsUTOPIA*>(value);
    const auto* fromVsplus = dynamic_cast<const GKControllerParsVSPLUS*>(value);
    // A record of another class gives only the fields every class shares.
    if (controllerType == eUTOPIA && utopia && fromUtopia)
        *utopia = *fromUtopia;
    else if (controllerType == eVSPLUS && vsplus && fromVsplus)
        *vsplus = *fromVsplus;
    else
        static_cast<GKControllerPars&>(*parameters) = *value;
}

void GKController::addSignalGroup(GKControllerSignalGroup* group)
{
    if (group)
        signalGroups.append(group);
    registerSignalConnections();
}

void GKController::removeSignalGroup(GKControllerSignalGroup* group)
{
    takeFromList(signalGroups, group);
    registerSignalConnections();
}

void GKController::addDetector(GKControllerDetector* detector)
{
    if (detector)
        detectors.append(detector);
    registerDetectorConnections();
}

void GKController::removeDetector(GKControllerDetector* detector)
{
    takeFromList(detectors, detector);
    registerDetectorConnections();
}

void GKController::addPedestrianWalk(GKControllerPedestrianWalk* walk)
{
    if (walk)
        walks.append(walk);
    registerPedestrianWalksConnections();
}

void GKController::removePedestrianWalk(GKControllerPedestrianWalk* walk)
{
    takeFromList(walks, walk);
    registerPedestrianWalksConnections();
}

void GKController::clearSignalGroups()
{
    qDeleteAll(signalGroups);
    signalGroups.clear();
    dropInterests(eWatchedSignal);
    registerNodeConnections();
}

void GKController::clearDetectors()
{
    qDeleteAll(detectors);
    detectors.clear();
    dropInterests(eWatchedDetector);
    dropInterests(eWatchedLine);
}

void GKController::clearPedestrianWalks()
{
    qDeleteAll(walks);
    walks.clear();
    dropInterests(eWatchedCrossing);
    registerNodeConnections();
}

// ---- interests ----

void GKController::dropInterests(Watched kind)
{
    GKModel* owner = getModel();
    for (int i = watched.size() - 1; i >= 0; --i) {
        if (watched.at(i).second != kind)
            continue;
        GKObject* object = watched.at(i).first;
        watched.remove(i);
        // The same object may be watched for another entry (a node for a signal and for a crossing).
        bool still = false;
        for (const auto& entry : watched)
            still = still || entry.first == object;
        if (owner && !still)
            owner->unregisterInterest(object, this);
    }
}

void GKController::watch(GKObject* object, Watched kind)
{
    GKModel* owner = getModel();
    if (!owner || !object)
        return;
    owner->registerInterest(object, this);
    const QPair<GKObject*, Watched> entry(object, kind);
    if (!watched.contains(entry))
        watched.append(entry);
}

void GKController::registerNodeConnections()
{
    // Deleting a node takes its signals and crossings with it: the controller must hear of it.
    dropInterests(eWatchedNode);
    for (const GKControllerSignalGroup* group : signalGroups) {
        for (GKControlPlanSignal* signal : group->getSignals())
            watch(signal ? signal->getNode() : nullptr, eWatchedNode);
    }
    for (const GKControllerPedestrianWalk* walk : walks) {
        for (const GKPedestrianCrossing* crossing : walk->getPedestrianCrossings())
            watch(crossing ? crossing->getNode() : nullptr, eWatchedNode);
    }
}

void GKController::registerSignalConnections()
{
    dropInterests(eWatchedSignal);
    for (const GKControllerSignalGroup* group : signalGroups) {
        for (GKControlPlanSignal* signal : group->getSignals())
            watch(signal, eWatchedSignal);
    }
    registerNodeConnections();
}

void GKController::registerDetectorConnections()
{
    dropInterests(eWatchedDetector);
    dropInterests(eWatchedLine);
    for (const GKControllerDetector* detector : detectors) {
        watch(detector->getDetector(), eWatchedDetector);
        for (GKPublicLine* line : detector->getLines())
            watch(line, eWatchedLine);
    }
}

void GKController::registerPedestrianWalksConnections()
{
    dropInterests(eWatchedCrossing);
    for (const GKControllerPedestrianWalk* walk : walks) {
        for (const GKPedestrianCrossing* crossing : walk->getPedestrianCrossings())
            watch(const_cast<GKPedestrianCrossing*>(crossing), eWatchedCrossing);
    }
    registerNodeConnections();
}

void GKController::nonCommandObjectRemoved(GKObject* object)
{
    if (auto* node = dynamic_cast<GKNode*>(object)) {
        for (GKControllerSignalGroup* group : signalGroups)
            group->nodeDeleted(node);
        for (GKControllerPedestrianWalk* walk : walks)
            walk->nodeDeleted(node);
    } else if (auto* detector = dynamic_cast<GKDetector*>(object)) {
        for (GKControllerDetector* record : detectors) {
            if (record->getDetector() == detector)
                record->setDetector(nullptr);
        }
    } else if (auto* line = dynamic_cast<GKPublicLine*>(object)) {
        for (GKControllerDetector* record : detectors) {
            QVector<GKPublicLine*> lines = record->getLines();
            removeAll(lines, line);
            record->setLines(lines);
        }
    } else if (auto* signal = dynamic_cast<GKControlPlanSignal*>(object)) {
        for (GKControllerSignalGroup* group : signalGroups)
            group->signalDeleted(signal);
    } else if (auto* crossing = dynamic_cast<GKPedestrianCrossing*>(object)) {
        for (GKControllerPedestrianWalk* walk : walks)
            walk->pedCrossingDeleted(crossing);
    }
    // What the records name now: the removed object and whatever went with it (a node's signals and
    // crossings) are no longer watched.
    registerSignalConnections();
    registerDetectorConnections();
    registerPedestrianWalksConnections();
    increaseTick();
}

GKObjectConnectionDelCmd* GKController::getDelConnectionCmd(GKObject* other)
{
    GKControllerDelConnectionCmd* command = nullptr;
    if (dynamic_cast<GKNode*>(other))
        command = new GKControllerDelNodeConnectionCmd();
    else if (dynamic_cast<GKDetector*>(other))
        command = new GKControllerDelDetectorConnectionCmd();
    else if (dynamic_cast<GKPublicLine*>(other))
        command = new GKControllerDelPublicLineConnectionCmd();
    // A deleted signal or crossing also leaves the records, undoably, like the rest.
    else if (dynamic_cast<GKControlPlanSignal*>(other) || dynamic_cast<GKPedestrianCrossing*>(other))
        command = new GKControllerDelConnectionCmd();
    if (!command)
        return GKDPoint::getDelConnectionCmd(other);
    command->init(this, other);
    return command;
}

// ---- columns ----

int GKController::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (column && GKIsColumn(column, portAtt, portName))
        return parameters ? parameters->getPort() : 0;
    return GKDPoint::getDataValueInt(column, context);
}

void GKController::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (column && GKIsColumn(column, portAtt, portName)) {
        if (parameters)
            parameters->setPort(value.toInt());
        increaseTick();
        return;
    }
    GKDPoint::setDataValue(column, value);
}

// ---- storage ----

void GKController::store(GKDataStream& stream)
{
    GKDPoint::store(stream);
    stream << qint32(controllerType);
    GKControllerPars fallback;
    (parameters ? parameters : &fallback)->store(stream);
    stream << qint32(signalGroups.size());
    for (const GKControllerSignalGroup* group : signalGroups) {
        storeList(stream, group->getSignals());
        stream << qint32(group->getId()) << group->getName() << group->getYellowTime()
               << quint32(group->getSecondary()) << qint32(group->getInitialState());
    }
    stream << qint32(detectors.size());
    for (const GKControllerDetector* detector : detectors) {
        stream << quint32(detector->getId());
        stream.storeReference(detector->getDetector(), GKDataStream::eReferencedObject);
        stream << qint32(detector->getLines().size());
        for (GKPublicLine* line : detector->getLines())
            stream.storeReference(line, GKDataStream::eReferencedObject);
        stream << qint32(detector->getType());
    }
    stream << qint32(walks.size());
    for (const GKControllerPedestrianWalk* walk : walks) {
        storeList(stream, walk->getPedestrianCrossings());
        stream << quint32(walk->getId()) << quint32(walk->getSignalGroupId());
    }
    stream << quint8(showConnections ? 1 : 0);
}

void GKController::restore(GKDataStream& stream)
{
    GKDPoint::restore(stream);
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKController"));
    qDeleteAll(signalGroups);
    signalGroups.clear();
    qDeleteAll(detectors);
    detectors.clear();
    qDeleteAll(walks);
    walks.clear();
    if (version > 1002) {
        qint32 type = 0;
        stream >> type;
        // An unknown kind keeps the plain parameters, as the first three kinds do.
        setControllerType(type >= eSCATS && type <= eETRA ? GKControllerType(type) : eSCATS);
        parameters->restore(stream);
    } else {
        setControllerType(eSCATS);
        parameters->GKControllerPars::restore(stream);
    }

    qint32 count = 0;
    stream >> count;
    // A group is at least its end mark, id, name and yellow time.
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 16))
        return;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        // Filed before its reads: a damaged reference may throw.
        auto* group = createSignalGroup();
        signalGroups.append(group);
        group->setSignals(restoreList<GKControlPlanSignal>(stream));
        qint32 id = 0;
        QString name;
        float yellow = 0.0f;
        stream >> id >> name >> yellow;
        group->setId(id);
        group->setName(name);
        group->setYellowTime(yellow);
        if (version > 1000) {
            quint32 secondary = 0;
            qint32 state = 0;
            stream >> secondary >> state;
            group->setSecondary(secondary);
            group->setInitialState(GKControllerSignalGroup::GKControllerSignalGroupState(state));
        }
    }

    stream >> count;
    // A detector record is at least its id, reference and line count.
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 12))
        return;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        auto* record = createDetector();
        detectors.append(record);
        quint32 id = 0;
        stream >> id;
        record->setId(id);
        record->setDetector(GKReadReference<GKDetector>(stream));
        qint32 lines = 0;
        stream >> lines;
        if (stream.status() != QDataStream::Ok || !stream.checkCount(lines, 4))
            return;
        QVector<GKPublicLine*> list;
        for (qint32 k = 0; k < lines && stream.status() == QDataStream::Ok; ++k)
            list.append(GKReadReference<GKPublicLine>(stream));
        record->setLines(list);
        if (version > 1005) {
            qint32 type = 0;
            stream >> type;
            record->setType(GKControllerDetector::Type(type));
        }
    }

    if (version > 1003) {
        stream >> count;
        // A walk is at least its end mark and id.
        if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 8))
            return;
        for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            auto* walk = createPedestrianWalk();
            walks.append(walk);
            QVector<const GKPedestrianCrossing*> crossings;
            for (GKPedestrianCrossing* crossing : restoreList<GKPedestrianCrossing>(stream))
                crossings.append(crossing);
            walk->setPedestrianCrossings(crossings);
            quint32 id = 0;
            stream >> id;
            walk->setId(id);
            if (version > 1004) {
                quint32 group = 0;
                stream >> group;
                walk->setSignalGroupId(group);
            }
        }
    }
    if (version > 1001) {
        quint8 show = 0;
        stream >> show;
        showConnections = show > 0;
    }
}

void GKController::postRestore(GKDataStream& stream)
{
    GKDPoint::postRestore(stream);
    // Read lists are not registered yet: without this, deletions after a load would not reach them.
    registerSignalConnections();
    registerDetectorConnections();
    registerPedestrianWalksConnections();
}

GKObject* GKControllerFactory(GKModel*, GKType*)
{
    return new GKController();
}

void GKControllerInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKController::portAtt = type->addColumn(
        QLatin1String(portName), GKController::tr("Port"), GKColumn::Int, GKColumn::eInternal, false);
}
