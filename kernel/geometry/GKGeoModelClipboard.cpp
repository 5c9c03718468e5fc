// Copy, cut and paste of geo objects through the system clipboard.
#include "kernel/geometry/GKGeoModel.h"

void GKGeoModel::copyToClipboard() {}

void GKGeoModel::cutToClipboard() {}

void GKGeoModel::pasteFromClipboard(const GKPoint&) {}
