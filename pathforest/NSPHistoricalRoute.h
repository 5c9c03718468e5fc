#pragma once
// A stored historical route, bound to an O/D route object of the model by its id.

#include "pathforest/NSPPath.h"
#include "pathforest/pathforest_export.h"

class PATHFOREST_EXPORT NSPHistoricalRoute : public NSPPath
{
public:
    NSPHistoricalRoute();
    NSPHistoricalRoute(const NSPHistoricalRoute& other);
    NSPHistoricalRoute& operator=(const NSPHistoricalRoute& other);
    ~NSPHistoricalRoute() override;

    NSPPath* clone() const override;
    /// The base record, then the O/D route id.
    void store(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

    void setODRoute(unsigned int value);
    unsigned int getODRoute() const;

private:
    unsigned int odRoute;
};
