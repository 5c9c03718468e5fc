#pragma once
// Root of the input records the micro plug-in fills for a run, and the small point records.
// Whoever creates a record owns it; the pointers records hold to other records and to
// object-model objects are references and are never freed by the record.

#include "microkernel/yxkernel_export.h"

class YXKERNEL_EXPORT QKABase
{
public:
    QKABase() = default;
    QKABase(const QKABase&) = default;
    QKABase& operator=(const QKABase&) = default;
    virtual ~QKABase();
};

class YXKERNEL_EXPORT QKAPoint
{
public:
    QKAPoint() = default;
    QKAPoint(double ax, double ay, double az)
        : x(ax)
        , y(ay)
        , z(az)
    {
    }
    virtual ~QKAPoint();

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class YXKERNEL_EXPORT QKAInfoPoint
{
public:
    virtual ~QKAInfoPoint();

    QKAPoint point;
    double first = 0.0;
    double second = 0.0;
};

class YXKERNEL_EXPORT QKASegment
{
public:
    virtual ~QKASegment();

    QKAPoint start;
    QKAPoint end;
};

class YXKERNEL_EXPORT QKAContour
{
public:
    virtual ~QKAContour();

    QKASegment segment;
};
