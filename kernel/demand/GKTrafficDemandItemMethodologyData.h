#pragma once
// Data a method (an O/D adjustment, a traversal…) attaches to a demand item; made again by name on restore.

#include "kernel/vrxkernel_export.h"

#include <QString>

class GKDataStream;
class QWidget;

class VRXKERNEL_EXPORT GKTrafficDemandItemMethodologyData
{
public:
    virtual ~GKTrafficDemandItemMethodologyData() = default;
    virtual void store(GKDataStream& stream) const = 0;
    virtual void restore(GKDataStream& stream) = 0;
    /// A new copy owned by the caller.
    virtual GKTrafficDemandItemMethodologyData* clone() const = 0;
    virtual QWidget* getWidget(QWidget* parent) const = 0;
    virtual QString getWidgetTitle() = 0;
    /// The name under which "<name>Factory" is exported and the kind is registered.
    virtual QString getInternalName() = 0;
};

/// What "<name>Factory" returns.
typedef GKTrafficDemandItemMethodologyData* (*GKTrafficDemandItemMethodologyDataFactory)();
