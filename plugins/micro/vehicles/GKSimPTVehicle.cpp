#include "plugins/micro/vehicles/GKSimPTVehicle.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/network/GKPublicLine.h"

#include <new>

VRX_DECLARE_TYPE(GKSimPTVehicle)

GKSimPTVehicle::GKSimPTVehicle() = default;

GKSimPTVehicle::~GKSimPTVehicle() = default;

GKPublicLine* GKSimPTVehicle::getPTLine() const
{
    // The kernel's public-transport records carry no line yet: nothing to resolve.
    return line;
}

int GKSimPTVehicle::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (column && column->getStoreType() == GKColumn::eInternal && column == columns().ptLineAtt) {
        const GKPublicLine* found = getPTLine();
        return found ? int(found->getId()) : 0;
    }
    return GKSimVehicle::getDataValueInt(column, context);
}

void GKSimPTVehicleInitType(GKModel* model, GKType* type)
{
    if (!model || !type)
        return;
    GKColumn* column = type->addColumn(QStringLiteral("GKSimPTVehicle::ptLineAtt"),
        GKSimVehicle::tr("PT Line"), GKColumn::Object, GKColumn::eInternal, false);
    column->setObjectType(model->getType(QStringLiteral("GKPublicLine")));
    column->setEditable(false);
    GKSimVehicle::columnsForType(model, type).ptLineAtt = column;
}

GKObject* GKSimPTVehicleFactory(GKModel*, GKType*)
{
    return new (std::nothrow) GKSimPTVehicle();
}
