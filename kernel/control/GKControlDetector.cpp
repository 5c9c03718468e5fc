#include "kernel/control/GKControlDetector.h"

#include "kernel/storage/GKDataStream.h"

GKControlDetector::GKControlDetector()
    : locking(false)
    , callDelay(0.0f)
    , callExtension(0.0f)
    , detector(nullptr)
{
}

void GKControlDetector::store(GKDataStream& stream) const
{
    stream << qint8(locking ? 1 : 0) << callDelay << callExtension;
}

void GKControlDetector::restore(GKDataStream& stream)
{
    qint8 locked = 0;
    stream >> locked >> callDelay >> callExtension;
    locking = locked != 0;
}

GKControlDetector* GKControlDetector::clone() const
{
    return new GKControlDetector(*this);
}
