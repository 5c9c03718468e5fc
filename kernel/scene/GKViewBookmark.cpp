#include "kernel/scene/GKViewBookmark.h"

GKViewBookmark::GKViewBookmark() = default;
GKViewBookmark::~GKViewBookmark() = default;
