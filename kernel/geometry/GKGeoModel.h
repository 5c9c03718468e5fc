#pragma once
// The map of one document: layers of drawable objects, world box and view styles.

#include "kernel/vrxkernel_export.h"

#include <QObject>

class GKColumn;
class GKModel;
class GKObjectDelCmd;
class GKPoint;
class GKTextStream;
class QDomNode;

class VRXKERNEL_EXPORT GKGeoModel : public QObject
{
    Q_OBJECT
public:
    explicit GKGeoModel(GKModel* model);
    ~GKGeoModel() override;

    GKModel* getModel() const { return model; }

    /// Never deleted by a command.
    virtual GKObjectDelCmd* getDelCmd();
    virtual void storeXML(GKTextStream& stream);
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

    /// Recomputes the world box around every object with the given margin.
    void recalculateWorld(const GKPoint& margin);
    /// Whether a view style or one of its ranges uses the column.
    bool anyStyleUsesThisColumn(const GKColumn* column) const;

private:
    GKModel* model;
};
