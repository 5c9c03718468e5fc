#pragma once
// One part of a road section cut into several kernel sections. Every part answers for the whole
// road section: its id, length, positions and lane numbers.

#include "microkernel/network/YXKSection.h"

class YXKERNEL_EXPORT YXKSectionGroup : public YXKSection
{
public:
    YXKSectionGroup(const QKASection& input, int group, int part);

    int GetIdGroup() const override { return group; }
    int GetSegmentInSectionVRX() const override { return part; }
    int GetPartIndex() const override { return part; }
    YXKSection* GetNextInGroup() const override { return next; }
    YXKSection* GetPreviousInGroup() const override { return previous; }
    YXKSection* GetLastInGroup() const override { return last; }
    YXKSection* GetFirstInGroup() const override;
    bool IsLastSegment() const override { return next == nullptr; }
    bool IsFirstSegment() const override { return previous == nullptr; }
    int GetNumCarrLateralVRX() const override;
    int GetVRXOrdenCarril(int lane) const override;
    double GetVRXPos(double position) const override;
    bool IsAnEntrance() const override { return previous == nullptr && YXKSection::IsAnEntrance(); }
    bool IsPolysectionAnEntrance() const override;
    bool IsAnExit() const override { return next == nullptr && YXKSection::IsAnExit(); }
    int GetIdVRX() const override;
    double GetLenghtVRX() const override;
    double GetDensity() const override;
    /// An inner part has one connection, to the next part's lanes; the last part has the
    /// section's.
    void CreateCnxas(YXKModel& model, bool withOD) override;
    /// Only the first part keeps records, each listing the last part's connections.
    void ObtenerConexPrevias(YXKModel& model) override;
    /// An inner part links each of its exit lanes to the next part's lane; 0, 1031 or 1002.
    int ObtenerCnxeEntidadesPolysection() override;
    YXKCnxa* Obtenir_Cnxa_segons_AngleGir(int key) const override;
    int Obtenir_Numero_Cnxa_segons_AngleGir(int key) const override;
    /// A right (left) lateral that covers the whole part.
    bool TieneLateralDechoIntermedio() const;
    bool TieneLateralIzdoIntermedio() const;
    /// Entities of the first part take `first`, those of every later part `others`.
    void setEntitiesTypeUpdate(int first, int others);

    void SetNextInGroup(YXKSection* section) { next = section; }
    void SetPreviousInGroup(YXKSection* section) { previous = section; }
    void SetLastInGroup(YXKSection* section) { last = section; }

private:
    int group;
    int part;
    YXKSection* next = nullptr;
    YXKSection* previous = nullptr;
    YXKSection* last = nullptr;
};

/// The model's record of one group while the network is assembled: its parts by index.
class YXKERNEL_EXPORT SectionGroupItem
{
public:
    explicit SectionGroupItem(int groupId)
        : id(groupId)
    {
    }

    /// Grows the parts with nulls up to the index and stores the part.
    void RegisterSection(int index, YXKSectionGroup* section);
    /// Links every part to its neighbours and to the last part.
    void SetLastPreviousNextInGroup();
    /// Links the lanes of consecutive parts and closes the gaps between them; 0 or a code.
    int ConnexEntidades();
    /// Each entity's length of the chain of first successors through the later parts.
    void CalculateDistances();
    int GetId() const { return id; }
    const std::vector<YXKSectionGroup*>& GetParts() const { return parts; }

private:
    int id;
    std::vector<YXKSectionGroup*> parts;
};
