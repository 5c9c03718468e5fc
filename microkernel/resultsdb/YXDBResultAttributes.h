#pragma once
// Where each result variable sits in the results connection's per-table records
// (`YXDBConnection::TypeAttributes::attributes`); every record is sized to its count.

struct YXDBResultAttributes
{
    enum Replication {
        eReplicationDensity,
        eReplicationFlow,
        eReplicationMeanDelayTime,
        eReplicationMeanTravelTime,
        eReplicationMeanStopTime,
        eReplicationSpeed,
        eReplicationHarmonicSpeed,
        eReplicationTravelTime,
        eReplicationTravel,
        eReplicationNStops,
        eReplicationFuel,
        eReplicationVehiclesWaitingOut,
        eReplicationVehiclesIn,
        eReplicationVehiclesOut,
        eReplicationVehiclesLostIn,
        eReplicationVehiclesLostOut,
        eReplicationMeanVirtualQueue,
        eReplicationMaxVirtualQueue,
        eReplicationCount
    };
    enum Section {
        eSectionDensity,
        eSectionFlow,
        eSectionFlowCapacity,
        eSectionMeanDelayTime,
        eSectionDelayPerTravelTime,
        eSectionMeanTravelTime,
        eSectionMeanStopTime,
        eSectionTravel,
        eSectionNStops,
        eSectionFuel,
        eSectionSpeed,
        eSectionHarmonicSpeed,
        eSectionTravelTime,
        eSectionMeanQueue,
        eSectionMaxQueue,
        eSectionMeanVirtualQueue,
        eSectionMaxVirtualQueue,
        eSectionCount
    };
    enum Lane { eLaneNumber, eLaneDensity, eLaneMeanQueue, eLaneMaxQueue, eLaneCount };
    enum Turning {
        eTurningFlow,
        eTurningMeanDelayTime,
        eTurningDelayPerTravelTime,
        eTurningMeanTravelTime,
        eTurningMeanStopTime,
        eTurningTravel,
        eTurningNStops,
        eTurningFuel,
        eTurningSpeed,
        eTurningHarmonicSpeed,
        eTurningTotalTravelTime,
        eTurningMeanQueue,
        eTurningMaxQueue,
        eTurningCount
    };
    enum Node { eNodeLos, eNodeCount };
    enum Detector {
        eDetectorCount,
        eDetectorSpeed,
        eDetectorOccupancy,
        eDetectorHeadway,
        eDetectorDensity,
        eDetectorAttributeCount
    };
    /// Centroids and O/D pairs hold all thirteen; public lines and streams the first ten, streams
    /// with their flow in the place of the vehicles.
    enum Trip {
        eTripVehicles,
        eTripSpeed,
        eTripHarmonicSpeed,
        eTripMeanTravelTime,
        eTripMeanDelayTime,
        eTripMeanStopTime,
        eTripNStops,
        eTripTravel,
        eTripTotalTravelTime,
        eTripFuel,
        eTripMeanVirtualQueue,
        eTripMaxVirtualQueue,
        eTripVehiclesLost,
        eTripCount,
        eLineCount = eTripMeanVirtualQueue
    };
    enum Pollution { ePollutantKey, ePollutantAmount, ePollutionCount };
    /// The connection's pollutant records, by object kind.
    enum PollutionKind {
        ePollutionSystem,
        ePollutionSections,
        ePollutionTurnings,
        ePollutionOriginCentroids,
        ePollutionDestinationCentroids,
        ePollutionODPairs,
        ePollutionStreams,
        ePollutionPublicLines,
        ePollutionKindCount
    };
};
