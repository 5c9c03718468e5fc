#pragma once
// The kernel's road section: main lanes and up to two laterals, its lane entities (rightmost
// lane first) sharing one entrance line, per-lane speed limits and the random stream of the
// vehicles entering it. Kernel lanes run from 1 at the right; a right lateral is lane 1.

#include "kernel/geometry/GKPoints.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/yxkernel_export.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class DTASection;
class GKSection;
class QKALane;
class QKATurning;
class YXKCnxa;
class YXKSectionContainerLaneType;
class QKASection;
class YXKModel;
struct detector;
struct enti;

/// Prints the error, records it in the API error list and throws its code: the network build
/// catches it.
[[noreturn]] YXKERNEL_EXPORT void ThrowBuildError(int code, const QString& text);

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

    /// One record per turning arriving at the section: its origin, its destination lanes here
    /// and this section's connections.
    struct PreviousConnection
    {
        YXKSection* origin = nullptr;
        int firstLane = 0;
        int lastLane = 0;
        std::vector<YXKCnxa*> connections;
    };

    /// One slice of a traffic state: the entrance flow per vehicle type (veh/h, index type − 1)
    /// and, per section feeding this one, the share of each connection per type.
    struct TrafficState
    {
        std::vector<double> flows;
        std::vector<YXKSection*> origins;
        std::vector<std::vector<std::vector<double>>> shares;
    };
    std::vector<TrafficState> trafficStates;

    /// The lane types of the record's lanes (made in the model on first use); none, no container.
    void ObtenerQKAPermisosVehiculos(YXKModel& model, const QKASection& input);
    void CompleteLaneTypesInformation(int vehicleTypes);
    const YXKSectionContainerLaneType* GetLaneTypes() const { return laneTypes.get(); }
    /// The lanes a new vehicle of the type may enter on: those reserved for it first, the others
    /// it may use second; near the end of a short section only those towards `next`.
    void GetPossibleEntranceLanes(const YXKModel& model, int vehicleType, std::vector<int>& firstChoice,
        std::vector<int>& secondChoice, const YXKSection* next) const;
    bool IsAllowedtoDrive(int vehicleType, int lane) const;

    /// Makes one connection per leaving turning (the model keeps a copy of each turning), or a
    /// single connection without destination on an exit. Codes of bad turnings are thrown.
    virtual void CreateCnxas(YXKModel& model, bool withOD);
    /// The records of the turnings arriving at the section.
    virtual void ObtenerConexPrevias(YXKModel& model);
    /// Links the lanes of a group's inner part to the next part's; 0 or a code.
    virtual int ObtenerCnxeEntidadesPolysection() { return 0; }
    virtual YXKCnxa* Obtenir_Cnxa_segons_AngleGir(int key) const;
    /// Ties the lanes of an exit section to its single connection.
    void TieExitEntities();
    /// −1: the first connection; else the connection to that destination id; null when none.
    YXKCnxa* Obtenir_Cnxa_segons_des(int destinationId) const;
    int Obtenir_Numero_Cnxa_segons_dest(const YXKSection* destination) const;
    virtual int Obtenir_Numero_Cnxa_segons_AngleGir(int key) const;
    /// Shares the section's capacity among its connections; the largest connection capacity.
    double CalculateCapacityAllCnxa(int mode);
    int GetNbCnxas() const { return numConnections; }
    YXKCnxa* GetCnxa(int index) const;
    const std::vector<PreviousConnection>& GetConexPrevias() const { return previousConnections; }
    bool HasOverlappedGirs() const { return overlappingTurnings != 0; }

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
    /// Gives every lane entity and every entity of every connection three shadow entities
    /// (numbered from 3 × lane − 2); false when the memory runs out.
    bool CreateEntitatsShadow();
    /// Links the shadow entities to those of the next entities; false when the memory runs out.
    bool ConnectEntitatsShadow();
    const KernelList& GetShadowEntities() const { return shadowEntities; }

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
    /// The assignment's record of this section in an O/D run; null otherwise.
    DTASection* assignmentSection = nullptr;
    /// The detectors on the section, in order of creation.
    std::vector<detector*> detectors;

protected:
    /// Replaces the connections by `count` fresh ones.
    void allocateCnxas(int count);
    /// The turnings the plug-in gives for this section, leaving it or arriving at it.
    std::vector<QKATurning*> turnings(YXKModel& model, bool leaving) const;

    std::unique_ptr<YXKCnxa[]> connections;
    std::uint16_t numConnections = 0;
    std::unique_ptr<YXKSectionContainerLaneType> laneTypes;
    std::uint8_t overlappingTurnings = 0;
    std::vector<PreviousConnection> previousConnections;

private:
    /// Lane limits in kernel lane order, or empty when no lane has its own.
    std::vector<double> laneSpeeds;
    KernelList entities;
    /// The shadow entities of the lanes; the connections keep those of their own entities.
    KernelList shadowEntities;
    int seed = 0;
};
