#pragma once
// Public-transport stop on one lane of a section; the lines that serve it list it among their stops.

#include "kernel/network/GKSectionObject.h"
#include "kernel/vrxkernel_export.h"

#include <QStringList>

class VRXKERNEL_EXPORT GKBusStop : public GKSectionObject
{
    Q_DECLARE_TR_FUNCTIONS(GKBusStop)
public:
    enum GKBusStopType : qint32 { eNormal = 0, eBusBay = 1, eBusTerminal = 2 };

    GKBusStop();
    ~GKBusStop() override;

    /// "Lines" is computed and handed out as a new variant the caller deletes.
    QVariant* getDataValue(const GKColumn* column, bool* deleteIt) const override;
    GKObjectDelCmd* getDelCmd() override;
    /// Normal stop, no capacity, stopped vehicles keep their place, 200 m distance to stop.
    void init() override;
    bool allowClipboardOperations() const override { return true; }
    bool oneLane() const override { return true; }
    bool manyLanes() const override { return false; }

    static GKColumn* stopTypeAtt;
    static GKColumn* capacityAtt;
    static GKColumn* stoppedVehiclesMoveToFrontAtt;
    static GKColumn* distanceToStopAtt;
    static GKColumn* linesAtt;

protected:
    /// The extended ids of the public lines that list this stop, each type's lines in id order.
    QStringList usedInLines() const;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKBusStopFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKBusStopInitType(GKModel* model, GKType* type);
