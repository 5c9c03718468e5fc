#include "microkernel/statistics/StatisticsStorers.h"

#include "microkernel/resultsdb/YXDBConnection.h"

#include <algorithm>
#include <cstring>

void CopyRowText(char (&field)[rowTextSize], const QString& text)
{
    // Longer texts are cut: the field never runs past its 33 bytes.
    const QByteArray bytes = text.toLatin1();
    const size_t n = std::min(static_cast<size_t>(bytes.size()), static_cast<size_t>(rowTextSize - 1));
    std::memcpy(field, bytes.constData(), n);
    field[n] = '\0';
}

namespace {

StatisticsField integer(std::size_t offset)
{
    return { StatisticsField::Integer, offset, 0 };
}

StatisticsField real(std::size_t offset)
{
    return { StatisticsField::Real, offset, 0 };
}

StatisticsField text(std::size_t offset, int size)
{
    return { StatisticsField::Text, offset, size };
}

} // namespace

namespace StatisticsTables {

const StatisticsTableLayout SysSta { "SysSta",
    " SysSta ( rid, tfrom, tto, ctype, flow, density, spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, "
    "dtime2, stime1, stime2, nstops, travel, traveltime, fuelc) values "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(SysStaRow)),
    { integer(offsetof(SysStaRow, rid)), integer(offsetof(SysStaRow, tfrom)),
        integer(offsetof(SysStaRow, tto)), integer(offsetof(SysStaRow, ctype)),
        integer(offsetof(SysStaRow, flow)), real(offsetof(SysStaRow, density)),
        real(offsetof(SysStaRow, spd1)), real(offsetof(SysStaRow, spd2)), real(offsetof(SysStaRow, hspd1)),
        real(offsetof(SysStaRow, hspd2)), real(offsetof(SysStaRow, ttime1)),
        real(offsetof(SysStaRow, ttime2)), real(offsetof(SysStaRow, dtime1)),
        real(offsetof(SysStaRow, dtime2)), real(offsetof(SysStaRow, stime1)),
        real(offsetof(SysStaRow, stime2)), real(offsetof(SysStaRow, nstops)),
        real(offsetof(SysStaRow, travel)), real(offsetof(SysStaRow, traveltime)),
        real(offsetof(SysStaRow, fuelc)) } };

const StatisticsTableLayout SysPoll { "SysPoll",
    " SysPoll ( rid, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    { integer(offsetof(PollutantRow, keys) + 0 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 1 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 2 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 3 * sizeof(int)), text(offsetof(PollutantRow, npollutant), 33),
        real(offsetof(PollutantRow, vpollutant)) } };

const StatisticsTableLayout SectSta { "SectSta",
    " SectSta ( rid, sectid, tfrom, tto, ctype, flow, density, spd1, spd2, hspd1, hspd2, ttime1, ttime2, "
    "dtime1, dtime2, stime1, stime2, nstops, travel, traveltime, fuelc, qmean, qmax, externalId) values "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(SectStaRow)),
    { integer(offsetof(SectStaRow, rid)), integer(offsetof(SectStaRow, sectid)),
        integer(offsetof(SectStaRow, tfrom)), integer(offsetof(SectStaRow, tto)),
        integer(offsetof(SectStaRow, ctype)), integer(offsetof(SectStaRow, flow)),
        real(offsetof(SectStaRow, density)), real(offsetof(SectStaRow, spd1)),
        real(offsetof(SectStaRow, spd2)), real(offsetof(SectStaRow, hspd1)),
        real(offsetof(SectStaRow, hspd2)), real(offsetof(SectStaRow, ttime1)),
        real(offsetof(SectStaRow, ttime2)), real(offsetof(SectStaRow, dtime1)),
        real(offsetof(SectStaRow, dtime2)), real(offsetof(SectStaRow, stime1)),
        real(offsetof(SectStaRow, stime2)), real(offsetof(SectStaRow, nstops)),
        real(offsetof(SectStaRow, travel)), real(offsetof(SectStaRow, traveltime)),
        real(offsetof(SectStaRow, fuelc)), real(offsetof(SectStaRow, qmean)),
        real(offsetof(SectStaRow, qmax)), text(offsetof(SectStaRow, externalId), 33) } };

const StatisticsTableLayout SectPoll { "SectPoll",
    " SectPoll ( rid, sectid, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    { integer(offsetof(PollutantRow, keys) + 0 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 1 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 2 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 3 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 4 * sizeof(int)), text(offsetof(PollutantRow, npollutant), 33),
        real(offsetof(PollutantRow, vpollutant)) } };

const StatisticsTableLayout TurnSta { "TurnSta",
    " TurnSta ( rid, fromsect, tosect, tfrom, tto, ctype, flow, spd1, spd2, hspd1, hspd2, ttime1, ttime2, "
    "dtime1, dtime2, stime1, stime2, nstops, travel, traveltime, fuelc, qmean, qmax, externalFrom, "
    "externalTo) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(TurnStaRow)),
    { integer(offsetof(TurnStaRow, rid)), integer(offsetof(TurnStaRow, fromsect)),
        integer(offsetof(TurnStaRow, tosect)), integer(offsetof(TurnStaRow, tfrom)),
        integer(offsetof(TurnStaRow, tto)), integer(offsetof(TurnStaRow, ctype)),
        integer(offsetof(TurnStaRow, flow)), real(offsetof(TurnStaRow, spd1)),
        real(offsetof(TurnStaRow, spd2)), real(offsetof(TurnStaRow, hspd1)),
        real(offsetof(TurnStaRow, hspd2)), real(offsetof(TurnStaRow, ttime1)),
        real(offsetof(TurnStaRow, ttime2)), real(offsetof(TurnStaRow, dtime1)),
        real(offsetof(TurnStaRow, dtime2)), real(offsetof(TurnStaRow, stime1)),
        real(offsetof(TurnStaRow, stime2)), real(offsetof(TurnStaRow, nstops)),
        real(offsetof(TurnStaRow, travel)), real(offsetof(TurnStaRow, traveltime)),
        real(offsetof(TurnStaRow, fuelc)), real(offsetof(TurnStaRow, qmean)),
        real(offsetof(TurnStaRow, qmax)), text(offsetof(TurnStaRow, externalFrom), 32),
        text(offsetof(TurnStaRow, externalTo), 32) } };

const StatisticsTableLayout TurnPoll { "TurnPoll",
    " TurnPoll ( rid, fromsect, tosect, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    { integer(offsetof(PollutantRow, keys) + 0 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 1 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 2 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 3 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 4 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 5 * sizeof(int)), text(offsetof(PollutantRow, npollutant), 33),
        real(offsetof(PollutantRow, vpollutant)) } };

const StatisticsTableLayout StrmSta { "StrmSta",
    " StrmSta ( rid, id, tfrom, tto, ctype, flow, spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, dtime2, "
    "stime1, stime2, nstops, travel, traveltime, fuelc) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(StrmStaRow)),
    { integer(offsetof(StrmStaRow, rid)), integer(offsetof(StrmStaRow, id)),
        integer(offsetof(StrmStaRow, tfrom)), integer(offsetof(StrmStaRow, tto)),
        integer(offsetof(StrmStaRow, ctype)), integer(offsetof(StrmStaRow, flow)),
        real(offsetof(StrmStaRow, spd1)), real(offsetof(StrmStaRow, spd2)), real(offsetof(StrmStaRow, hspd1)),
        real(offsetof(StrmStaRow, hspd2)), real(offsetof(StrmStaRow, ttime1)),
        real(offsetof(StrmStaRow, ttime2)), real(offsetof(StrmStaRow, dtime1)),
        real(offsetof(StrmStaRow, dtime2)), real(offsetof(StrmStaRow, stime1)),
        real(offsetof(StrmStaRow, stime2)), real(offsetof(StrmStaRow, nstops)),
        real(offsetof(StrmStaRow, travel)), real(offsetof(StrmStaRow, traveltime)),
        real(offsetof(StrmStaRow, fuelc)) } };

const StatisticsTableLayout StrmPoll { "StrmPoll",
    " StrmPoll ( rid, id, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    { integer(offsetof(PollutantRow, keys) + 0 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 1 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 2 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 3 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 4 * sizeof(int)), text(offsetof(PollutantRow, npollutant), 33),
        real(offsetof(PollutantRow, vpollutant)) } };

const StatisticsTableLayout ODPSta { "ODPSta",
    " ODPSta ( rid, origin, dest, tfrom, tto, ctype, nbveh, spd1, spd2, hspd1, hspd2, ttime1, ttime2, "
    "dtime1, dtime2, stime1, stime2, nstops, travel, traveltime, fuelc, vlost) values "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(ODPStaRow)),
    { integer(offsetof(ODPStaRow, rid)), integer(offsetof(ODPStaRow, origin)),
        integer(offsetof(ODPStaRow, dest)), integer(offsetof(ODPStaRow, tfrom)),
        integer(offsetof(ODPStaRow, tto)), integer(offsetof(ODPStaRow, ctype)),
        integer(offsetof(ODPStaRow, nbveh)), real(offsetof(ODPStaRow, spd1)), real(offsetof(ODPStaRow, spd2)),
        real(offsetof(ODPStaRow, hspd1)), real(offsetof(ODPStaRow, hspd2)), real(offsetof(ODPStaRow, ttime1)),
        real(offsetof(ODPStaRow, ttime2)), real(offsetof(ODPStaRow, dtime1)),
        real(offsetof(ODPStaRow, dtime2)), real(offsetof(ODPStaRow, stime1)),
        real(offsetof(ODPStaRow, stime2)), real(offsetof(ODPStaRow, nstops)),
        real(offsetof(ODPStaRow, travel)), real(offsetof(ODPStaRow, traveltime)),
        real(offsetof(ODPStaRow, fuelc)), integer(offsetof(ODPStaRow, vlost)) } };

const StatisticsTableLayout ODPPoll { "ODPPoll",
    " ODPPoll ( rid, origin, dest, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    { integer(offsetof(PollutantRow, keys) + 0 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 1 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 2 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 3 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 4 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 5 * sizeof(int)), text(offsetof(PollutantRow, npollutant), 33),
        real(offsetof(PollutantRow, vpollutant)) } };

const StatisticsTableLayout CentSta { "CentSta",
    " CentSta ( rid, idcent, centype, tfrom, tto, ctype, nbveh, spd1, spd2, hspd1, hspd2, ttime1, ttime2, "
    "dtime1, dtime2, stime1, stime2, nstops, travel, traveltime, fuelc, vlost, externalId) values "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(CentStaRow)),
    { integer(offsetof(CentStaRow, rid)), integer(offsetof(CentStaRow, idcent)),
        integer(offsetof(CentStaRow, centype)), integer(offsetof(CentStaRow, tfrom)),
        integer(offsetof(CentStaRow, tto)), integer(offsetof(CentStaRow, ctype)),
        integer(offsetof(CentStaRow, nbveh)), real(offsetof(CentStaRow, spd1)),
        real(offsetof(CentStaRow, spd2)), real(offsetof(CentStaRow, hspd1)),
        real(offsetof(CentStaRow, hspd2)), real(offsetof(CentStaRow, ttime1)),
        real(offsetof(CentStaRow, ttime2)), real(offsetof(CentStaRow, dtime1)),
        real(offsetof(CentStaRow, dtime2)), real(offsetof(CentStaRow, stime1)),
        real(offsetof(CentStaRow, stime2)), real(offsetof(CentStaRow, nstops)),
        real(offsetof(CentStaRow, travel)), real(offsetof(CentStaRow, traveltime)),
        real(offsetof(CentStaRow, fuelc)), integer(offsetof(CentStaRow, vlost)),
        text(offsetof(CentStaRow, externalId), 32) } };

const StatisticsTableLayout CentPoll { "CentPoll",
    " CentPoll ( rid, idcent, centype, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    { integer(offsetof(PollutantRow, keys) + 0 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 1 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 2 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 3 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 4 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 5 * sizeof(int)), text(offsetof(PollutantRow, npollutant), 33),
        real(offsetof(PollutantRow, vpollutant)) } };

const StatisticsTableLayout PTSta { "PTSta",
    " PTSta ( rid, idline, tfrom, tto, ctype, nbveh, spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, "
    "dtime2, stime1, stime2, nstops, travel, traveltime, fuelc) values "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(PTStaRow)),
    { integer(offsetof(PTStaRow, rid)), integer(offsetof(PTStaRow, idline)),
        integer(offsetof(PTStaRow, tfrom)), integer(offsetof(PTStaRow, tto)),
        integer(offsetof(PTStaRow, ctype)), integer(offsetof(PTStaRow, nbveh)),
        real(offsetof(PTStaRow, spd1)), real(offsetof(PTStaRow, spd2)), real(offsetof(PTStaRow, hspd1)),
        real(offsetof(PTStaRow, hspd2)), real(offsetof(PTStaRow, ttime1)), real(offsetof(PTStaRow, ttime2)),
        real(offsetof(PTStaRow, dtime1)), real(offsetof(PTStaRow, dtime2)), real(offsetof(PTStaRow, stime1)),
        real(offsetof(PTStaRow, stime2)), real(offsetof(PTStaRow, nstops)), real(offsetof(PTStaRow, travel)),
        real(offsetof(PTStaRow, traveltime)), real(offsetof(PTStaRow, fuelc)) } };

const StatisticsTableLayout PTPoll { "PTPoll",
    " PTPoll ( rid, idline, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    { integer(offsetof(PollutantRow, keys) + 0 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 1 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 2 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 3 * sizeof(int)),
        integer(offsetof(PollutantRow, keys) + 4 * sizeof(int)), text(offsetof(PollutantRow, npollutant), 33),
        real(offsetof(PollutantRow, vpollutant)) } };

const StatisticsTableLayout PathDef { "PathDef",
    " PathDef ( rid, id, origin, dest, nbsect, created, distance) values (?,?,?,?,?,?, ?)",
    int(sizeof(PathDefRow)),
    { integer(offsetof(PathDefRow, rid)), integer(offsetof(PathDefRow, id)),
        integer(offsetof(PathDefRow, origin)), integer(offsetof(PathDefRow, dest)),
        integer(offsetof(PathDefRow, nbsect)), real(offsetof(PathDefRow, created)),
        real(offsetof(PathDefRow, distance)) } };

const StatisticsTableLayout PathSect { "PathSect", " PathSect ( rid, id, sect_pos, sect_id) values (?,?,?,?)",
    int(sizeof(PathSectRow)),
    { integer(offsetof(PathSectRow, rid)), integer(offsetof(PathSectRow, id)),
        integer(offsetof(PathSectRow, sect_pos)), integer(offsetof(PathSectRow, sect_id)) } };

const StatisticsTableLayout PathSta { "PathSta",
    " PathSta ( rid, id, tfrom, tto, ctype, nbveh, ttime1) values (?,?,?,?,?,?,?)", int(sizeof(PathStaRow)),
    { integer(offsetof(PathStaRow, rid)), integer(offsetof(PathStaRow, id)),
        integer(offsetof(PathStaRow, tfrom)), integer(offsetof(PathStaRow, tto)),
        integer(offsetof(PathStaRow, ctype)), integer(offsetof(PathStaRow, nbveh)),
        real(offsetof(PathStaRow, ttime1)) } };

} // namespace StatisticsTables

StatisticsTableStorer::StatisticsTableStorer(YXDBConnection* connection, const StatisticsTableLayout& layout)
    : YXDBStorer(connection, layout.rowSize)
    , layout(layout)
{
}

void StatisticsTableStorer::BindTable()
{
    Prepare(QString::fromLatin1(layout.text));
    // The parameters stay bound to the first row record for the storer's whole life.
    auto* first = static_cast<unsigned char*>(FirstRow());
    int index = 1;
    for (const StatisticsField& field : layout.fields) {
        unsigned char* at = first + field.offset;
        switch (field.kind) {
        case StatisticsField::Integer:
            BindParameter(index, reinterpret_cast<int*>(at));
            break;
        case StatisticsField::Real:
            BindParameter(index, reinterpret_cast<double*>(at));
            break;
        case StatisticsField::Text:
            BindParameter(index, reinterpret_cast<char*>(at), field.size);
            break;
        }
        ++index;
    }
}

namespace {

/// The connection's storer of the table, made, registered and bound on first use.
template <class Storer> Storer* storerOf(YXDBConnection* connection, const StatisticsTableLayout& layout)
{
    if (!connection)
        return nullptr;
    if (YXDBStorer* found = connection->Get(layout.name))
        return dynamic_cast<Storer*>(found);
    auto* storer = new Storer(connection);
    connection->Add(layout.name, storer);
    if (connection->Get(layout.name) != storer) {
        delete storer;
        return dynamic_cast<Storer*>(connection->Get(layout.name));
    }
    storer->BindTable();
    return storer;
}

} // namespace

#define VEMORA_STATISTICS_ACCESSOR(Accessor, Class, Table)                                                   \
    Class* Accessor(YXDBConnection* connection)                                                              \
    {                                                                                                        \
        return storerOf<Class>(connection, StatisticsTables::Table);                                         \
    }
VEMORA_STATISTICS_ACCESSOR(GetSystemStorer, SystemStorer, SysSta)
VEMORA_STATISTICS_ACCESSOR(GetSystemPollutantStorer, SystemPollutantStorer, SysPoll)
VEMORA_STATISTICS_ACCESSOR(GetSectionStorer, SectionStorer, SectSta)
VEMORA_STATISTICS_ACCESSOR(GetSectionPollutantStorer, SectionPollutantStorer, SectPoll)
VEMORA_STATISTICS_ACCESSOR(GetTurningStorer, TurningStorer, TurnSta)
VEMORA_STATISTICS_ACCESSOR(GetTurningPollutantStorer, TurningPollutantStorer, TurnPoll)
VEMORA_STATISTICS_ACCESSOR(GetStreamStorer, StreamStorer, StrmSta)
VEMORA_STATISTICS_ACCESSOR(GetStreamPollutantStorer, StreamPollutantStorer, StrmPoll)
VEMORA_STATISTICS_ACCESSOR(GetODPairStorer, ODPairStorer, ODPSta)
VEMORA_STATISTICS_ACCESSOR(GetODPairPollutantStorer, ODPairPollutantStorer, ODPPoll)
VEMORA_STATISTICS_ACCESSOR(GetCentroideStorer, CentroideStorer, CentSta)
VEMORA_STATISTICS_ACCESSOR(GetCentroidePollutantStorer, CentroidePollutantStorer, CentPoll)
VEMORA_STATISTICS_ACCESSOR(GetPTStorer, PTStorer, PTSta)
VEMORA_STATISTICS_ACCESSOR(GetPTPollutantStorer, PTPollutantStorer, PTPoll)
#undef VEMORA_STATISTICS_ACCESSOR
