#include "pathforest/NSPTreeUse.h"

#include "pathforest/NSPStreamIO.h"

NSPTreeUse::NSPTreeUse(unsigned int treeId, float use)
    : treeId(treeId)
    , use(use)
{
}

void NSPTreeUse::store(QDataStream& stream) const
{
    stream << quint32(treeId);
    NSPStreamIO::writeF32(stream, use);
}

void NSPTreeUse::restore(QDataStream& stream)
{
    quint32 id = 0;
    stream >> id;
    treeId = id;
    use = NSPStreamIO::readReal(stream, NSPStreamIO::oldForms(stream));
}
