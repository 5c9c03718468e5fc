#include "kernel/core/GKModel.h"

// The project streams come with the storage layer; until then these records are empty.
void GKModel::restore(GKDataStream&) {}
void GKModel::storeXML(GKTextStream&) {}
void GKModel::restoreXML(GKTextStream&, QDomNode&) {}
void GKModel::readXML(GKTextStream&) {}
void GKModel::writeXML(GKTextStream&) {}
