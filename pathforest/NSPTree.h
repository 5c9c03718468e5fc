#pragma once
// A shortest-path tree over a forest's section positions: one connection number per position.

#include "pathforest/NSPPath.h"
#include "pathforest/pathforest_export.h"

#include <QtCore/QVector>

class PATHFOREST_EXPORT NSPTree : public NSPPath
{
public:
    NSPTree();
    /// A tree of n positions, every entry 0.
    explicit NSPTree(unsigned int n);
    NSPTree(const NSPTree& other);
    NSPTree& operator=(const NSPTree& other);
    ~NSPTree() override;

    NSPPath* clone() const override;
    /// The base record, then the entries; the simulated flag is not stored.
    void store(QDataStream& stream) const override;
    /// Reads what store writes; the simulated flag stays as it was.
    void restore(QDataStream& stream) override;

    /// Resizes to n entries; kept entries are unchanged, new ones 0.
    void setNumSections(unsigned int n);
    /// The connection number taken after position p (negative: the path ends), 0 outside.
    signed char getNext(unsigned int p) const;
    /// Sets the entry of p; a p outside the tree is ignored.
    void setNext(unsigned int p, signed char k);
    const QVector<signed char>& getHeap() const;

    bool isSimulated() const;
    void setAsSimulated();
    void setAsHistorical();

private:
    QVector<signed char> heap;
    bool simulated;
};
