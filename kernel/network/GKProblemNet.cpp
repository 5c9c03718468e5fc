#include "kernel/network/GKProblemNet.h"

GKProblemNet::GKProblemNet() = default;
GKProblemNet::~GKProblemNet() = default;
