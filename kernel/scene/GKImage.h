#pragma once
// Base of background images: geo objects whose contents (raster or vector data) live outside the project.

#include "kernel/geometry/GKDPoint.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKImage : public GKDPoint
{
public:
    GKImage();
    ~GKImage() override;

    /// Loads the image's external data; the base has none.
    virtual void restoreContent(bool force);
    /// Releases the external data; false when there was nothing to release.
    virtual bool unload();
};
