#include "kernel/scenario/GKGenericScenario.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKClassificationColumns.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/scenario/GKRealDataSet.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QCoreApplication>

VRX_DECLARE_TYPE(GKGenericScenario)

GKColumn* GKGenericScenario::weekdayAtt = nullptr;
GKColumn* GKGenericScenario::seasonAtt = nullptr;
GKColumn* GKGenericScenario::weatherAtt = nullptr;
GKColumn* GKGenericScenario::eventAtt = nullptr;
GKColumn* GKGenericScenario::methodologyAtt = nullptr;
GKColumn* GKGenericScenario::dateAtt = nullptr;

namespace {
const QString& emptyText()
{
    static const QString empty;
    return empty;
}

// Null when the stream dropped the object.
template <typename T> void dropInvalid(GKDataStream& stream, T*& object)
{
    if (object && stream.isAnInvalidRestoredObject(object->getId()))
        object = nullptr;
}

} // namespace

const QString* GKFindVariableValue(const QMap<QString, QString>& variables, const QString& text)
{
    const QString wanted = text.toLower().trimmed();
    for (auto it = variables.constBegin(); it != variables.constEnd(); ++it) {
        if (it.key().toLower().trimmed() == wanted)
            return &it.value();
    }
    return nullptr;
}

void GKStoreVariables(GKDataStream& stream, const QMap<QString, QString>& variables)
{
    stream << qint32(variables.size());
    for (auto it = variables.constBegin(); it != variables.constEnd(); ++it)
        stream << it.key() << it.value();
}

bool GKRestoreVariables(GKDataStream& stream, QMap<QString, QString>& variables)
{
    qint32 count = 0;
    stream >> count;
    // Each pair holds at least two string lengths.
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 8))
        return false;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString name, value;
        stream >> name >> value;
        if (stream.status() == QDataStream::Ok)
            variables.insert(name, value);
    }
    return stream.status() == QDataStream::Ok;
}

void GKStoreFolderWithCopy(GKDataStream& stream, GKFolder* folder)
{
    if (stream.getMode() != GKDataStream::eCopyPasteMode || !folder)
        return;
    stream.addRestrainStoreObject(folder);
    folder->setDeepCopyOnStoreCopy(true);
}

GKGenericScenario::GKGenericScenario()
    : scenarioType(eMicroscopicLevel)
    , date(QDate::currentDate())
    , demand(nullptr)
    , publicLinePlan(nullptr)
    , masterControlPlan(nullptr)
    , realDataSet(nullptr)
    , problemNet(nullptr)
{
}

GKGenericScenario::~GKGenericScenario() = default;

const QString& GKGenericScenario::getValueForVariable(const QString& text) const
{
    if (!text.contains(QLatin1Char('$')))
        return text;
    const QString* value = GKFindVariableValue(variables, text);
    return value ? *value : emptyText();
}

GKFolder* GKGenericScenario::getTrafficDemands() const
{
    if (problemNet)
        return problemNet->findFolder(QStringLiteral("GKProblemNet::trafficDemand"));
    return getModel() ? getModel()->findFolder(QStringLiteral("GKModel::trafficDemand")) : nullptr;
}

void GKGenericScenario::store(GKDataStream& stream)
{
    GKStoreFolderWithCopy(stream, getRootFolder());
    GKObject::store(stream);
    stream.storeReference(problemNet, GKDataStream::eReferencedObject);
    stream.storeReference(getRootFolder(), GKDataStream::eOwnedObject);
    GKStoreVariables(stream, variables);
    stream << date;
    stream.storeReference(demand, GKDataStream::eReferencedObject);
    stream.storeReference(publicLinePlan, GKDataStream::eReferencedObject);
    stream.storeReference(masterControlPlan, GKDataStream::eReferencedObject);
    stream.storeReference(realDataSet, GKDataStream::eReferencedObject);
}

void GKGenericScenario::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    if (stream.getTypeVersion(QStringLiteral("GKGenericScenario")) <= 1000)
        return;
    problemNet = GKReadValidReference<GKProblemNet>(stream);
    if (auto* folder = GKReadValidReference<GKFolder>(stream))
        setRootFolder(folder);
    if (!GKRestoreVariables(stream, variables))
        return;
    stream >> date;
    demand = GKReadValidReference<GKTrafficDemand>(stream);
    publicLinePlan
        = GKValidReferenceOfType(stream, stream.restoreReference(), QStringLiteral("GKPublicLinePlan"));
    masterControlPlan
        = GKValidReferenceOfType(stream, stream.restoreReference(), QStringLiteral("GKMasterControlPlan"));
    realDataSet = GKReadValidReference<GKRealDataSet>(stream);
}

bool GKGenericScenario::checkForValidity(GKDataStream& stream)
{
    if (problemNet && stream.isAnInvalidRestoredObject(problemNet->getId()))
        return false;
    const bool valid = GKObject::checkForValidity(stream);
    dropInvalid(stream, demand);
    dropInvalid(stream, publicLinePlan);
    dropInvalid(stream, masterControlPlan);
    dropInvalid(stream, realDataSet);
    return valid;
}

void GKGenericScenarioInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    const char* const context = "GKGenericScenario";
    addClassificationColumns(type, QStringLiteral("GKScenario"),
        { &GKGenericScenario::weekdayAtt, &GKGenericScenario::seasonAtt, &GKGenericScenario::weatherAtt,
            &GKGenericScenario::eventAtt, &GKGenericScenario::methodologyAtt },
        QT_TRANSLATE_NOOP("GKClassificationColumns", "Assignment"));
    GKGenericScenario::dateAtt = type->addColumn(QStringLiteral("GKScenario::dateAtt"),
        QCoreApplication::translate(context, "Date"), GKColumn::Date, GKColumn::eInternal, true);
}

GKObject* GKGenericScenarioFactory(GKModel*, GKType*)
{
    return new GKGenericScenario();
}
