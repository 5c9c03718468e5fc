#pragma once
// The facade through which the micro plug-in registers its network callbacks and hands the
// records over; it holds nothing itself and writes into the model.

#include "microkernel/model/YXKModel.h"

#include <vector>

class QKADetector;
class QKANode;
class QKASection;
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

    /// Builds the section of the record (kept by the caller); the code of a refused record.
    int addSection(QKASection* section);
    /// Completes the sections: connections, group links; codes are thrown to the build.
    void endAddingSections();
    /// Keeps a copy of the detector; 1 (nothing kept) when its section is not in the network.
    int setDetector(const QKADetector& detector);
    /// Closes the detector list of the build.
    void endAddingDetectors();
    void setNJunctions(int count);
    /// Builds a junction from the record: 0; 1002 (unknown section) or 1003 (exit used as an
    /// entrance), recorded in the API error list; 1 when its movements cannot be built.
    int setNode(QKANode& node);
    /// Replaces the class-name table: entries 1 … n in the given order.
    void setQKAVehicleClasses(const std::vector<QKAVehClass*>& classes);
    int getTulvexSectionId(int gkSectionId, int part);
    void setTulvexSectionId(int gkSectionId, int part, int kernelId);
};
