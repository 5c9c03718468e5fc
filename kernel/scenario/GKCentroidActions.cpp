// The traffic-management actions that name centroids: rerouting, forced turnings and demand modifications.

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKDemandModification.h"
#include "kernel/scenario/GKDestinationChange.h"
#include "kernel/scenario/GKForceTurning.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QCoreApplication>

VRX_DECLARE_TYPE(GKDestinationChange)
VRX_DECLARE_TYPE(GKForceTurning)
VRX_DECLARE_TYPE(GKDemandModification)

GKColumn* GKForceTurning::sectionInPathAtt = nullptr;

namespace {

void writeReference(GKDataStream& stream, GKObject* object)
{
    stream.storeReference(object, GKDataStream::eReferencedObject);
}

// Every centroid set belongs to the configuration.
bool belongs(const GKCentroidConfiguration* configuration, std::initializer_list<const GKCentroid*> centroids)
{
    for (const GKCentroid* centroid : centroids) {
        if (centroid && !configuration->contains(centroid))
            return false;
    }
    return true;
}

template <typename T> void dropInvalid(GKDataStream& stream, T*& object)
{
    if (object && stream.isAnInvalidRestoredObject(object->getId()))
        object = nullptr;
}

} // namespace

// ---- rerouting ----

GKDestinationChange::GKDestinationChange()
    : configuration(nullptr)
    , origin(nullptr)
    , destination(nullptr)
    , newDestination(nullptr)
{
}

GKDestinationChange::~GKDestinationChange() = default;

void GKDestinationChange::store(GKDataStream& stream)
{
    GKSectionChange::store(stream);
    for (GKObject* object :
        std::initializer_list<GKObject*> { configuration, origin, destination, newDestination })
        writeReference(stream, object);
}

void GKDestinationChange::restore(GKDataStream& stream)
{
    GKSectionChange::restore(stream);
    configuration = GKReadValidReference<GKCentroidConfiguration>(stream);
    origin = GKReadValidReference<GKCentroid>(stream);
    destination = GKReadValidReference<GKCentroid>(stream);
    newDestination = GKReadValidReference<GKCentroid>(stream);
}

bool GKDestinationChange::canBeUsed(const GKGenericExperiment* experiment) const
{
    if (!GKSectionChange::canBeUsed(experiment) || !configuration)
        return false;
    return belongs(configuration, { origin, destination, newDestination });
}

// ---- forced turning ----

GKForceTurning::GKForceTurning()
    : forceType(ForceTurningODBased)
    , configuration(nullptr)
    , origin(nullptr)
    , destination(nullptr)
    , nextSection(nullptr)
    , originalNextSection(nullptr)
    , subpath(nullptr)
{
}

GKForceTurning::~GKForceTurning() = default;

bool GKForceTurning::isSubpathCorrect() const
{
    return !subpath || !nextSection || subpath->use(nextSection);
}

void GKForceTurning::store(GKDataStream& stream)
{
    GKSectionChange::store(stream);
    stream << qint32(forceType);
    for (GKObject* object : std::initializer_list<GKObject*> {
             nextSection, originalNextSection, configuration, origin, destination, subpath })
        writeReference(stream, object);
}

void GKForceTurning::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKForceTurning"));
    GKSectionChange::restore(stream);
    qint32 type = 0;
    stream >> type;
    forceType = type == ForceTurningTurnBased ? ForceTurningTurnBased : ForceTurningODBased;
    nextSection = GKReadValidReference<GKSection>(stream);
    originalNextSection = GKReadValidReference<GKSection>(stream);
    configuration = GKReadValidReference<GKCentroidConfiguration>(stream);
    origin = GKReadValidReference<GKCentroid>(stream);
    destination = GKReadValidReference<GKCentroid>(stream);
    subpath = version >= 1001 ? GKReadValidReference<GKODRoute>(stream) : nullptr;
}

bool GKForceTurning::checkForValidity(GKDataStream& stream)
{
    const bool valid = GKSectionChange::checkForValidity(stream);
    dropInvalid(stream, configuration);
    dropInvalid(stream, origin);
    dropInvalid(stream, destination);
    dropInvalid(stream, nextSection);
    dropInvalid(stream, originalNextSection);
    dropInvalid(stream, subpath);
    return valid;
}

bool GKForceTurning::canBeUsed(const GKGenericExperiment* experiment) const
{
    if (!GKSectionChange::canBeUsed(experiment))
        return false;
    bool inside = insideSubNetwork(experiment, nextSection);
    if (forceType == ForceTurningTurnBased && originalNextSection)
        inside = inside && insideSubNetwork(experiment, originalNextSection);
    if (forceType == ForceTurningTurnBased)
        return inside;
    return inside && configuration && belongs(configuration, { origin, destination });
}

void GKForceTurningInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    GKColumn* column = type->addColumn(QStringLiteral("GKForceTurning::sectionInPathAtt"),
        QCoreApplication::translate("GKForceTurning", "Section in Path"), GKColumn::Object,
        GKColumn::eExternal, false);
    if (column) {
        column->setEditable(false);
        if (model)
            column->setObjectType(model->getType(QStringLiteral("GKSection")));
        type->addBannedColumn(column);
    }
    GKForceTurning::sectionInPathAtt = column;
}

// ---- demand modification ----

GKDemandModification::GKDemandModification()
    : configuration(nullptr)
    , origin(nullptr)
    , destination(nullptr)
    , trips(0.0f)
    , tripType(0)
{
}

GKDemandModification::~GKDemandModification() = default;

void GKDemandModification::store(GKDataStream& stream)
{
    GKScenarioChange::store(stream);
    writeReference(stream, configuration);
    writeReference(stream, origin);
    writeReference(stream, destination);
    writeReference(stream, nullptr);
    stream << trips << tripType;
}

void GKDemandModification::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKDemandModification"));
    GKScenarioChange::restore(stream);
    configuration = GKReadValidReference<GKCentroidConfiguration>(stream);
    origin = GKReadValidReference<GKCentroid>(stream);
    destination = GKReadValidReference<GKCentroid>(stream);
    if (version >= 1001)
        stream.restoreReference();
    stream >> trips >> tripType;
}

// ---- factories ----

GKObject* GKDestinationChangeFactory(GKModel*, GKType*)
{
    return new GKDestinationChange();
}

GKObject* GKForceTurningFactory(GKModel*, GKType*)
{
    return new GKForceTurning();
}

GKObject* GKDemandModificationFactory(GKModel*, GKType*)
{
    return new GKDemandModification();
}
