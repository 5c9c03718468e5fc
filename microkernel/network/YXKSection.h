#pragma once
// The kernel's road section: main lanes and up to two laterals, its lane entities (rightmost
// lane first) sharing one entrance line, per-lane speed limits and the random stream of the
// vehicles entering it. Kernel lanes run from 1 at the right; a right lateral is lane 1.

#include "kernel/geometry/GKPoints.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/yxkernel_export.h"

#include <QString>

#include <cstdint>
#include <vector>

class GKSection;
class QKALane;
class QKASection;
class YXKModel;
struct enti;

class YXKERNEL_EXPORT YXKSection
{
public:
    struct Lateral
    {
        std::uint8_t kind = 0;
        std::uint8_t wholePart = 0;
        double width = 0.0;
        double length = 0.0;
    };

    /// Copies the record's fields; speeds become m/s. Lanes and entities come after.
    explicit YXKSection(const QKASection& input);
    YXKSection(const YXKSection&) = delete;
    YXKSection& operator=(const YXKSection&) = delete;
    virtual ~YXKSection();

    // Group answers of a single section.
    virtual int GetIdGroup() const { return 0; }
    virtual int GetSegmentInSectionVRX() const { return 0; }
    virtual YXKSection* GetNextInGroup() const { return nullptr; }
    virtual YXKSection* GetPreviousInGroup() const { return nullptr; }
    virtual YXKSection* GetLastInGroup() const { return nullptr; }
    virtual YXKSection* GetFirstInGroup() const { return nullptr; }
    virtual bool IsLastSegment() const { return true; }
    virtual bool IsFirstSegment() const { return true; }
    virtual int GetPartIndex() const { return 0; }
    virtual int GetNumCarrLateralVRX() const;
    virtual int GetVRXOrdenCarril(int lane) const { return lane; }
    virtual double GetVRXPos(double position) const { return position; }
    virtual bool IsAnEntrance() const { return originNode == 0; }
    virtual bool IsPolysectionAnEntrance() const { return IsAnEntrance(); }
    virtual bool IsAnExit() const { return endKind == 2; }
    virtual int GetIdVRX() const { return id; }
    virtual double GetLenghtVRX() const { return length; }
    int* GetSemilla() { return &seed; }
    int GetCurrentSemilla() const { return seed; }
    void SetSemilla(int value) { seed = value; }
    /// Vehicles per km over all entities; −1 without entity length.
    virtual double GetDensity() const;

    /// Takes the laterals of the record; more than two is refused (kernel error 1036, thrown).
    void ObtenirQKACarrilsLaterals(const QKASection& input);
    /// Builds the lane entities from the record's borders and lanes (errors thrown as codes).
    void ObtenerQKAEntidadesArco(YXKModel& model, const std::vector<QKALane>& lanes, const QKASection& input);

    void GetsCarrilsEntrada(int& first, int& last) const;
    void GetsCarrilsSortida(int& first, int& last) const;
    void GetsCarrilsCentrals(int& first, int& last) const;
    /// Index (0 or 1) of the right (left) lateral, −1 when none.
    int TieneLateralDecho() const;
    int TieneLateralIzdo() const;
    bool ArcoTieneCarrilLateralDerecho() const { return TieneLateralDecho() >= 0; }
    /// Kernel lane of an input lane number (main lanes 1 … n, laterals n + kind).
    int GetIdLaneFromLXToYXLaneNumber(int inputLane) const;
    double Get_Long_Carrils_Arc() const;
    /// m/s.
    double GetVelMaxCarril(int lane) const;
    void ModifyVelMaxArco(double speed);
    /// Lanes: main lanes plus laterals.
    int GetNbLanes() const { return mainLanes + laterals; }
    enti* GetEntity(int lane) const;
    const KernelList& GetEntities() const { return entities; }

    int id;
    int spareId = -1;
    std::uint8_t internalRoad;
    std::uint8_t mainLanes;
    std::uint8_t laterals = 0;
    Lateral lateral[2];
    GKPoints rightSide;
    GKPoints leftSide;
    std::vector<double> vertexOffsets;
    std::uint8_t keepAngles;
    /// 0 junction entities follow, 1 the next section's lanes directly, 2 nothing (exit).
    std::uint8_t endKind = 0;
    double speedLimit;
    double visibilityDistance;
    int originNode;
    int destinationNode;
    double yellowBoxSpeed;
    double attractiveness;
    double distanceZone1;
    double distanceZone2;
    double distanceOnRamp;
    double slope;
    double length;
    double width;
    double userDefinedCost;
    double givewayTimeVariation;
    std::uint8_t arrivalType;
    double userDefinedCost2;
    double userDefinedCost3;
    int reactionTimeVariation;
    QString externalId;
    GKSection* modelObject;
    bool externallyAdded;

private:
    /// Lane limits in kernel lane order, or empty when no lane has its own.
    std::vector<double> laneSpeeds;
    KernelList entities;
    int seed = 0;
};
