#include "kernel/scenario/GKScenarioChange.h"

#include "kernel/commands/scenario/GKScenarioChangeDelCmd.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/network/GKVMS.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

VRX_DECLARE_TYPE(GKScenarioChange)

GKScenarioChange::GKScenarioChange()
    : policy(nullptr)
    , complianceLevel(QStringLiteral("100.0"))
    , vehicleClass(nullptr)
{
}

GKScenarioChange::~GKScenarioChange() = default;

bool GKScenarioChange::canBeUsed(const GKGenericExperiment*) const
{
    return true;
}

bool GKScenarioChange::insideSubNetwork(const GKGenericExperiment* experiment, const GKObject* object)
{
    const GKGenericScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    const GKProblemNet* subNetwork = scenario ? scenario->getProblemNet() : nullptr;
    if (!subNetwork)
        return true;
    auto* geo = dynamic_cast<const GKGeoObject*>(object);
    return geo
        && geo->getContainedWay(subNetwork->getPoints(), subNetwork->getBBox()) != GKGeoObject::eOutside;
}

void GKScenarioChange::setVehicleClass(GKVehicleClass* value)
{
    GKModel* owner = getModel();
    if (vehicleClass && owner)
        owner->unregisterInterest(vehicleClass, this);
    vehicleClass = value;
    if (vehicleClass && owner)
        owner->registerInterest(vehicleClass, this);
}

void GKScenarioChange::setMessage(GKObject* sign, const QString& text)
{
    if (!sign)
        return;
    if (!messages.contains(sign) && getModel())
        getModel()->registerInterest(sign, this);
    messages.insert(sign, text);
}

void GKScenarioChange::removeMessage(GKObject* sign)
{
    if (!messages.contains(sign))
        return;
    if (getModel())
        getModel()->unregisterInterest(sign, this);
    messages.remove(sign);
}

void GKScenarioChange::activateMessagesInVMS() const
{
    for (auto entry = messages.cbegin(); entry != messages.cend(); ++entry) {
        if (auto* sign = dynamic_cast<GKVMS*>(entry.key()))
            sign->activateMessage(this, entry.value());
    }
}

void GKScenarioChange::deactivateMessagesInVMS() const
{
    for (auto entry = messages.cbegin(); entry != messages.cend(); ++entry) {
        if (auto* sign = dynamic_cast<GKVMS*>(entry.key()))
            sign->deactivateMessage(this);
    }
}

void GKScenarioChange::clearMessages()
{
    messages.clear();
    GKModel* owner = getModel();
    if (GKType* signType = owner ? owner->getType(QStringLiteral("GKVMS")) : nullptr)
        owner->unregisterInterests(this, signType);
}

void GKScenarioChange::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << complianceLevel;
    stream.storeReference(vehicleClass, GKDataStream::eReferencedObject);
    stream.storeReference(policy, GKDataStream::eReferencedObject);
    for (auto it = messages.constBegin(); it != messages.constEnd(); ++it) {
        stream.storeReference(it.key(), GKDataStream::eReferencedObject);
        stream << it.value();
    }
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

void GKScenarioChange::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKScenarioChange"));
    stream >> complianceLevel;
    if (version >= 1002)
        setVehicleClass(GKReadValidReference<GKVehicleClass>(stream));
    if (version <= 1000)
        stream.restoreReference();
    policy = GKReadValidReference<GKPolicy>(stream);
    if (version > 1000) {
        GKReadReferenceEntries(stream, [this, &stream](GKObject* object) {
            QString text;
            stream >> text;
            if (GKObject* sign = GKValidReferenceOfType(stream, object, QStringLiteral("GKVMS")))
                setMessage(sign, text);
        });
    }
    if (stream.getMode() == GKDataStream::eCopyPasteMode) {
        if (auto* place = dynamic_cast<GKPolicy*>(stream.getPastePlace()))
            policy = place;
    }
    // An action lives in a policy: one left without is dropped by the stream.
    if (!policy)
        stream.invalidateRestoredObject(this);
}

GKObjectDelCmd* GKScenarioChange::getDelCmd()
{
    auto* command = new GKScenarioChangeDelCmd();
    if (!command->init(this)) {
        delete command;
        return nullptr;
    }
    return command;
}

GKObjectConnectionDelCmd* GKScenarioChange::getDelConnectionCmd(GKObject* other)
{
    GKObjectConnectionDelCmd* command = nullptr;
    if (dynamic_cast<GKVehicleClass*>(other))
        command = new GKScenarioChangeDelVehicleClassConnectionCmd();
    else if (other && other->isA(QStringLiteral("GKVMS")))
        command = new GKScenarioChangeDelVMSConnectionCmd();
    else
        return GKObject::getDelConnectionCmd(other);
    command->init(this, other);
    return command;
}

GKObject* GKScenarioChangeFactory(GKModel*, GKType*)
{
    return new GKScenarioChange();
}
