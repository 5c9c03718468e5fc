#include "kernel/scenario/GKScenario.h"

#include "kernel/commands/scenario/GKScenarioDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKTrafficDemandBase.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/network/GKPublicLinePlan.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKSimulationEvent.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QMap>
#include <QMimeData>
#include <QSet>
#include <QStringList>

VRX_DECLARE_TYPE(GKScenario)

GKColumn* GKScenario::trayectoriesAtt = nullptr;

namespace {

const char* const interestTypes[] = { "GKSection", "GKPublicLine", "GKCentroid" };

QString childText(const QDomNode& node)
{
    const QDomNode text = node.firstChild();
    return text.isText() ? text.nodeValue() : QString();
}

} // namespace

GKScenario::GKScenario()
{
    inputData.setOwner(this);
}

GKScenario::~GKScenario() = default;

void GKScenario::registerInterests(bool enter)
{
    GKModel* owner = getModel();
    if (!owner)
        return;
    for (const char* name : interestTypes) {
        GKType* type = owner->getType(QLatin1String(name));
        if (!type)
            continue;
        if (enter)
            owner->registerInterestInType(type, this);
        else
            owner->unregisterInterestInType(type, this);
    }
}

void GKScenario::addedToCatalog()
{
    GKGenericScenario::addedToCatalog();
    registerInterests(true);
}

void GKScenario::removedFromCatalog()
{
    registerInterests(false);
    GKGenericScenario::removedFromCatalog();
}

// ---- experiments, strategies ----

void GKScenario::addExperiment(GKExperiment* experiment)
{
    if (!experiment)
        return;
    experiment->setScenario(this);
    if (GKFolder* folder = getCreateRootFolder())
        folder->append(experiment);
}

void GKScenario::removeExperiment(GKExperiment* experiment)
{
    if (GKFolder* folder = getRootFolder())
        folder->remove(experiment);
}

void GKScenario::addStrategy(GKStrategy* strategy)
{
    if (strategy)
        strategies.append(strategy);
}

void GKScenario::addTrafficCondition(GKSimulationEvent* condition)
{
    if (condition)
        strategies.append(condition);
}

void GKScenario::removeStrategy(GKStrategy* strategy)
{
    strategies.removeOne(strategy);
}

void GKScenario::removeTrafficCondition(GKSimulationEvent* condition)
{
    strategies.removeOne(condition);
}

bool GKScenario::usesStrategyOrCondition(const GKObject* object) const
{
    return object && strategies.contains(const_cast<GKObject*>(object));
}

namespace {
// Per extension type name, the names of the scenario columns that refer to its objects. Names rather than
// pointers: the map outlives the models whose types and columns it was given.
QMap<QString, QStringList>& trafficDemandExts()
{
    static QMap<QString, QStringList> extensions;
    return extensions;
}
} // namespace

void GKScenario::addTrafficDemandExtension(const QString& internalName, const QString& userName, GKType* type)
{
    if (!type)
        return;
    GKColumn* column = type->getColumn(internalName, GKType::eOnlyThisType);
    if (!column) {
        GKType* scenarioType
            = type->getModel() ? type->getModel()->getType(QStringLiteral("GKScenario")) : nullptr;
        if (!scenarioType)
            return;
        column
            = scenarioType->addColumn(internalName, userName, GKColumn::Object, GKColumn::eExternal, false);
        if (!column)
            return;
        column->setObjectType(type);
    }
    QStringList& columns = trafficDemandExts()[type->getName()];
    if (!columns.contains(column->getName()))
        columns.append(column->getName());
}

void GKScenario::removeTrafficDemandExtensions(GKType* type)
{
    if (type)
        trafficDemandExts().remove(type->getName());
}

QVector<GKMobileAgent*> GKScenario::getUsedVehicles() const
{
    QSet<GKMobileAgent*> used;
    GKModel* owner = getModel();
    const QMap<QString, QStringList>& extensions = trafficDemandExts();
    for (auto it = extensions.constBegin(); owner && it != extensions.constEnd(); ++it) {
        for (const QString& name : it.value()) {
            GKColumn* column = owner->getColumn(name);
            auto* demand = column ? dynamic_cast<GKTrafficDemandBase*>(getDataValueObject(column)) : nullptr;
            if (!demand)
                continue;
            for (GKMobileAgent* vehicle : demand->getUsedVehicles())
                used.insert(vehicle);
        }
    }
    if (GKTrafficDemand* demand = getDemand()) {
        for (GKMobileAgent* vehicle : demand->getUsedVehicles())
            used.insert(vehicle);
    }
    if (auto* plan = dynamic_cast<GKPublicLinePlan*>(getPublicLinePlan())) {
        for (GKVehicle* vehicle : plan->getUsedVehicles())
            used.insert(vehicle);
    }
    return QVector<GKMobileAgent*>(used.begin(), used.end());
}

// ---- columns, drops, deletion ----

bool GKScenario::canDecode(const QMimeData* data) const
{
    return data && data->formats().contains(QStringLiteral("application/vemora-rx model GKExperiment"));
}

void GKScenario::setDataValue(const GKColumn* column, const QVariant& value)
{
    if (!column)
        return;
    if (column == dateAtt) {
        setDate(value.toDate());
        setStatus(eModified);
        return;
    }
    GKGenericScenario::setDataValue(column, value);
}

const QDate& GKScenario::getDataValueDate(const GKColumn* column, const GKContext& context) const
{
    if (column && column == dateAtt)
        return getDate();
    return GKGenericScenario::getDataValueDate(column, context);
}

GKObjectDelCmd* GKScenario::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKScenarioDelCmd(), this);
}

GKObjectConnectionDelCmd* GKScenario::getDelConnectionCmd(GKObject* other)
{
    if (other
        && (dynamic_cast<GKSection*>(other) || dynamic_cast<GKCentroid*>(other)
            || other->isA(QStringLiteral("GKPublicLine")))) {
        auto* command = new GKScenarioDelConnectionCmd();
        command->init(this, other);
        return command;
    }
    return GKGenericScenario::getDelConnectionCmd(other);
}

// ---- trajectory settings ----

QString GKScenario::trajectoriesText() const
{
    QString text = QStringLiteral("<conditions>");
    text += QStringLiteral("<enabled>%1</enabled>").arg(inputData.getTrajectoriesStatistics() ? 1 : 0);
    for (const GKTrajectoryCondition& condition : inputData.getTrajectoryListStatistics()) {
        text += QStringLiteral("<condition><v>%1</v><o>%2</o><d>%3</d>")
                    .arg(condition.vehicleTypeId)
                    .arg(condition.originId)
                    .arg(condition.destinationId);
        text += QStringLiteral("<p>%1</p></condition>").arg(double(condition.percentage), 0, 'g');
    }
    text += QStringLiteral("</conditions>");
    return text;
}

bool GKScenario::readTrajectories(const QString& text)
{
    QDomDocument document(QStringLiteral("GKScenario::trayectories"));
    if (!document.setContent(text))
        return false;
    const QDomElement root = document.documentElement();
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.nodeName() == QLatin1String("condition")) {
            GKTrajectoryCondition condition;
            for (QDomNode field = node.firstChild(); !field.isNull(); field = field.nextSibling()) {
                const QString name = field.nodeName();
                const QString value = childText(field);
                if (name == QLatin1String("v"))
                    condition.vehicleTypeId = value.toInt();
                else if (name == QLatin1String("o"))
                    condition.originId = value.toInt();
                else if (name == QLatin1String("d"))
                    condition.destinationId = value.toInt();
                else if (name == QLatin1String("p"))
                    condition.percentage = value.toFloat();
            }
            inputData.addTrajectoryListStatistics(condition);
        } else if (node.nodeName() == QLatin1String("enabled") && node.firstChild().isText()) {
            inputData.setTrajectoriesStatistics(childText(node).toInt() > 0);
        }
    }
    return true;
}

// ---- storage ----

void GKScenario::store(GKDataStream& stream)
{
    if (trayectoriesAtt)
        GKGenericScenario::setDataValue(trayectoriesAtt, trajectoriesText());
    GKGenericScenario::store(stream);
    inputData.store(stream);
    stream << qint32(strategies.size());
    for (GKObject* entry : strategies)
        stream.storeReference(entry, GKDataStream::eReferencedObject);
}

void GKScenario::restore(GKDataStream& stream)
{
    GKGenericScenario::restore(stream);
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKScenario"));
    if (version < 1008) {
        setProblemNet(GKReadValidReference<GKProblemNet>(stream));
        if (auto* folder = GKReadValidReference<GKFolder>(stream))
            setRootFolder(folder);
    }
    inputData.setOwner(this);
    inputData.restore(stream);
    if (stream.status() != QDataStream::Ok)
        return;
    if (version < 1008) {
        QMap<QString, QString> variables;
        if (!GKRestoreVariables(stream, variables))
            return;
        for (auto it = variables.constBegin(); it != variables.constEnd(); ++it)
            setValueForVariable(it.key(), it.value());
    }
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 4))
        return;
    strategies.clear();
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        GKObject* object = stream.isAnInvalidRestoredObject(stream.restoreReference());
        if (dynamic_cast<GKStrategy*>(object) || dynamic_cast<GKSimulationEvent*>(object))
            strategies.append(object);
        else
            stream.discardReference(object);
    }
    inputData.clearTrajectoryListStatistics();
    if (trayectoriesAtt) {
        const QString text = getDataValueString(trayectoriesAtt, GKContext::anyContext);
        if (!text.isEmpty())
            readTrajectories(text);
    }
}

bool GKScenario::checkForValidity(GKDataStream& stream)
{
    const bool valid = GKGenericScenario::checkForValidity(stream);
    inputData.checkForValidity(stream);
    for (int i = strategies.size() - 1; i >= 0; --i) {
        GKObject* entry = strategies.at(i);
        if (!entry || stream.isAnInvalidRestoredObject(entry->getId()))
            strategies.remove(i);
    }
    return valid;
}

void GKScenarioInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKColumn* column = type->addColumn(QStringLiteral("GKScenario::trayectories"),
        QCoreApplication::translate("GKScenario", "Trajectory Conditions"), GKColumn::String,
        GKColumn::eExternal, false);
    if (column) {
        column->setEditable(false);
        type->addBannedColumn(column);
    }
    GKScenario::trayectoriesAtt = column;
}

GKObject* GKScenarioFactory(GKModel*, GKType*)
{
    return new GKScenario();
}
