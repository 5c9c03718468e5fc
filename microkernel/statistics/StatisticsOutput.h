#pragma once
// The statistics a user sees, at the end of every statistics interval and of the run: rows of the
// statistics tables (through their storers) and values of the replication's results (through the
// results connection), for the system, sections with their lanes and turnings, streams,
// centroids and O/D pairs, in total and per vehicle type.

#include "microkernel/yxkernel_export.h"

#include <memory>
#include <utility>

class StatisticsTableStorer;
class YXDBConnection;
class YXKCnxa;
class YXKModel;
class YXKSection;
class Stream;
struct centroide;
struct estad;

/// The sample standard deviation from a sum of squares, a sum and a count; 0 below two values.
YXKERNEL_EXPORT double StatDeviation(double sumSquares, double sum, int count);
/// Vehicles per hour, to the nearest whole number with halves away from zero; 0 over no time.
YXKERNEL_EXPORT int FlowPerHour(int count, double from, double to);

/// Every gathered object's rows and values of the interval that ends at x, then the closing of
/// the interval. 0, or −1 after the kernel's message when memory ran out (the run fails).
YXKERNEL_EXPORT int WriteIntervalStatistics(YXKModel& model, double x);
/// The same for the whole run, closed by the aggregation of the results.
YXKERNEL_EXPORT int WriteRunStatistics(YXKModel& model);

/// The storers of one object kind that a writer fills; a null storer takes no rows.
struct StatisticsStorerPair
{
    StatisticsTableStorer* table = nullptr;
    StatisticsTableStorer* pollutants = nullptr;
};

// The writers of one object (x: the interval's end). 0 done, 1 when a record they need is missing
// or could not be made.
YXKERNEL_EXPORT int WriteSystemInterval(YXKModel& model, double x, const StatisticsStorerPair& storers);
YXKERNEL_EXPORT int WriteSystemRun(YXKModel& model, const StatisticsStorerPair& storers);
YXKERNEL_EXPORT int WriteSectionInterval(YXKModel& model, double x, const YXKSection* section, bool turnings,
    const StatisticsStorerPair& sectionStorers, const StatisticsStorerPair& turningStorers);
YXKERNEL_EXPORT int WriteSectionRun(YXKModel& model, const YXKSection* section, bool turnings,
    const StatisticsStorerPair& sectionStorers, const StatisticsStorerPair& turningStorers);
YXKERNEL_EXPORT int WriteStreamInterval(
    YXKModel& model, double x, const Stream& stream, const StatisticsStorerPair& storers);
YXKERNEL_EXPORT int WriteStreamRun(
    YXKModel& model, const Stream& stream, const StatisticsStorerPair& storers);
YXKERNEL_EXPORT int WriteCentroidInterval(
    YXKModel& model, double x, const centroide& centroid, bool origin, const StatisticsStorerPair& storers);
YXKERNEL_EXPORT int WriteCentroidRun(
    YXKModel& model, const centroide& centroid, bool origin, const StatisticsStorerPair& storers);
YXKERNEL_EXPORT int WriteODPairInterval(YXKModel& model, double x, const centroide& origin,
    const centroide& destination, const StatisticsStorerPair& storers);
YXKERNEL_EXPORT int WriteODPairRun(YXKModel& model, const centroide& origin, const centroide& destination,
    const StatisticsStorerPair& storers);

/// Adds the turnings' partial records at x into the sum, slot by slot; the first added record's
/// start, or −1 when no turning had one.
YXKERNEL_EXPORT double SumTurningRecords(YXKModel& model, const YXKSection* section, estad& sum, double x);

// Occupancy-based measures of slot s; `run` reads the run records, else those holding x.
YXKERNEL_EXPORT double SystemDensity(YXKModel& model, bool run, double x, int s);
YXKERNEL_EXPORT double SectionDensity(YXKModel& model, const YXKSection* section, bool run, double x, int s);
/// Mean and maximum queue, per lane of the section.
YXKERNEL_EXPORT std::pair<double, double> SectionQueues(
    YXKModel& model, const YXKSection* section, bool run, double x, int s);
YXKERNEL_EXPORT std::pair<double, double> TurningQueues(
    YXKModel& model, const YXKSection* section, const YXKCnxa* turning, bool run, double x, int s);
YXKERNEL_EXPORT std::pair<double, int> SystemVirtualQueue(YXKModel& model, bool run, double x, int s);
