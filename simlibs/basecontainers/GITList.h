#pragma once
// Doubly linked list of objects with forward and backward iterators, the simulation libraries'
// main collection. `Add` inserts at the head, `Append` at the tail.

#include "simlibs/basecontainers/GITIter.h"

#include <iterator>
#include <list>

class BASECONTAINERS_EXPORT GITList : public RAZeziObject
{
public:
    typedef std::list<RAZeziObject*> Items;

    GITList();
    /// A list holding the other list's elements in reverse order (a null pointer gives an empty list).
    explicit GITList(GITList* other);
    /// Copying by construction would only share items in the old form: not offered.
    GITList(const GITList&) = delete;
    ~GITList() override;

    /// `Clear`, then `Add` of every element of the other list: the result is the other list reversed.
    /// Assigning a list to itself changes nothing.
    GITList& operator=(const GITList& other);

    /// Turns auto-delete on: the list then deletes its elements when it is destroyed.
    void EnableAutoDelete() { autoDelete = true; }
    bool IsAutoDelete() const { return autoDelete; }

    void Add(RAZeziObject* element);
    void Append(RAZeziObject* element);
    /// Inserts after the first occurrence of ref; null ref adds at the head, an absent ref appends.
    void AddAfter(RAZeziObject* ref, RAZeziObject* element);
    /// Inserts before the first occurrence of ref; null ref appends, an absent ref adds at the head.
    void AddBefore(RAZeziObject* ref, RAZeziObject* element);
    /// `Add` of each element of the other list from head to tail, in front of the existing ones.
    void AddList(const GITList& other);
    /// Replaces the contents by the other list reversed.
    void Add(GITList* other);
    /// Replaces the contents by the other list in its order.
    void Append(GITList* other);

    /// Unlinks the first occurrence of the element (not deleted); false when absent.
    bool Remove(RAZeziObject* element);
    /// Empties the list; the elements are kept.
    void Clear();
    /// Deletes every non-null element and empties the list; an element must not stand twice.
    void DeepClear();
    /// Forgets all items, the elements are kept.
    void Erase();

    unsigned int Size() const { return static_cast<unsigned int>(items.size()); }
    RAZeziObject* First() const;
    RAZeziObject* Last() const;
    /// The element at position i from the head; null when i is not below `Size`. The walk stops at
    /// the first null element.
    RAZeziObject* Item(unsigned int i) const;
    RAZeziObject* operator[](unsigned int i) const { return Item(i); }
    /// Whether the element stands in the list before the first null element.
    bool IsItem(RAZeziObject* element) const;
    /// The first named element, from the head, with that id; null if none.
    RAZeziObject* Search(int id) const;
    /// The first named element, from the head, with that name; null if none.
    RAZeziObject* Search(const char* name) const;
    /// Sorts with a qsort comparison, which receives pointers to two element pointers. The elements
    /// before the first null element are sorted; that null element and the ones after it keep
    /// their order behind them.
    void Sort(int (*compare)(const void*, const void*));
    void Freeze() { }

    const Items& GetItems() const { return items; }

private:
    bool autoDelete;
    Items items;
};

/// The walk shared by the forward and backward iterators: the neighbour of an element is
/// remembered before the element is handed out.
class BASECONTAINERS_EXPORT GITListCursor
{
public:
    explicit GITListCursor(bool forward);

    void Bind(const GITList* list);
    void Rewind();
    RAZeziObject* Step();
    RAZeziObject* Value() const { return IsNone(current) ? nullptr : *current; }
    bool IsDone() const { return started && IsNone(next); }
    unsigned int Size() const { return count; }

private:
    typedef GITList::Items::const_iterator Position;

    bool IsNone(Position position) const { return !bound || position == bound->GetItems().end(); }
    Position Neighbour(Position position) const;

    bool forward;
    const GITList* bound;
    Position current;
    Position first;
    Position next;
    bool started;
    unsigned int count;
};

/// Forward iterator. It remembers the successor before it hands out an element, so the element just
/// returned may be removed (and deleted) during the walk.
class BASECONTAINERS_EXPORT GITListIter : public GITIter
{
public:
    GITListIter();
    /// Bound to the list (null behaves as an empty list); `GetList` returns the pointer.
    explicit GITListIter(GITList* list);
    /// Bound to the list; `GetList` returns null.
    explicit GITListIter(const GITList& list);
    ~GITListIter() override;

    /// Rebinds to the list and resets; `GetList` is not changed.
    void Init(const GITList* list) { cursor.Bind(list); }
    void Reset() override { cursor.Rewind(); }
    RAZeziObject* Next() override { return cursor.Step(); }
    RAZeziObject* Value() override { return cursor.Value(); }
    /// The element count taken when bound.
    unsigned int Size() override { return cursor.Size(); }
    /// True once `Next` has returned the last element, or found none.
    bool IsDone() const { return cursor.IsDone(); }
    GITList* GetList() const { return list; }

private:
    GITList* list;
    GITListCursor cursor;
};

/// Backward iterator, from the tail to the head, with the same protocol.
class BASECONTAINERS_EXPORT GITListInverseIter : public GITIter
{
public:
    GITListInverseIter();
    explicit GITListInverseIter(const GITList* list);
    explicit GITListInverseIter(const GITList& list);
    ~GITListInverseIter() override;

    void Init(const GITList* list) { cursor.Bind(list); }
    void Reset() override { cursor.Rewind(); }
    RAZeziObject* Next() override { return cursor.Step(); }
    RAZeziObject* Value() override { return cursor.Value(); }
    unsigned int Size() override { return cursor.Size(); }
    bool IsDone() const { return cursor.IsDone(); }

private:
    GITListCursor cursor;
};
