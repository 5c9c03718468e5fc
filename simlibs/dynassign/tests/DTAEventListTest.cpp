// Order and bookkeeping of the assignment's event lists.
#include "simlibs/dynassign/events/DTAEventList.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

class RecordingEvent : public DTAEvent
{
public:
    RecordingEvent(double time, unsigned int priority, bool deletable = true, int* deleted = nullptr)
        : DTAEvent(time, priority)
        , deletable(deletable)
        , deleted(deleted)
    {
    }
    ~RecordingEvent() override
    {
        if (deleted)
            ++*deleted;
    }
    bool canDelete() const override { return deletable; }
    void resolve() override { }

private:
    bool deletable;
    int* deleted;
};

std::vector<DTAEvent*> drain(DTAEventList& list)
{
    std::vector<DTAEvent*> order;
    while (DTAEvent* event = list.pop_first())
        order.push_back(event);
    return order;
}

} // namespace

TEST(DTAEventListTest, TimeThenPriorityThenInsertionOrder)
{
    RecordingEvent late(10, 0), second(5, 2), first(5, 1), equalA(7, 3), equalB(7, 3), wrapped(5, 256);
    DTAEventList list;
    for (DTAEvent* event : std::vector<DTAEvent*> { &late, &second, &first, &equalA })
        list.add(event);
    list.add(&equalB);
    // An equal event does not replace the first, and 256 keeps only its low 8 bits: priority 0.
    EXPECT_EQ(list.first(), &first);
    list.add(&wrapped);
    EXPECT_EQ(wrapped.getPriority(), 0);
    EXPECT_EQ(list.first(), &wrapped);
    EXPECT_TRUE(first.isScheduled());
    const std::vector<DTAEvent*> expected { &wrapped, &first, &second, &equalA, &equalB, &late };
    EXPECT_EQ(drain(list), expected);
    EXPECT_FALSE(first.isScheduled());
    EXPECT_EQ(list.pop_first(), nullptr);
    EXPECT_EQ(list.getNextTimeEvent(), std::numeric_limits<double>::max());
}

TEST(DTAEventListTest, RemovalKeepsTheCachedFirst)
{
    RecordingEvent a(1, 0), b(2, 0), stranger(1, 0);
    DTAEventList list;
    list.add(&a);
    list.add(&b);
    EXPECT_FALSE(list.removeEvent(&stranger));
    EXPECT_TRUE(list.removeEvent(&b));
    EXPECT_EQ(list.first(), &a);
    EXPECT_FALSE(b.isScheduled());
    EXPECT_TRUE(list.removeEvent(&a));
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_FALSE(list.hasEvents());
}

TEST(DTAEventListTest, ClearDeletesOnlyDeletableEvents)
{
    int deleted = 0;
    RecordingEvent kept(3, 0, false, &deleted);
    DTAEventList list;
    list.add(new RecordingEvent(1, 0, true, &deleted));
    list.add(&kept);
    list.clear();
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(kept.isScheduled());
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.first(), nullptr);
}
