#pragma once
// Row records of the statistics tables: one field per column, in column order (the virtual-queue
// values of a section row excepted, which no column reads). Texts hold at most 32 characters.

#include "microkernel/yxkernel_export.h"

#include <QString>

/// Room of a text field: 32 characters and the terminator.
constexpr int rowTextSize = 33;

/// Copies at most 32 characters of the text, as Latin-1, and terminates the field.
YXKERNEL_EXPORT void CopyRowText(char (&field)[rowTextSize], const QString& text);

struct SysStaRow
{
    int rid, tfrom, tto, ctype, flow;
    double density, spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, dtime2, stime1, stime2, nstops, travel,
        traveltime, fuelc;
};

struct SectStaRow
{
    int rid, sectid, tfrom, tto, ctype, flow;
    double density, spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, dtime2, stime1, stime2, nstops, travel,
        traveltime, fuelc, qmean, qmax;
    double qvmean, qvmax;
    char externalId[rowTextSize];
};

struct TurnStaRow
{
    int rid, fromsect, tosect, tfrom, tto, ctype, flow;
    double spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, dtime2, stime1, stime2, nstops, travel,
        traveltime, fuelc, qmean, qmax;
    char externalFrom[rowTextSize];
    char externalTo[rowTextSize];
};

struct StrmStaRow
{
    int rid, id, tfrom, tto, ctype, flow;
    double spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, dtime2, stime1, stime2, nstops, travel,
        traveltime, fuelc;
};

struct ODPStaRow
{
    int rid, origin, dest, tfrom, tto, ctype, nbveh;
    double spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, dtime2, stime1, stime2, nstops, travel,
        traveltime, fuelc;
    int vlost;
};

struct CentStaRow
{
    int rid, idcent, centype, tfrom, tto, ctype, nbveh;
    double spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, dtime2, stime1, stime2, nstops, travel,
        traveltime, fuelc;
    int vlost;
    char externalId[rowTextSize];
};

struct PTStaRow
{
    int rid, idline, tfrom, tto, ctype, nbveh;
    double spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, dtime2, stime1, stime2, nstops, travel,
        traveltime, fuelc;
};

/// A pollutant row: the key columns of its table (from rid to ctype; up to seven), the name and
/// the amount. Only the keys the table has are bound.
struct PollutantRow
{
    int keys[7];
    char npollutant[rowTextSize];
    double vpollutant;
};

struct PathDefRow
{
    int rid, id, origin, dest, nbsect;
    double created, distance;
};

struct PathSectRow
{
    int rid, id, sect_pos, sect_id;
};

struct PathStaRow
{
    int rid, id, tfrom, tto, ctype, nbveh;
    double ttime1;
};
