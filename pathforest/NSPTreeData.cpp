#include "pathforest/NSPTreeData.h"

#include "pathforest/NSPForest.h"
#include "pathforest/NSPStreamIO.h"
#include "pathforest/NSPTree.h"

NSPTreeData::NSPTreeData(NSPTree* tree, float percentage, float cost, float travelTime,
                         float distance, unsigned int entranceSection)
    : tree(tree)
    , percentage(percentage)
    , cost(cost)
    , travelTime(travelTime)
    , distance(distance)
    , entranceSection(entranceSection)
{
}

bool NSPTreeData::operator==(const NSPTreeData& other) const
{
    // Plain float comparison: a value that is not a number equals nothing, itself included.
    return tree == other.tree && percentage == other.percentage && cost == other.cost
        && travelTime == other.travelTime && distance == other.distance
        && entranceSection == other.entranceSection;
}

QDataStream& operator<<(QDataStream& stream, const NSPTreeData& data)
{
    NSPStreamIO::writeF32(stream, data.percentage);
    NSPStreamIO::writeF32(stream, data.cost);
    NSPStreamIO::writeF32(stream, data.travelTime);
    NSPStreamIO::writeF32(stream, data.distance);
    stream << quint32(data.entranceSection) << quint32(data.tree ? data.tree->getId() : 0u);
    return stream;
}

QDataStream& operator>>(QDataStream& stream, NSPTreeData& data)
{
    const bool old = NSPStreamIO::oldForms(stream);
    data.percentage = NSPStreamIO::readReal(stream, old);
    data.cost = NSPStreamIO::readReal(stream, old);
    data.travelTime = NSPStreamIO::readReal(stream, old);
    data.distance = NSPStreamIO::readReal(stream, old);
    quint32 entrance = 0, treeId = 0;
    stream >> entrance >> treeId;
    data.entranceSection = entrance;
    const NSPForest* forest = NSPForest::currentResotringForest;
    data.tree = (treeId != 0 && forest) ? forest->getPath(treeId) : nullptr;
    return stream;
}
