#pragma once
// Hash table from a number or a text key to an object; keeps duplicate keys, the newest entry wins.
// Buckets are lists with the newest entry at their head, which fixes the iteration order.

#include "simlibs/basecontainers/GINamedObject.h"
#include "simlibs/basecontainers/GITList.h"

#include <cstddef>
#include <memory>
#include <vector>

/// One entry: a text key in the name (empty for number keys), a number key (-1.0 for text keys).
class BASECONTAINERS_EXPORT GIHashReg : public GINamedObject
{
public:
    GIHashReg(double key, RAZeziObject* object);
    GIHashReg(const char* key, RAZeziObject* object);
    ~GIHashReg() override;

    RAZeziObject* GetObject() const { return object; }
    double GetKey() const { return key; }

private:
    RAZeziObject* object;
    double key;
};

class BASECONTAINERS_EXPORT GITHashTable : public RAZeziObject
{
public:
    /// 13 buckets.
    GITHashTable();
    /// That many buckets, at least 1.
    explicit GITHashTable(unsigned int bucketCount);
    /// A copy would share the buckets: not offered.
    GITHashTable(const GITHashTable&) = delete;
    GITHashTable& operator=(const GITHashTable&) = delete;
    /// Deletes the entries; the objects are kept.
    ~GITHashTable() override;

    /// A null object is ignored; otherwise a new entry goes to the head of the key's bucket.
    void Add(double key, RAZeziObject* object);
    void Add(const char* key, RAZeziObject* object);
    /// The object of the newest entry whose key equals the key exactly; null if none.
    RAZeziObject* Get(double key) const;
    RAZeziObject* Get(const char* key) const;
    /// Removes the entry `Get` would find; the object is kept.
    void Remove(double key);
    void Remove(const char* key);
    /// Removes the first entry, bucket by bucket from 0, that holds the object.
    void RemoveFromContent(RAZeziObject* object);
    /// Deletes every entry; the objects are kept.
    void Clear();
    /// Deletes every stored object, then every entry. An object stored twice must not be deep-cleared.
    void DeepClear();
    unsigned int Size() const { return count; }
    unsigned int GetBucketCount() const { return bucketCount; }
    /// Writes "items: …, array size: …, empty slots: …, min: …, max: …" and a line break into the
    /// buffer, cut to its size.
    void Report(char* buffer, std::size_t bufferSize) const;

    /// The bucket of a key in a table of n buckets.
    static unsigned int BucketOf(double key, unsigned int n);
    static unsigned int BucketOf(const char* key, unsigned int n);
    /// The bucket's list of entries, or null while no entry has landed in it.
    GITList* GetBucket(unsigned int index) const;

private:
    GIHashReg* Find(double key, GITList** bucket) const;
    GIHashReg* Find(const char* key, GITList** bucket) const;
    template <class Matches> GIHashReg* FindIn(unsigned int index, GITList** bucket, Matches matches) const;
    void RemoveRegister(GITList* bucket, GIHashReg* reg);
    GITList& BucketFor(unsigned int index);

    unsigned int bucketCount;
    unsigned int count;
    std::vector<std::unique_ptr<GITList>> buckets;
    bool textKeys;
};

/// Walks the stored objects bucket by bucket from 0, and inside a bucket from the newest entry.
class BASECONTAINERS_EXPORT GITHashIter : public GITIter
{
public:
    GITHashIter();
    explicit GITHashIter(const GITHashTable* table);
    ~GITHashIter() override;

    void Init(const GITHashTable* table);
    void Reset() override;
    RAZeziObject* Next() override;
    RAZeziObject* Value() override;
    unsigned int Size() override;

private:
    void BindBucket();

    const GITHashTable* table;
    GITListIter bucketIter;
    unsigned int index;
    RAZeziObject* current;
};
