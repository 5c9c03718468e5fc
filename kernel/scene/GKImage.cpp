#include "kernel/scene/GKImage.h"

GKImage::GKImage() = default;
GKImage::~GKImage() = default;

void GKImage::restoreContent(bool) {}

bool GKImage::unload()
{
    return false;
}
