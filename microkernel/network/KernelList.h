#pragma once
// Intrusive doubly linked lists of plain records. An element's first word points to the next
// element and its second to the previous one; positions count from 1 at the head. The functions
// only link and unlink: they never allocate or free an element.

#include "microkernel/yxkernel_export.h"

struct YXKERNEL_EXPORT KernelList
{
    void* head = nullptr;
    void* tail = nullptr;
};

/// The two link words every element starts with.
struct KernelListLinks
{
    void* next;
    void* previous;
};

YXKERNEL_EXPORT void InsertFirstElem(KernelList* list, void* element);
YXKERNEL_EXPORT KernelList* InsertLastElem(KernelList* list, void* element);
/// Before ref; a null ref appends at the tail.
YXKERNEL_EXPORT void InsertElemBefore(KernelList* list, void* ref, void* element);
/// After ref; a null ref makes the element the head.
YXKERNEL_EXPORT void InsertElemAfter(KernelList* list, void* ref, void* element);
/// k ≤ 0: nothing; k = 1: the head; otherwise after the element at k − 1, or after the tail.
YXKERNEL_EXPORT void InsertElemAt(KernelList* list, void* element, int k);
YXKERNEL_EXPORT void* GetNElem(const KernelList* list, int k);
YXKERNEL_EXPORT void* RemoveFirstElem(KernelList* list);
YXKERNEL_EXPORT void* RemoveLastElem(KernelList* list);
/// Unlinks the element, which keeps its own link values; null for a null element.
YXKERNEL_EXPORT void* RemoveElem(KernelList* list, void* element);
YXKERNEL_EXPORT int CountElems(const KernelList* list);
/// Appends the other list's elements, from its head, at the tail; the other list ends empty.
YXKERNEL_EXPORT void MoveAllElems(KernelList* list, KernelList* other);
/// Exchanges the positions of two elements of the list; nothing when either is absent or both
/// are the same.
YXKERNEL_EXPORT void SwapElems(KernelList* list, void* a, void* b);

/// The element after (behind) this one, or null.
inline void* NextElem(const void* element)
{
    return static_cast<const KernelListLinks*>(element)->next;
}
/// The element before (ahead of) this one, or null.
inline void* PreviousElem(const void* element)
{
    return static_cast<const KernelListLinks*>(element)->previous;
}
