#include "simlibs/basecontainers/GITHashTable.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

GIHashReg::GIHashReg(double value, RAZeziObject* stored)
    : object(stored)
    , key(value)
{
}

GIHashReg::GIHashReg(const char* value, RAZeziObject* stored)
    : object(stored)
    , key(-1.0)
{
    SetName(value);
}

GIHashReg::~GIHashReg() = default;

// --- GITHashTable

GITHashTable::GITHashTable()
    : GITHashTable(13)
{
}

GITHashTable::GITHashTable(unsigned int n)
    : bucketCount(n > 0 ? n : 1)
    , count(0)
    , buckets(bucketCount)
    , textKeys(false)
{
}

GITHashTable::~GITHashTable()
{
    Clear();
}

unsigned int GITHashTable::BucketOf(const char* key, unsigned int n)
{
    // Bytes summed as signed 8-bit values in a wrapping 32-bit sum.
    std::uint32_t sum = 0;
    for (const char* c = key ? key : ""; *c; ++c)
        sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*c)));
    return n ? sum % n : 0;
}

unsigned int GITHashTable::BucketOf(double key, unsigned int n)
{
    // Truncated toward zero to 64 bits; values beyond that range (and NaN) are held at its ends.
    std::int64_t whole = 0;
    if (std::isnan(key))
        whole = 0;
    else if (key >= 9.2233720368547758e18)
        whole = std::numeric_limits<std::int64_t>::max();
    else if (key <= -9.2233720368547758e18)
        whole = std::numeric_limits<std::int64_t>::min();
    else
        whole = static_cast<std::int64_t>(key);
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole) & 0xFFFFFFFFu);
    return n ? low % n : 0;
}

GITList* GITHashTable::GetBucket(unsigned int index) const
{
    return index < bucketCount ? buckets[index].get() : nullptr;
}

GITList& GITHashTable::BucketFor(unsigned int index)
{
    if (!buckets[index])
        buckets[index] = std::make_unique<GITList>();
    return *buckets[index];
}

void GITHashTable::Add(double key, RAZeziObject* object)
{
    if (!object)
        return;
    BucketFor(BucketOf(key, bucketCount)).Add(new GIHashReg(key, object));
    ++count;
    textKeys = false;
}

void GITHashTable::Add(const char* key, RAZeziObject* object)
{
    if (!object)
        return;
    BucketFor(BucketOf(key, bucketCount)).Add(new GIHashReg(key ? key : "", object));
    ++count;
    textKeys = true;
}

template <class Matches>
GIHashReg* GITHashTable::FindIn(unsigned int index, GITList** bucket, Matches matches) const
{
    GITList* list = buckets[index].get();
    if (bucket)
        *bucket = list;
    if (!list)
        return nullptr;
    for (RAZeziObject* item : list->GetItems()) {
        auto* reg = static_cast<GIHashReg*>(item);
        if (matches(*reg))
            return reg;
    }
    return nullptr;
}

GIHashReg* GITHashTable::Find(double key, GITList** bucket) const
{
    return FindIn(
        BucketOf(key, bucketCount), bucket, [key](const GIHashReg& reg) { return reg.GetKey() == key; });
}

GIHashReg* GITHashTable::Find(const char* key, GITList** bucket) const
{
    const char* text = key ? key : "";
    return FindIn(
        BucketOf(text, bucketCount), bucket, [text](const GIHashReg& reg) { return reg.GetName() == text; });
}

RAZeziObject* GITHashTable::Get(double key) const
{
    GIHashReg* reg = Find(key, nullptr);
    return reg ? reg->GetObject() : nullptr;
}

RAZeziObject* GITHashTable::Get(const char* key) const
{
    GIHashReg* reg = Find(key, nullptr);
    return reg ? reg->GetObject() : nullptr;
}

void GITHashTable::RemoveRegister(GITList* bucket, GIHashReg* reg)
{
    if (!reg)
        return;
    bucket->Remove(reg);
    delete reg;
    --count;
}

void GITHashTable::Remove(double key)
{
    GITList* bucket = nullptr;
    GIHashReg* reg = Find(key, &bucket);
    RemoveRegister(bucket, reg);
}

void GITHashTable::Remove(const char* key)
{
    GITList* bucket = nullptr;
    GIHashReg* reg = Find(key, &bucket);
    RemoveRegister(bucket, reg);
}

void GITHashTable::RemoveFromContent(RAZeziObject* object)
{
    for (auto& bucket : buckets) {
        if (!bucket)
            continue;
        for (RAZeziObject* item : bucket->GetItems()) {
            auto* reg = static_cast<GIHashReg*>(item);
            if (reg->GetObject() == object) {
                RemoveRegister(bucket.get(), reg);
                return;
            }
        }
    }
}

void GITHashTable::Clear()
{
    for (auto& bucket : buckets) {
        if (bucket)
            bucket->DeepClear();
    }
    count = 0;
}

void GITHashTable::DeepClear()
{
    for (auto& bucket : buckets) {
        if (!bucket)
            continue;
        for (RAZeziObject* item : bucket->GetItems())
            delete static_cast<GIHashReg*>(item)->GetObject();
        bucket->DeepClear();
    }
    count = 0;
}

void GITHashTable::Report(char* buffer, std::size_t bufferSize) const
{
    if (!buffer || bufferSize == 0)
        return;
    unsigned int empty = 0;
    unsigned int smallest = count + 1;
    unsigned int largest = 0;
    for (const auto& bucket : buckets) {
        const unsigned int size = bucket ? bucket->Size() : 0;
        if (size == 0) {
            ++empty;
            continue;
        }
        if (size < smallest)
            smallest = size;
        if (size > largest)
            largest = size;
    }
    std::snprintf(buffer, bufferSize, "items: %i, array size: %i, empty slots: %i, min: %i, max: %i\n",
        static_cast<int>(count), static_cast<int>(bucketCount), static_cast<int>(empty),
        static_cast<int>(smallest), static_cast<int>(largest));
}

// --- GITHashIter

GITHashIter::GITHashIter()
    : table(nullptr)
    , index(0)
    , current(nullptr)
{
}

GITHashIter::GITHashIter(const GITHashTable* value)
    : table(nullptr)
    , index(0)
    , current(nullptr)
{
    Init(value);
}

GITHashIter::~GITHashIter() = default;

void GITHashIter::Init(const GITHashTable* value)
{
    table = value;
    Reset();
}

void GITHashIter::BindBucket()
{
    bucketIter.Init(table ? table->GetBucket(index) : nullptr);
}

void GITHashIter::Reset()
{
    index = 0;
    current = nullptr;
    BindBucket();
}

RAZeziObject* GITHashIter::Next()
{
    current = nullptr;
    if (!table)
        return nullptr;
    while (index < table->GetBucketCount()) {
        if (RAZeziObject* item = bucketIter.Next()) {
            current = static_cast<GIHashReg*>(item)->GetObject();
            return current;
        }
        if (index + 1 >= table->GetBucketCount())
            break;
        ++index;
        BindBucket();
    }
    return nullptr;
}

RAZeziObject* GITHashIter::Value()
{
    return current;
}

unsigned int GITHashIter::Size()
{
    return table ? table->Size() : 0;
}
