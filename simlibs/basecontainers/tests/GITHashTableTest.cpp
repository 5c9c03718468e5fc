// Buckets, duplicates, removal and the iteration order of the hash table.
#include "simlibs/basecontainers/GITHashTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Value : public GINamedObject
{
public:
    explicit Value(int id, int* deletions = nullptr)
        : GINamedObject(id)
        , deletions(deletions)
    {
    }
    ~Value() override
    {
        if (deletions)
            ++*deletions;
    }

private:
    int* deletions;
};

} // namespace

TEST(GITHashTableTest, BucketsOfTextAndNumberKeys)
{
    const char accented[] = { static_cast<char>(233), 'a', 0 };
    struct TextCase
    {
        const char* key;
        unsigned int bucket;
    };
    for (const TextCase& test : { TextCase { "ab", 0 }, TextCase { "abc", 8 }, TextCase { accented, 9 } })
        EXPECT_EQ(GITHashTable::BucketOf(test.key, 13), test.bucket) << test.key;

    struct NumberCase
    {
        double key;
        unsigned int bucket;
    };
    for (const NumberCase& test : { NumberCase { -1.0, 8 }, NumberCase { 2.9, 2 }, NumberCase { 1.5, 1 },
             // Beyond the 64-bit range: held at the largest integer, whose low 32 bits are all set.
             NumberCase { 1e300, 8 }, NumberCase { -1e300, 0 } })
        EXPECT_EQ(GITHashTable::BucketOf(test.key, 13), test.bucket) << test.key;
}

TEST(GITHashTableTest, DuplicateKeysNewestWins)
{
    GITHashTable table;
    Value first(1), second(2), other(3);
    table.Add(7.0, &first);
    table.Add(7.0, &second);
    table.Add(1.5, &other);
    table.Add(8.0, nullptr); // ignored
    EXPECT_EQ(table.Size(), 3u);
    EXPECT_EQ(table.Get(7.0), &second);
    EXPECT_EQ(table.Get(1.0), nullptr); // shares 1.5's bucket, does not match it
    table.Remove(7.0);
    EXPECT_EQ(table.Get(7.0), &first);
    EXPECT_EQ(table.Size(), 2u);
    table.Remove(99.0); // nothing
    EXPECT_EQ(table.Size(), 2u);

    table.RemoveFromContent(&other);
    EXPECT_EQ(table.Get(1.5), nullptr);
    EXPECT_EQ(table.Size(), 1u);

    GITHashTable names(257);
    names.Add("north", &first);
    names.Add("north", &second);
    EXPECT_EQ(names.Get("north"), &second);
    names.Remove("north");
    EXPECT_EQ(names.Get("north"), &first);
    EXPECT_EQ(names.Get("south"), nullptr);
}

TEST(GITHashTableTest, ClearingKeepsTheTableUsable)
{
    int deletions = 0;
    GITHashTable table;
    Value kept(1, &deletions);
    table.Add(1.0, &kept);
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(deletions, 0);
    table.Add(2.0, new Value(2, &deletions));
    table.Add("x", new Value(3, &deletions));
    table.DeepClear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(deletions, 2);
    table.Add(3.0, &kept);
    EXPECT_EQ(table.Get(3.0), &kept);
}

TEST(GITHashTableTest, IterationRunsByBucketNewestFirst)
{
    GITHashTable table;
    Value four(4), one(1), fourteen(14), oneAgain(27);
    table.Add(4.0, &four); // bucket 4
    table.Add(1.0, &one); // bucket 1
    table.Add(14.0, &fourteen); // bucket 1, newer
    table.Add(27.0, &oneAgain); // bucket 1, newest
    std::vector<RAZeziObject*> order;
    GITHashIter iter(&table);
    EXPECT_EQ(iter.Size(), 4u);
    while (RAZeziObject* object = iter.Next())
        order.push_back(object);
    EXPECT_EQ(order, (std::vector<RAZeziObject*> { &oneAgain, &fourteen, &one, &four }));
    EXPECT_EQ(iter.Next(), nullptr);
    EXPECT_EQ(iter.Value(), nullptr);
    iter.Reset();
    EXPECT_EQ(iter.Next(), &oneAgain);
    EXPECT_EQ(iter.Value(), &oneAgain);

    GITHashIter unbound;
    EXPECT_EQ(unbound.Next(), nullptr);
    EXPECT_EQ(unbound.Size(), 0u);
}

TEST(GITHashTableTest, ReportLine)
{
    char line[128];
    GITHashTable empty;
    empty.Report(line, sizeof line);
    EXPECT_STREQ(line, "items: 0, array size: 13, empty slots: 13, min: 1, max: 0\n");

    GITHashTable table;
    Value a(1), b(2), c(3);
    table.Add(1.0, &a), table.Add(14.0, &b), table.Add(2.0, &c);
    table.Report(line, sizeof line);
    EXPECT_STREQ(line, "items: 3, array size: 13, empty slots: 11, min: 1, max: 2\n");

    char tiny[8];
    table.Report(tiny, sizeof tiny); // cut to the buffer
    EXPECT_STREQ(tiny, "items: ");
}
