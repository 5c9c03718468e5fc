#pragma once
// The facade through which the micro plug-in registers its network callbacks and hands the
// records over; it holds nothing itself and writes into the model.

#include "microkernel/model/YXKModel.h"

#include <vector>

class QKAVehClass;

class YXKERNEL_EXPORT QKANetwork
{
public:
    virtual ~QKANetwork();

    void setSectionsFunction(YXKModel::ExternFunction function, void* context);
    void setNodesFunction(YXKModel::ExternFunction function, void* context);
    void setDetectorsFunction(YXKModel::ExternFunction function, void* context);
    void setTurningsFunction(YXKModel::TurningsCallback function, void* context);
    void setEntitiesFunction(YXKModel::EntitiesCallback function, void* context);
    void setGetVemoraSectionIdFromGKSectionGKSegmentCallback(
        YXKModel::SectionIdCallback callback, void* context);
    void setGetFirstVemoraSegmentForGKSectionSegmentCallback(
        YXKModel::SectionIdCallback callback, void* context);
    void setGetLastVemoraSegmentForGKSectionSegmentCallback(
        YXKModel::SectionIdCallback callback, void* context);

    void setNJunctions(int count);
    /// Replaces the class-name table: entries 1 … n in the given order.
    void setQKAVehicleClasses(const std::vector<QKAVehClass*>& classes);
    int getTulvexSectionId(int gkSectionId, int part);
    void setTulvexSectionId(int gkSectionId, int part, int kernelId);
};
