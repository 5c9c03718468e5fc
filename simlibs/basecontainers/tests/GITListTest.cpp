// Orders, merging forms, removal during walks and ownership of the base list.
#include "simlibs/basecontainers/GITList.h"
#include "simlibs/basecontainers/GINamedObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

RAZeziObject* const none = nullptr;

// A named element that counts its deletions.
class Tracked : public GINamedObject
{
public:
    Tracked(int id, int* deletions = nullptr)
        : GINamedObject(id)
        , deletions(deletions)
    {
        SetName(std::to_string(id));
    }
    ~Tracked() override
    {
        if (deletions)
            ++*deletions;
    }

private:
    int* deletions;
};

std::vector<int> forward(const GITList& list)
{
    std::vector<int> ids;
    GITListIter iter(list);
    while (RAZeziObject* element = iter.Next())
        ids.push_back(static_cast<GINamedObject*>(element)->GetId());
    return ids;
}

std::vector<int> backward(const GITList& list)
{
    std::vector<int> ids;
    GITListInverseIter iter(list);
    while (RAZeziObject* element = iter.Next())
        ids.push_back(static_cast<GINamedObject*>(element)->GetId());
    return ids;
}

class GITListTest : public ::testing::Test
{
protected:
    Tracked a { 1 }, b { 2 }, c { 3 }, d { 4 };
};

} // namespace

TEST_F(GITListTest, InsertionFormsGiveTheirOrders)
{
    struct Case
    {
        const char* name;
        void (*fill)(GITList&, Tracked&, Tracked&, Tracked&);
        std::vector<int> expected;
    };
    const Case cases[] = {
        { "Add", [](GITList& l, Tracked& a, Tracked& b, Tracked& c) { l.Add(&a), l.Add(&b), l.Add(&c); },
            { 3, 2, 1 } },
        { "Append",
            [](GITList& l, Tracked& a, Tracked& b, Tracked& c) { l.Append(&a), l.Append(&b), l.Append(&c); },
            { 1, 2, 3 } },
        { "AddAfter middle",
            [](GITList& l, Tracked& a, Tracked& b, Tracked& c) {
                l.Append(&a), l.Append(&b), l.AddAfter(&a, &c);
            },
            { 1, 3, 2 } },
        { "AddAfter absent appends",
            [](GITList& l, Tracked& a, Tracked& b, Tracked& c) { l.Append(&a), l.AddAfter(&b, &c); },
            { 1, 3 } },
        { "AddAfter null prepends",
            [](GITList& l, Tracked& a, Tracked&, Tracked& c) { l.Append(&a), l.AddAfter(nullptr, &c); },
            { 3, 1 } },
        { "AddAfter last appends",
            [](GITList& l, Tracked& a, Tracked& b, Tracked& c) {
                l.Append(&a), l.Append(&b), l.AddAfter(&b, &c);
            },
            { 1, 2, 3 } },
        { "AddBefore middle",
            [](GITList& l, Tracked& a, Tracked& b, Tracked& c) {
                l.Append(&a), l.Append(&b), l.AddBefore(&b, &c);
            },
            { 1, 3, 2 } },
        { "AddBefore absent prepends",
            [](GITList& l, Tracked& a, Tracked& b, Tracked& c) { l.Append(&a), l.AddBefore(&b, &c); },
            { 3, 1 } },
        { "AddBefore null appends",
            [](GITList& l, Tracked& a, Tracked&, Tracked& c) { l.Append(&a), l.AddBefore(nullptr, &c); },
            { 1, 3 } },
        { "AddBefore on empty adds",
            [](GITList& l, Tracked&, Tracked& b, Tracked& c) { l.AddBefore(&b, &c); }, { 3 } },
    };
    for (const Case& test : cases) {
        GITList list;
        test.fill(list, a, b, c);
        EXPECT_EQ(forward(list), test.expected) << test.name;
        std::vector<int> reversed(test.expected.rbegin(), test.expected.rend());
        EXPECT_EQ(backward(list), reversed) << test.name;
        EXPECT_EQ(list.Size(), test.expected.size()) << test.name;
    }
}

TEST_F(GITListTest, ListFormsCopyReversedOrInOrder)
{
    GITList source;
    source.Append(&a), source.Append(&b), source.Append(&c);

    GITList assigned;
    assigned.Append(&d);
    assigned.EnableAutoDelete();
    assigned = source;
    EXPECT_EQ(forward(assigned), (std::vector<int> { 3, 2, 1 }));
    EXPECT_TRUE(assigned.IsAutoDelete()); // the flag stays as it was
    assigned.Clear(); // these elements are not the list's to delete

    GITList merged;
    merged.Append(&d);
    merged.Add(&source); // the list-merging overload: replaces, reversed
    EXPECT_EQ(forward(merged), (std::vector<int> { 3, 2, 1 }));
    merged.Append(&source); // replaces, same order; the list itself is not an element
    EXPECT_EQ(forward(merged), (std::vector<int> { 1, 2, 3 }));
    EXPECT_FALSE(merged.IsItem(&source));

    GITList front;
    front.Append(&d);
    front.AddList(source); // reversed, in front of the existing elements
    EXPECT_EQ(forward(front), (std::vector<int> { 3, 2, 1, 4 }));

    GITList constructed(&source);
    EXPECT_EQ(forward(constructed), (std::vector<int> { 3, 2, 1 }));

    GITList& self = source;
    source = self; // self-assignment changes nothing
    EXPECT_EQ(forward(source), (std::vector<int> { 1, 2, 3 }));
}

TEST_F(GITListTest, RemoveKeepsEndsAndCount)
{
    GITList list;
    list.Append(&a);
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_FALSE(list.Remove(&a));

    list.Append(&a), list.Append(&b), list.Append(&c);
    list.Remove(&a);
    EXPECT_EQ(list.First(), &b);
    list.Remove(&c);
    EXPECT_EQ(list.Last(), &b);
    EXPECT_EQ(list.Size(), 1u);

    // The first occurrence goes; the element itself is not deleted.
    list.Append(&a), list.Append(&b);
    list.Remove(&b);
    EXPECT_EQ(forward(list), (std::vector<int> { 1, 2 }));
}

TEST_F(GITListTest, ForwardWalkSurvivesDeletingTheElementJustReturned)
{
    int deletions = 0;
    GITList list;
    for (int id = 1; id <= 4; ++id)
        list.Append(new Tracked(id, &deletions));
    std::vector<int> seen;
    GITListIter iter(&list);
    while (RAZeziObject* element = iter.Next()) {
        const int id = static_cast<GINamedObject*>(element)->GetId();
        seen.push_back(id);
        if (id % 2 == 0) {
            list.Remove(element);
            delete element;
        }
    }
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(forward(list), (std::vector<int> { 1, 3 }));
    EXPECT_EQ(deletions, 2);
    list.DeepClear();
    EXPECT_EQ(deletions, 4);
}

TEST_F(GITListTest, IteratorStateAndBinding)
{
    GITList list;
    list.Append(&a), list.Append(&b);
    GITListIter iter(&list);
    EXPECT_EQ(iter.GetList(), &list);
    EXPECT_EQ(GITListIter(list).GetList(), nullptr);
    EXPECT_FALSE(iter.IsDone());
    EXPECT_EQ(iter.Next(), &a);
    EXPECT_FALSE(iter.IsDone());
    list.Append(&c); // appended during the walk: reached
    list.Add(&d); // added at the head: not reached
    EXPECT_EQ(iter.Next(), &b);
    EXPECT_EQ(iter.Size(), 2u); // the count taken when bound
    EXPECT_EQ(iter.Next(), &c);
    EXPECT_TRUE(iter.IsDone()); // right after the last element
    EXPECT_EQ(iter.Value(), &c);
    EXPECT_EQ(iter.Next(), nullptr);
    EXPECT_EQ(iter.Next(), nullptr);
    EXPECT_TRUE(iter.Ended());

    GITListIter copy = iter;
    iter.Reset();
    EXPECT_EQ(iter.Next(), &d);
    EXPECT_EQ(copy.Next(), nullptr); // the copy carries on from where it was

    GITListIter unbound;
    EXPECT_EQ(unbound.Next(), nullptr);
    GITListIter none(static_cast<GITList*>(nullptr));
    EXPECT_EQ(none.Next(), nullptr);
    EXPECT_TRUE(none.IsDone());
}

TEST_F(GITListTest, PositionsSearchesAndNullElements)
{
    GITList list;
    list.Append(&a), list.Append(&b), list.Append(&c);
    EXPECT_EQ(list.Item(0), &a);
    EXPECT_EQ(list[2], &c);
    EXPECT_EQ(list.Item(3), nullptr);
    EXPECT_EQ(list.Search(2), &b);
    EXPECT_EQ(list.Search("3"), &c);
    EXPECT_EQ(list.Search(9), nullptr);
    EXPECT_EQ(list.Search("9"), nullptr);

    GITList withNull;
    withNull.Append(none);
    withNull.Append(&a);
    EXPECT_EQ(withNull.Item(0), nullptr);
    EXPECT_EQ(withNull.Item(1), nullptr); // behind a null element: neither found nor counted
    EXPECT_FALSE(withNull.IsItem(&a));
    EXPECT_EQ(withNull.Size(), 2u);
}

TEST_F(GITListTest, SortKeepsEveryElement)
{
    auto byId = [](const void* x, const void* y) {
        const int left = (*static_cast<GINamedObject* const*>(x))->GetId();
        const int right = (*static_cast<GINamedObject* const*>(y))->GetId();
        return left < right ? -1 : (left > right ? 1 : 0);
    };
    GITList list;
    list.Append(&c), list.Append(&a), list.Append(&b);
    list.Sort(byId);
    EXPECT_EQ(forward(list), (std::vector<int> { 1, 2, 3 }));

    // Elements behind a null element stay, in their order, behind the sorted ones.
    GITList holed;
    holed.Append(&c), holed.Append(&a), holed.Append(none), holed.Append(&d), holed.Append(&b);
    holed.Sort(byId);
    ASSERT_EQ(holed.Size(), 5u);
    const std::vector<RAZeziObject*> items(holed.GetItems().begin(), holed.GetItems().end());
    EXPECT_EQ(items, (std::vector<RAZeziObject*> { &a, &c, nullptr, &d, &b }));
}

TEST_F(GITListTest, AutoDeleteOwnsTheElements)
{
    int deletions = 0;
    {
        GITList owning;
        owning.EnableAutoDelete();
        owning.Append(new Tracked(1, &deletions));
        owning.Append(none);
        owning.Append(new Tracked(2, &deletions));
    }
    EXPECT_EQ(deletions, 2);

    Tracked survivor(5, &deletions);
    {
        GITList borrowing;
        borrowing.Append(&survivor);
    }
    EXPECT_EQ(deletions, 2);
}
