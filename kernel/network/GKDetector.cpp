#include "kernel/network/GKDetector.h"

GKDetector::GKDetector() = default;
GKDetector::~GKDetector() = default;
