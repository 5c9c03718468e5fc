#include "kernel/scenario/GKSectionIncident.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKSectionIncident)

GKSectionIncident::GKSectionIncident()
{
    setLength(4.0f);
}

GKSectionIncident::~GKSectionIncident() = default;

GKObject* GKSectionIncidentFactory(GKModel*, GKType*)
{
    return new GKSectionIncident();
}
