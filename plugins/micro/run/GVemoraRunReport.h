#pragma once
// What a batch run tells the system log, so that a run without a window (a script's) shows what it
// did: its start, each tenth of its simulated period, and its end with the vehicles that entered,
// left and are still inside, the simulated and the wall time.

#include "plugins/micro/vemoramicro_export.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QString>

class GKReplication;

class VEMORAMICRO_EXPORT GVemoraRunReport
{
    Q_DECLARE_TR_FUNCTIONS(GVemoraRunReport)
public:
    /// Vehicles of all types, from the kernel's counters.
    struct Counts
    {
        int entered = 0;
        int left = 0;
        int inside = 0;
    };

    /// The line that ends a completed run: %1 the replication, %2 vehicles entered, %3 left,
    /// %4 inside, %5 the simulated time (hh:mm:ss), %6 the wall time in seconds.
    static QString endText();
    /// Matches any end line of a completed run, as logged or as the log window shows it.
    static QRegularExpression endLinePattern();

    /// The wall clock starts here: the run's preparation counts.
    GVemoraRunReport() { wall.start(); }

    /// Logs the start of the run of the replication over the period from `from` to `to` (seconds
    /// since midnight) after a warm-up of the given seconds.
    void start(const GKReplication* replication, double from, double to, double warmUp);
    /// After each step, with the simulated time reached (seconds since midnight): notes the kernel's
    /// counters and logs each tenth of the period reached, once. A cancelled run's kernel has
    /// dropped its counters: the last ones noted stay.
    void stepTaken(double now);
    /// Logs the end: completed, or cancelled at the last time reached.
    void end(bool cancelled);
    /// Logs that the replication's run could not start (its reasons are in the project's log).
    static void notStarted(const GKReplication* replication);

private:
    QString replicationLink;
    double from = 0.0;
    double to = 0.0;
    double reached = 0.0;
    int tenths = 0;
    Counts last;
    QElapsedTimer wall;
};
