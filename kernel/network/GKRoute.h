#pragma once
// A path through the network as an ordered list of sections; base of public lines, statistics streams and
// O/D routes.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKSPManager;
class GKSection;

class VRXKERNEL_EXPORT GKRoute : public GKObject
{
public:
    GKRoute();
    GKRoute(const GKRoute& other);
    GKRoute& operator=(const GKRoute& other);
    ~GKRoute() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Drops sections the load found invalid; the route itself stays valid.
    bool checkForValidity(GKDataStream& stream) override;

    /// Inserts the section after the first occurrence of the anchor; appends it without anchor or when the
    /// anchor is not in the list.
    virtual void add(GKSection* section, GKSection* anchor = nullptr);
    virtual void prepend(GKSection* section);
    virtual void insert(unsigned int index, GKSection* section);
    /// Removes every occurrence; one entry per occurrence, the section before it (null when first).
    virtual QVector<GKSection*> remove(GKSection* section);
    virtual void clear();
    virtual bool use(const GKSection* section) const;
    /// False at the first pair not connected: fromId gets the second section's id, toId the first's.
    virtual bool isCorrect(int* fromId, int* unused, int* toId) const;
    /// Fills every gap with the manager's shortest path; changes nothing when a gap has no path.
    virtual bool autoFix(int* gapId, GKSPManager* manager);
    virtual bool operator==(const GKRoute& other) const;

    const QVector<GKSection*>& getRoute() const { return sections; }
    void setRoute(const QVector<GKSection*>& value) { sections = value; }
    /// Null when the index is not below the length.
    GKSection* getSection(unsigned int index) const;
    /// Does nothing when the index is not below the length.
    void setSection(unsigned int index, GKSection* section);

private:
    QVector<GKSection*> sections;
};
