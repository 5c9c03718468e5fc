#pragma once
// The modelling level shared by sections, nodes and scenario kinds; stored as a 32-bit number.

#include <QtGlobal>

enum GKTransportationDetailLevel : qint32 { eGKMicroscopic = 0, eGKMesoscopic = 1, eGKMacroscopic = 2 };
