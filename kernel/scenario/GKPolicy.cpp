#include "kernel/scenario/GKPolicy.h"

#include "kernel/commands/scenario/GKPolicyDelCmd.h"
#include "kernel/control/GKControlPlanChange.h"
#include "kernel/core/GKAuthority.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObjectDiagnosis.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scenario/GKScenarioChange.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/scenario/GKTrafficCondition.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QCoreApplication>
#include <QMimeData>

VRX_DECLARE_TYPE(GKPolicy)

GKColumn* GKPolicy::applyOnWarmupAtt = nullptr;

namespace {

const char* const actionFormats[] = {
    "application/vemora-rx model GKDemandModification",
    "application/vemora-rx model GKDestinationChange",
    "application/vemora-rx model GKForceTurning",
    "application/vemora-rx model GKLaneClosingChange",
    "application/vemora-rx model GKSectionIncident",
    "application/vemora-rx model GKSpeedChange",
    "application/vemora-rx model GKTurningClosingChange",
    "application/vemora-rx model GKControlPlanChange",
};

} // namespace

GKPolicy::GKPolicy()
    : authority(nullptr)
    , strategy(nullptr)
{
}

void GKPolicy::init()
{
    GKSimulationEvent::init();
    // The column is the model's own: a static pointer may still name the column of a model now gone.
    if (GKModel* owner = getModel()) {
        if (GKColumn* column = owner->getColumn(QStringLiteral("GKPolicy::applyOnWarmupAtt")))
            setDataValue(column, QVariant(false));
    }
}

GKPolicy::~GKPolicy() = default;

void GKPolicy::addChange(GKScenarioChange* change)
{
    if (!change)
        return;
    getCreateRootFolder()->append(change);
    change->setPolicy(this);
}

void GKPolicy::removeChange(GKScenarioChange* change)
{
    if (GKFolder* folder = getRootFolder())
        folder->remove(change);
}

void GKPolicy::store(GKDataStream& stream)
{
    GKSimulationEvent::store(stream);
    stream.storeReference(strategy, GKDataStream::eReferencedObject);
    stream.storeReference(authority, GKDataStream::eReferencedObject);
    GKFolder* folder = getRootFolder();
    // The actions travel with a copied policy.
    if (folder && stream.getMode() == GKDataStream::eCopyPasteMode) {
        stream.addRestrainStoreObject(folder);
        folder->setDeepCopyOnStoreCopyRecursively(true);
    }
    stream.storeReference(folder, GKDataStream::eReferencedObject);
}

void GKPolicy::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKPolicy"));
    GKSimulationEvent::restore(stream);
    const bool condition = dynamic_cast<GKTrafficCondition*>(this) != nullptr;
    if (version >= 1001) {
        strategy = GKReadValidReference<GKStrategy>(stream);
        if (!condition) {
            if (stream.getMode() == GKDataStream::eCopyPasteMode) {
                if (auto* place = dynamic_cast<GKStrategy*>(stream.getPastePlace()))
                    strategy = place;
            }
            if (!strategy)
                stream.invalidateRestoredObject(this);
        }
    }
    authority = GKReadValidReference<GKAuthority>(stream);
    if (auto* folder = GKReadValidReference<GKFolder>(stream))
        setRootFolder(folder);
    // Older layouts kept the activation after the policy's own data.
    if (version < 1002)
        restoreActivation(stream, false);
    if (version == 1000)
        strategy = GKReadValidReference<GKStrategy>(stream);
}

bool GKPolicy::checkForValidity(GKDataStream& stream)
{
    bool valid = GKObject::checkForValidity(stream);
    if (getType() && getType()->getName() == QLatin1String("GKPolicy")) {
        strategy = dynamic_cast<GKStrategy*>(stream.isAnInvalidRestoredObject(strategy));
        valid = valid && strategy != nullptr;
    }
    if (valid)
        authority = dynamic_cast<GKAuthority*>(stream.isAnInvalidRestoredObject(authority));
    return valid;
}

void GKPolicy::postRestore(GKDataStream& stream)
{
    GKSimulationEvent::postRestore(stream);
    if (GKFolder* folder = getRootFolder()) {
        for (GKObject* object : folder->getContents()) {
            if (auto* change = dynamic_cast<GKScenarioChange*>(object))
                change->setPolicy(this);
        }
    }
}

bool GKPolicy::canDecode(const QMimeData* data) const
{
    if (!data)
        return false;
    for (const QString& format : data->formats()) {
        for (const char* accepted : actionFormats) {
            if (format == QLatin1String(accepted))
                return true;
        }
    }
    return false;
}

GKObjectDelCmd* GKPolicy::getDelCmd()
{
    auto* command = new GKPolicyDelCmd();
    if (!command->init(this)) {
        delete command;
        return nullptr;
    }
    return command;
}

GKObjectDiagnosis GKPolicy::getDiagnosis() const
{
    GKObjectDiagnosis diagnosis = GKSimulationEvent::getDiagnosis();
    GKFolder* folder = getRootFolder();
    if (getActivationType() != ActivationTrigger || !folder)
        return diagnosis;
    for (GKObject* object : folder->getContents()) {
        if (!dynamic_cast<GKControlPlanChange*>(object))
            continue;
        const QString kind = object->getType() ? object->getType()->getExternalName() : QString();
        diagnosis.addMessage(GKObjectDiagnosisMessages::eWarning,
            QCoreApplication::translate("GKPolicy",
                "Policy  <A HREF=\"OBJ_REF://%1\">%2</A> contains an incompatible %3 action that will not be "
                "activated. %4 actions cannot be used in trigger based policies.")
                .arg(getId())
                .arg(getExtendedId(), kind, kind));
        break;
    }
    return diagnosis;
}

void GKPolicyInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKPolicy::applyOnWarmupAtt = type->addColumn(QStringLiteral("GKPolicy::applyOnWarmupAtt"),
        QCoreApplication::translate("GKPolicy", "Apply On Warmup"), GKColumn::Bool, GKColumn::eExternal,
        false);
}

GKObject* GKPolicyFactory(GKModel*, GKType*)
{
    return new GKPolicy();
}
