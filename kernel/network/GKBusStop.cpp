#include "kernel/network/GKBusStop.h"

#include "kernel/commands/network/GKBusStopDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKPublicLine.h"

#include <QVariant>

VRX_DECLARE_TYPE(GKBusStop)

GKColumn* GKBusStop::stopTypeAtt = nullptr;
GKColumn* GKBusStop::capacityAtt = nullptr;
GKColumn* GKBusStop::stoppedVehiclesMoveToFrontAtt = nullptr;
GKColumn* GKBusStop::distanceToStopAtt = nullptr;
GKColumn* GKBusStop::linesAtt = nullptr;

namespace {
const char* const stopTypeName = "GKBusStop::stopTypeAtt";
const char* const capacityName = "GKBusStop::capacityAtt";
const char* const moveToFrontName = "GKBusStop::stoppedVehiclesMoveToFrontAtt";
const char* const distanceName = "GKBusStop::distanceToStopAtt";
const char* const linesName = "GKBusStop::linesAtt";
} // namespace

GKBusStop::GKBusStop() = default;

GKBusStop::~GKBusStop() = default;

void GKBusStop::init()
{
    GKSectionObject::init();
    if (GKColumn* column = GKModelColumn(this, stopTypeAtt, stopTypeName))
        setDataValue(column, int(eNormal));
    if (GKColumn* column = GKModelColumn(this, capacityAtt, capacityName))
        setDataValue(column, 0u);
    if (GKColumn* column = GKModelColumn(this, stoppedVehiclesMoveToFrontAtt, moveToFrontName))
        setDataValue(column, false);
    if (GKColumn* column = GKModelColumn(this, distanceToStopAtt, distanceName))
        setDataValue(column, 200.0);
}

QStringList GKBusStop::usedInLines() const
{
    QStringList lines;
    GKModel* model = getModel();
    GKType* lineType = model ? model->getType(QStringLiteral("GKPublicLine")) : nullptr;
    if (!lineType)
        return lines;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(lineType)) {
        for (GKObject* object : *objects) {
            auto* line = dynamic_cast<GKPublicLine*>(object);
            if (line && line->isStopUsed(this))
                lines << line->getExtendedId();
        }
    }
    return lines;
}

QVariant* GKBusStop::getDataValue(const GKColumn* column, bool* deleteIt) const
{
    if (deleteIt)
        *deleteIt = false;
    if (GKIsInternalColumn(column) && GKIsColumn(column, linesAtt, linesName)) {
        if (deleteIt)
            *deleteIt = true;
        return new QVariant(usedInLines());
    }
    return GKSectionObject::getDataValue(column, deleteIt);
}

GKObjectDelCmd* GKBusStop::getDelCmd()
{
    return GKObjectDelCmd::prepare(new GKBusStopDelCmd(), this);
}

GKObject* GKBusStopFactory(GKModel*, GKType*)
{
    return new GKBusStop();
}

void GKBusStopInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    GKBusStop::stopTypeAtt = type->addColumn(
        QLatin1String(stopTypeName), GKBusStop::tr("Stop Type"), GKColumn::Enum, GKColumn::eExternal, false);
    GKBusStop::stopTypeAtt->setEnumString(0, GKBusStop::tr("Normal"));
    GKBusStop::stopTypeAtt->setEnumString(1, GKBusStop::tr("Bus Bay"));
    GKBusStop::stopTypeAtt->setEnumString(2, GKBusStop::tr("Bus Terminal"));
    GKBusStop::capacityAtt = type->addColumn(
        QLatin1String(capacityName), GKBusStop::tr("Capacity"), GKColumn::UInt, GKColumn::eExternal, false);
    GKBusStop::stoppedVehiclesMoveToFrontAtt = type->addColumn(QLatin1String(moveToFrontName),
        GKBusStop::tr("Stopped vehicles move to front"), GKColumn::Bool, GKColumn::eExternal, false);
    GKBusStop::distanceToStopAtt = type->addColumn(QLatin1String(distanceName),
        GKBusStop::tr("Distance to Stop"), GKColumn::Double, GKColumn::eExternal, false);
    GKBusStop::distanceToStopAtt->setConversion(GKColumn::eLengthConversion);
    GKBusStop::linesAtt = type->addColumn(
        QLatin1String(linesName), GKBusStop::tr("Lines"), GKColumn::StringList, GKColumn::eInternal, false);
    GKBusStop::linesAtt->setEditable(false);
    if (GKColumn* altitude = model ? model->getColumn(QStringLiteral("GKGeoObject::altitudeAtt")) : nullptr)
        type->addBannedColumn(altitude);
}
