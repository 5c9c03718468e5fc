#include "kernel/demand/GKTrafficDemandItem.h"

GKTrafficDemandItem::GKTrafficDemandItem() : problemNet(nullptr) {}

GKTrafficDemandItem::~GKTrafficDemandItem() = default;
