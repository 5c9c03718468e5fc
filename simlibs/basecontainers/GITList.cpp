#include "simlibs/basecontainers/GITList.h"

#include "simlibs/basecontainers/GINamedObject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

GITList::GITList()
    : autoDelete(false)
{
}

GITList::GITList(GITList* other)
    : autoDelete(false)
{
    if (other)
        AddList(*other);
}

GITList::~GITList()
{
    if (autoDelete)
        DeepClear();
    else
        Clear();
}

GITList& GITList::operator=(const GITList& other)
{
    if (&other == this)
        return *this;
    Clear();
    AddList(other);
    return *this;
}

void GITList::Add(RAZeziObject* element)
{
    items.push_front(element);
}

void GITList::Append(RAZeziObject* element)
{
    items.push_back(element);
}

void GITList::AddAfter(RAZeziObject* ref, RAZeziObject* element)
{
    if (!ref) {
        Add(element);
        return;
    }
    auto found = std::find(items.begin(), items.end(), ref);
    if (found == items.end()) {
        Append(element);
        return;
    }
    items.insert(std::next(found), element);
}

void GITList::AddBefore(RAZeziObject* ref, RAZeziObject* element)
{
    if (!ref) {
        Append(element);
        return;
    }
    auto found = std::find(items.begin(), items.end(), ref);
    if (found == items.end()) {
        Add(element);
        return;
    }
    items.insert(found, element);
}

void GITList::AddList(const GITList& other)
{
    // A snapshot, so that a list merged into itself reads its own elements once.
    const Items source = other.items;
    for (RAZeziObject* element : source)
        Add(element);
}

void GITList::Add(GITList* other)
{
    Items source;
    if (other)
        source = other->items;
    Erase();
    for (RAZeziObject* element : source)
        Add(element);
}

void GITList::Append(GITList* other)
{
    Items source;
    if (other)
        source = other->items;
    Erase();
    for (RAZeziObject* element : source)
        Append(element);
}

bool GITList::Remove(RAZeziObject* element)
{
    auto found = std::find(items.begin(), items.end(), element);
    if (found == items.end())
        return false;
    items.erase(found);
    return true;
}

void GITList::Clear()
{
    items.clear();
}

void GITList::DeepClear()
{
    Items doomed;
    doomed.swap(items);
    for (RAZeziObject* element : doomed)
        delete element;
}

void GITList::Erase()
{
    items.clear();
}

RAZeziObject* GITList::First() const
{
    return items.empty() ? nullptr : items.front();
}

RAZeziObject* GITList::Last() const
{
    return items.empty() ? nullptr : items.back();
}

RAZeziObject* GITList::Item(unsigned int i) const
{
    unsigned int position = 0;
    for (RAZeziObject* element : items) {
        if (!element)
            return nullptr;
        if (position == i)
            return element;
        ++position;
    }
    return nullptr;
}

bool GITList::IsItem(RAZeziObject* element) const
{
    for (RAZeziObject* candidate : items) {
        if (!candidate)
            return false;
        if (candidate == element)
            return true;
    }
    return false;
}

RAZeziObject* GITList::Search(int id) const
{
    for (RAZeziObject* element : items) {
        auto* named = dynamic_cast<GINamedObject*>(element);
        if (named && named->GetId() == id)
            return element;
    }
    return nullptr;
}

RAZeziObject* GITList::Search(const char* name) const
{
    if (!name)
        return nullptr;
    for (RAZeziObject* element : items) {
        auto* named = dynamic_cast<GINamedObject*>(element);
        if (named && named->GetName() == name)
            return element;
    }
    return nullptr;
}

void GITList::Sort(int (*compare)(const void*, const void*))
{
    if (!compare || items.size() < 2)
        return;
    std::vector<RAZeziObject*> sorted;
    sorted.reserve(items.size());
    auto rest = items.begin();
    for (; rest != items.end() && *rest; ++rest)
        sorted.push_back(*rest);
    if (sorted.size() > 1)
        std::qsort(sorted.data(), sorted.size(), sizeof(RAZeziObject*), compare);
    Items result(sorted.begin(), sorted.end());
    result.insert(result.end(), rest, items.end());
    items.swap(result);
}

// --- cursor and iterators

GITListCursor::GITListCursor(bool direction)
    : forward(direction)
    , bound(nullptr)
    , started(false)
    , count(0)
{
}

void GITListCursor::Bind(const GITList* list)
{
    bound = list;
    Rewind();
}

void GITListCursor::Rewind()
{
    started = false;
    if (!bound) {
        count = 0;
        return;
    }
    const GITList::Items& items = bound->GetItems();
    if (forward)
        first = items.begin();
    else
        first = items.empty() ? items.end() : std::prev(items.end());
    current = items.end();
    next = items.end();
    count = bound->Size();
}

GITListCursor::Position GITListCursor::Neighbour(Position position) const
{
    const GITList::Items& items = bound->GetItems();
    if (forward)
        return std::next(position);
    return position == items.begin() ? items.end() : std::prev(position);
}

RAZeziObject* GITListCursor::Step()
{
    if (!bound) {
        started = true;
        return nullptr;
    }
    if (IsNone(current)) {
        if (started)
            return nullptr;
        current = first;
        started = true;
    } else {
        current = next;
    }
    if (IsNone(current))
        return nullptr;
    next = Neighbour(current);
    return *current;
}

GITListIter::GITListIter()
    : list(nullptr)
    , cursor(true)
{
}

GITListIter::GITListIter(GITList* value)
    : list(value)
    , cursor(true)
{
    cursor.Bind(value);
}

GITListIter::GITListIter(const GITList& value)
    : list(nullptr)
    , cursor(true)
{
    cursor.Bind(&value);
}

GITListIter::~GITListIter() = default;

GITListInverseIter::GITListInverseIter()
    : cursor(false)
{
}

GITListInverseIter::GITListInverseIter(const GITList* value)
    : cursor(false)
{
    cursor.Bind(value);
}

GITListInverseIter::GITListInverseIter(const GITList& value)
    : cursor(false)
{
    cursor.Bind(&value);
}

GITListInverseIter::~GITListInverseIter() = default;
