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

/// The measures every row kind carries under the same names, in column order.
template <class Row> std::vector<StatisticsField> measureFields()
{
    return { real(offsetof(Row, spd1)), real(offsetof(Row, spd2)), real(offsetof(Row, hspd1)),
        real(offsetof(Row, hspd2)), real(offsetof(Row, ttime1)), real(offsetof(Row, ttime2)),
        real(offsetof(Row, dtime1)), real(offsetof(Row, dtime2)), real(offsetof(Row, stime1)),
        real(offsetof(Row, stime2)), real(offsetof(Row, nstops)), real(offsetof(Row, travel)),
        real(offsetof(Row, traveltime)), real(offsetof(Row, fuelc)) };
}

/// A pollutant row: its leading keys, then the pollutant's name and amount.
std::vector<StatisticsField> pollutantFields(int keys)
{
    std::vector<StatisticsField> fields;
    for (int k = 0; k < keys; ++k)
        fields.push_back(integer(offsetof(PollutantRow, keys) + static_cast<std::size_t>(k) * sizeof(int)));
    fields.push_back(text(offsetof(PollutantRow, npollutant), 33));
    fields.push_back(real(offsetof(PollutantRow, vpollutant)));
    return fields;
}

std::vector<StatisticsField> joinFields(std::initializer_list<std::vector<StatisticsField>> parts)
{
    std::vector<StatisticsField> fields;
    for (const std::vector<StatisticsField>& part : parts)
        fields.insert(fields.end(), part.begin(), part.end());
    return fields;
}

} // namespace

namespace StatisticsTables {

const StatisticsTableLayout SysSta { "SysSta",
    " SysSta ( rid, tfrom, tto, ctype, flow, density, spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, "
    "dtime2, stime1, stime2, nstops, travel, traveltime, fuelc) values "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(SysStaRow)),
    joinFields({ { integer(offsetof(SysStaRow, rid)), integer(offsetof(SysStaRow, tfrom)),
                     integer(offsetof(SysStaRow, tto)), integer(offsetof(SysStaRow, ctype)),
                     integer(offsetof(SysStaRow, flow)), real(offsetof(SysStaRow, density)) },
        measureFields<SysStaRow>() }) };

const StatisticsTableLayout SysPoll { "SysPoll",
    " SysPoll ( rid, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    pollutantFields(4) };

const StatisticsTableLayout SectSta { "SectSta",
    " SectSta ( rid, sectid, tfrom, tto, ctype, flow, density, spd1, spd2, hspd1, hspd2, ttime1, ttime2, "
    "dtime1, dtime2, stime1, stime2, nstops, travel, traveltime, fuelc, qmean, qmax, externalId) values "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(SectStaRow)),
    joinFields({ { integer(offsetof(SectStaRow, rid)), integer(offsetof(SectStaRow, sectid)),
                     integer(offsetof(SectStaRow, tfrom)), integer(offsetof(SectStaRow, tto)),
                     integer(offsetof(SectStaRow, ctype)), integer(offsetof(SectStaRow, flow)),
                     real(offsetof(SectStaRow, density)) },
        measureFields<SectStaRow>(),
        { real(offsetof(SectStaRow, qmean)), real(offsetof(SectStaRow, qmax)),
            text(offsetof(SectStaRow, externalId), 33) } }) };

const StatisticsTableLayout SectPoll { "SectPoll",
    " SectPoll ( rid, sectid, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    pollutantFields(5) };

const StatisticsTableLayout TurnSta { "TurnSta",
    " TurnSta ( rid, fromsect, tosect, tfrom, tto, ctype, flow, spd1, spd2, hspd1, hspd2, ttime1, ttime2, "
    "dtime1, dtime2, stime1, stime2, nstops, travel, traveltime, fuelc, qmean, qmax, externalFrom, "
    "externalTo) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(TurnStaRow)),
    joinFields({ { integer(offsetof(TurnStaRow, rid)), integer(offsetof(TurnStaRow, fromsect)),
                     integer(offsetof(TurnStaRow, tosect)), integer(offsetof(TurnStaRow, tfrom)),
                     integer(offsetof(TurnStaRow, tto)), integer(offsetof(TurnStaRow, ctype)),
                     integer(offsetof(TurnStaRow, flow)) },
        measureFields<TurnStaRow>(),
        { real(offsetof(TurnStaRow, qmean)), real(offsetof(TurnStaRow, qmax)),
            text(offsetof(TurnStaRow, externalFrom), 32), text(offsetof(TurnStaRow, externalTo), 32) } }) };

const StatisticsTableLayout TurnPoll { "TurnPoll",
    " TurnPoll ( rid, fromsect, tosect, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    pollutantFields(6) };

const StatisticsTableLayout StrmSta { "StrmSta",
    " StrmSta ( rid, id, tfrom, tto, ctype, flow, spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, dtime2, "
    "stime1, stime2, nstops, travel, traveltime, fuelc) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(StrmStaRow)),
    joinFields({ { integer(offsetof(StrmStaRow, rid)), integer(offsetof(StrmStaRow, id)),
                     integer(offsetof(StrmStaRow, tfrom)), integer(offsetof(StrmStaRow, tto)),
                     integer(offsetof(StrmStaRow, ctype)), integer(offsetof(StrmStaRow, flow)) },
        measureFields<StrmStaRow>() }) };

const StatisticsTableLayout StrmPoll { "StrmPoll",
    " StrmPoll ( rid, id, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    pollutantFields(5) };

const StatisticsTableLayout ODPSta { "ODPSta",
    " ODPSta ( rid, origin, dest, tfrom, tto, ctype, nbveh, spd1, spd2, hspd1, hspd2, ttime1, ttime2, "
    "dtime1, dtime2, stime1, stime2, nstops, travel, traveltime, fuelc, vlost) values "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(ODPStaRow)),
    joinFields({ { integer(offsetof(ODPStaRow, rid)), integer(offsetof(ODPStaRow, origin)),
                     integer(offsetof(ODPStaRow, dest)), integer(offsetof(ODPStaRow, tfrom)),
                     integer(offsetof(ODPStaRow, tto)), integer(offsetof(ODPStaRow, ctype)),
                     integer(offsetof(ODPStaRow, nbveh)) },
        measureFields<ODPStaRow>(), { integer(offsetof(ODPStaRow, vlost)) } }) };

const StatisticsTableLayout ODPPoll { "ODPPoll",
    " ODPPoll ( rid, origin, dest, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    pollutantFields(6) };

const StatisticsTableLayout CentSta { "CentSta",
    " CentSta ( rid, idcent, centype, tfrom, tto, ctype, nbveh, spd1, spd2, hspd1, hspd2, ttime1, ttime2, "
    "dtime1, dtime2, stime1, stime2, nstops, travel, traveltime, fuelc, vlost, externalId) values "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(CentStaRow)),
    joinFields({ { integer(offsetof(CentStaRow, rid)), integer(offsetof(CentStaRow, idcent)),
                     integer(offsetof(CentStaRow, centype)), integer(offsetof(CentStaRow, tfrom)),
                     integer(offsetof(CentStaRow, tto)), integer(offsetof(CentStaRow, ctype)),
                     integer(offsetof(CentStaRow, nbveh)) },
        measureFields<CentStaRow>(),
        { integer(offsetof(CentStaRow, vlost)), text(offsetof(CentStaRow, externalId), 32) } }) };

const StatisticsTableLayout CentPoll { "CentPoll",
    " CentPoll ( rid, idcent, centype, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    pollutantFields(6) };

const StatisticsTableLayout PTSta { "PTSta",
    " PTSta ( rid, idline, tfrom, tto, ctype, nbveh, spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, "
    "dtime2, stime1, stime2, nstops, travel, traveltime, fuelc) values "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )",
    int(sizeof(PTStaRow)),
    joinFields({ { integer(offsetof(PTStaRow, rid)), integer(offsetof(PTStaRow, idline)),
                     integer(offsetof(PTStaRow, tfrom)), integer(offsetof(PTStaRow, tto)),
                     integer(offsetof(PTStaRow, ctype)), integer(offsetof(PTStaRow, nbveh)) },
        measureFields<PTStaRow>() }) };

const StatisticsTableLayout PTPoll { "PTPoll",
    " PTPoll ( rid, idline, tfrom, tto, ctype, npollutant, vpollutant) values (?,?,?,?,?,?,? )",
    int(sizeof(PollutantRow)),
    pollutantFields(5) };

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
