#include "pathforest/NSPTree.h"

#include "pathforest/NSPStreamIO.h"

NSPTree::NSPTree()
    : simulated(true)
{
}

NSPTree::NSPTree(unsigned int n)
    : heap(int(n), 0)
    , simulated(true)
{
}

NSPTree::NSPTree(const NSPTree& other) = default;

NSPTree& NSPTree::operator=(const NSPTree& other) = default;

NSPTree::~NSPTree() = default;

NSPPath* NSPTree::clone() const
{
    return new NSPTree(*this);
}

void NSPTree::store(QDataStream& stream) const
{
    NSPPath::store(stream);
    stream << quint32(heap.size());
    if (!heap.isEmpty())
        stream.writeRawData(reinterpret_cast<const char*>(heap.constData()), heap.size());
}

void NSPTree::restore(QDataStream& stream)
{
    NSPPath::restore(stream);
    heap.clear();
    quint32 n = 0;
    if (!NSPStreamIO::ok(stream) || !NSPStreamIO::readCount(stream, 1, n, 1))
        return;
    heap.resize(int(n));
    if (n > 0 && stream.readRawData(reinterpret_cast<char*>(heap.data()), int(n)) != int(n)) {
        heap.clear();
        stream.setStatus(QDataStream::ReadPastEnd);
    }
}

void NSPTree::setNumSections(unsigned int n)
{
    heap.resize(int(n));
}

signed char NSPTree::getNext(unsigned int p) const
{
    return p < unsigned(heap.size()) ? heap.at(int(p)) : 0;
}

void NSPTree::setNext(unsigned int p, signed char k)
{
    if (p < unsigned(heap.size()))
        heap[int(p)] = k;
}

const QVector<signed char>& NSPTree::getHeap() const
{
    return heap;
}

bool NSPTree::isSimulated() const
{
    return simulated;
}

void NSPTree::setAsSimulated()
{
    simulated = true;
}

void NSPTree::setAsHistorical()
{
    simulated = false;
}
