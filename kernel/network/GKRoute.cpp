#include "kernel/network/GKRoute.h"

#include "kernel/network/GKSPManager.h"
#include "kernel/network/GKSection.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

GKRoute::GKRoute() = default;

GKRoute::GKRoute(const GKRoute& other)
    : GKObject(other)
    , sections(other.sections)
{
}

GKRoute& GKRoute::operator=(const GKRoute& other)
{
    if (this != &other) {
        GKObject::operator=(other);
        sections = other.sections;
    }
    return *this;
}

GKRoute::~GKRoute() = default;

// ---- list ----

GKSection* GKRoute::getSection(unsigned int index) const
{
    return index < unsigned(sections.size()) ? sections.at(int(index)) : nullptr;
}

void GKRoute::setSection(unsigned int index, GKSection* section)
{
    if (index < unsigned(sections.size()))
        sections[int(index)] = section;
}

void GKRoute::add(GKSection* section, GKSection* anchor)
{
    const int index = anchor ? sections.indexOf(anchor) : -1;
    if (index < 0)
        sections.append(section);
    else
        sections.insert(index + 1, section);
}

void GKRoute::prepend(GKSection* section)
{
    sections.prepend(section);
}

void GKRoute::insert(unsigned int index, GKSection* section)
{
    sections.insert(int(qMin(index, unsigned(sections.size()))), section);
}

QVector<GKSection*> GKRoute::remove(GKSection* section)
{
    QVector<GKSection*> previous;
    for (int i = 0; i < sections.size();) {
        if (sections.at(i) == section) {
            previous.append(i > 0 ? sections.at(i - 1) : nullptr);
            sections.remove(i);
        } else {
            ++i;
        }
    }
    return previous;
}

void GKRoute::clear()
{
    sections.clear();
}

bool GKRoute::use(const GKSection* section) const
{
    return section && sections.contains(const_cast<GKSection*>(section));
}

bool GKRoute::operator==(const GKRoute& other) const
{
    return sections == other.sections;
}

// ---- connectivity ----

namespace {
bool connected(const GKSection* a, const GKSection* b)
{
    return a && b && a->isConnected(b);
}
} // namespace

bool GKRoute::isCorrect(int* fromId, int*, int* toId) const
{
    if (fromId)
        *fromId = 0;
    if (toId)
        *toId = 0;
    for (int i = 1; i < sections.size(); ++i) {
        GKSection* a = sections.at(i - 1);
        GKSection* b = sections.at(i);
        if (connected(a, b))
            continue;
        if (fromId)
            *fromId = b ? int(b->getId()) : 0;
        if (toId)
            *toId = a ? int(a->getId()) : 0;
        return false;
    }
    return true;
}

bool GKRoute::autoFix(int* gapId, GKSPManager* manager)
{
    bool correct = true;
    for (int i = 1; i < sections.size(); ++i) {
        GKSection* a = sections.at(i - 1);
        GKSection* b = sections.at(i);
        if (connected(a, b))
            continue;
        correct = false;
        if (gapId)
            *gapId = b ? int(b->getId()) : 0;
        if (!manager || manager->getPath(a, b).isEmpty())
            return false;
    }
    if (correct)
        return true;
    QVector<GKSection*> fixed;
    fixed.reserve(sections.size());
    for (int i = 0; i < sections.size(); ++i) {
        GKSection* b = sections.at(i);
        if (i > 0 && !connected(sections.at(i - 1), b)) {
            const QVector<GKSection*> path = manager->getPath(sections.at(i - 1), b);
            // The path runs from a to b: both ends are in the list already.
            for (int k = 1; k + 1 < path.size(); ++k)
                fixed.append(path.at(k));
        }
        fixed.append(b);
    }
    sections = fixed;
    return true;
}

// ---- storage ----

void GKRoute::store(GKDataStream& stream)
{
    GKObject::store(stream);
    for (GKSection* section : sections)
        stream.storeReference(section, GKDataStream::eReferencedObject);
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
}

void GKRoute::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    sections.clear();
    GKReadReferenceList<GKSection>(stream, [this](GKSection* section) { sections.append(section); });
}

bool GKRoute::checkForValidity(GKDataStream& stream)
{
    const bool valid = GKObject::checkForValidity(stream);
    for (int i = sections.size() - 1; i >= 0; --i) {
        GKSection* section = sections.at(i);
        if (!section || stream.isAnInvalidRestoredObject(section->getId()))
            sections.remove(i);
    }
    return valid;
}
