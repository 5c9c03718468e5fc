#pragma once
// The storers of the statistics tables, one per table, and their accessors: each accessor returns
// the results connection's storer of its table, made, registered and bound on first use.

#include "microkernel/resultsdb/YXDBStorer.h"
#include "microkernel/statistics/StatisticsRows.h"

#include <cstddef>
#include <vector>

/// One bound column of a row record.
struct StatisticsField
{
    enum Kind { Integer, Real, Text };
    Kind kind;
    std::size_t offset;
    /// Declared column size of a text.
    int size;
};

/// A statistics table: its name (also the storer's registration name), the text that follows
/// the insert prefix, the size of its row record and its bound fields in column order.
struct StatisticsTableLayout
{
    const char* name;
    const char* text;
    int rowSize;
    std::vector<StatisticsField> fields;
};

/// A storer of one statistics table; the named storers below only choose the table.
class YXKERNEL_EXPORT StatisticsTableStorer : public YXDBStorer
{
public:
    StatisticsTableStorer(YXDBConnection* connection, const StatisticsTableLayout& layout);
    void BindTable() override;
    const StatisticsTableLayout& GetLayout() const { return layout; }

private:
    const StatisticsTableLayout& layout;
};

namespace StatisticsTables {
YXKERNEL_EXPORT extern const StatisticsTableLayout SysSta, SysPoll, SectSta, SectPoll, TurnSta, TurnPoll,
    StrmSta, StrmPoll, ODPSta, ODPPoll, CentSta, CentPoll, PTSta, PTPoll, PathDef, PathSect, PathSta;
}

#define VEMORA_STATISTICS_STORER(Class, Table)                                                               \
    class YXKERNEL_EXPORT Class : public StatisticsTableStorer                                               \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Class(YXDBConnection* connection)                                                           \
            : StatisticsTableStorer(connection, StatisticsTables::Table)                                     \
        {                                                                                                    \
        }                                                                                                    \
    };
VEMORA_STATISTICS_STORER(SystemStorer, SysSta)
VEMORA_STATISTICS_STORER(SystemPollutantStorer, SysPoll)
VEMORA_STATISTICS_STORER(SectionStorer, SectSta)
VEMORA_STATISTICS_STORER(SectionPollutantStorer, SectPoll)
VEMORA_STATISTICS_STORER(TurningStorer, TurnSta)
VEMORA_STATISTICS_STORER(TurningPollutantStorer, TurnPoll)
VEMORA_STATISTICS_STORER(StreamStorer, StrmSta)
VEMORA_STATISTICS_STORER(StreamPollutantStorer, StrmPoll)
VEMORA_STATISTICS_STORER(ODPairStorer, ODPSta)
VEMORA_STATISTICS_STORER(ODPairPollutantStorer, ODPPoll)
VEMORA_STATISTICS_STORER(CentroideStorer, CentSta)
VEMORA_STATISTICS_STORER(CentroidePollutantStorer, CentPoll)
VEMORA_STATISTICS_STORER(PTStorer, PTSta)
VEMORA_STATISTICS_STORER(PTPollutantStorer, PTPoll)
VEMORA_STATISTICS_STORER(PATDefStorer, PathDef)
VEMORA_STATISTICS_STORER(PATSectStorer, PathSect)
VEMORA_STATISTICS_STORER(PATStaStorer, PathSta)
#undef VEMORA_STATISTICS_STORER

YXKERNEL_EXPORT SystemStorer* GetSystemStorer(YXDBConnection* connection);
YXKERNEL_EXPORT SystemPollutantStorer* GetSystemPollutantStorer(YXDBConnection* connection);
YXKERNEL_EXPORT SectionStorer* GetSectionStorer(YXDBConnection* connection);
YXKERNEL_EXPORT SectionPollutantStorer* GetSectionPollutantStorer(YXDBConnection* connection);
YXKERNEL_EXPORT TurningStorer* GetTurningStorer(YXDBConnection* connection);
YXKERNEL_EXPORT TurningPollutantStorer* GetTurningPollutantStorer(YXDBConnection* connection);
YXKERNEL_EXPORT StreamStorer* GetStreamStorer(YXDBConnection* connection);
YXKERNEL_EXPORT StreamPollutantStorer* GetStreamPollutantStorer(YXDBConnection* connection);
YXKERNEL_EXPORT ODPairStorer* GetODPairStorer(YXDBConnection* connection);
YXKERNEL_EXPORT ODPairPollutantStorer* GetODPairPollutantStorer(YXDBConnection* connection);
YXKERNEL_EXPORT CentroideStorer* GetCentroideStorer(YXDBConnection* connection);
YXKERNEL_EXPORT CentroidePollutantStorer* GetCentroidePollutantStorer(YXDBConnection* connection);
YXKERNEL_EXPORT PTStorer* GetPTStorer(YXDBConnection* connection);
YXKERNEL_EXPORT PTPollutantStorer* GetPTPollutantStorer(YXDBConnection* connection);
