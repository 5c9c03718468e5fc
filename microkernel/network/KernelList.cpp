#include "microkernel/network/KernelList.h"

namespace {

KernelListLinks& links(void* element)
{
    return *static_cast<KernelListLinks*>(element);
}

bool linkIntoEmpty(KernelList* list, void* element)
{
    if (list->head)
        return false;
    links(element).next = links(element).previous = nullptr;
    list->head = list->tail = element;
    return true;
}

/// 1-based position of the element, 0 when it is not in the list.
int positionOf(const KernelList* list, const void* element)
{
    int k = 1;
    for (void* e = list->head; e; e = NextElem(e), ++k)
        if (e == element)
            return k;
    return 0;
}

} // namespace

void InsertFirstElem(KernelList* list, void* element)
{
    if (linkIntoEmpty(list, element))
        return;
    links(element).previous = nullptr;
    links(element).next = list->head;
    links(list->head).previous = element;
    list->head = element;
}

KernelList* InsertLastElem(KernelList* list, void* element)
{
    if (linkIntoEmpty(list, element))
        return list;
    links(element).next = nullptr;
    links(element).previous = list->tail;
    links(list->tail).next = element;
    list->tail = element;
    return list;
}

void InsertElemBefore(KernelList* list, void* ref, void* element)
{
    if (!ref) {
        InsertLastElem(list, element);
        return;
    }
    if (ref == list->head || !list->head) {
        InsertFirstElem(list, element);
        return;
    }
    void* before = links(ref).previous;
    links(element).previous = before;
    links(element).next = ref;
    links(before).next = element;
    links(ref).previous = element;
}

void InsertElemAfter(KernelList* list, void* ref, void* element)
{
    if (!ref) {
        InsertFirstElem(list, element);
        return;
    }
    if (ref == list->tail || !list->head) {
        InsertLastElem(list, element);
        return;
    }
    void* after = links(ref).next;
    links(element).next = after;
    links(element).previous = ref;
    links(after).previous = element;
    links(ref).next = element;
}

void InsertElemAt(KernelList* list, void* element, int k)
{
    if (k <= 0)
        return;
    if (k == 1) {
        InsertFirstElem(list, element);
        return;
    }
    void* before = GetNElem(list, k - 1);
    InsertElemAfter(list, before ? before : list->tail, element);
}

void* GetNElem(const KernelList* list, int k)
{
    if (k <= 0)
        return nullptr;
    void* e = list->head;
    for (int i = 1; e && i < k; ++i)
        e = NextElem(e);
    return e;
}

void* RemoveFirstElem(KernelList* list)
{
    return list->head ? RemoveElem(list, list->head) : nullptr;
}

void* RemoveLastElem(KernelList* list)
{
    return list->tail ? RemoveElem(list, list->tail) : nullptr;
}

void* RemoveElem(KernelList* list, void* element)
{
    if (!element)
        return nullptr;
    void* next = links(element).next;
    void* previous = links(element).previous;
    if (previous)
        links(previous).next = next;
    else if (list->head == element)
        list->head = next;
    if (next)
        links(next).previous = previous;
    else if (list->tail == element)
        list->tail = previous;
    return element;
}

int CountElems(const KernelList* list)
{
    int count = 0;
    for (void* e = list->head; e; e = NextElem(e))
        ++count;
    return count;
}

void MoveAllElems(KernelList* list, KernelList* other)
{
    while (void* e = RemoveFirstElem(other))
        InsertLastElem(list, e);
}

void SwapElems(KernelList* list, void* a, void* b)
{
    if (a == b || !a || !b)
        return;
    const int i = positionOf(list, a);
    const int j = positionOf(list, b);
    if (i == 0 || j == 0)
        return;
    RemoveElem(list, a);
    RemoveElem(list, b);
    if (i < j) {
        InsertElemAt(list, b, i);
        InsertElemAt(list, a, j);
    } else {
        InsertElemAt(list, a, j);
        InsertElemAt(list, b, i);
    }
}
