#include "plugins/micro/run/GVemoraRunReport.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKSystem.h"
#include "kernel/scenario/GKReplication.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "plugins/micro/connection/GVemoraConnectionSupport.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

/// Seconds as hh:mm:ss; a clock time past midnight keeps counting hours.
QString clockText(double seconds)
{
    const long long whole = std::llround(std::max(0.0, seconds));
    return QString::asprintf("%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
}

QString link(const GKReplication* replication)
{
    return replication ? GVemoraConnectionSupport::objectLink(replication->getId(), replication->getName())
                       : QString();
}

GKLog& systemLog()
{
    return GKSystem::getSystem().getLog();
}

} // namespace

QString GVemoraRunReport::endText()
{
    return tr("Batch simulation of replication %1 ended: vehicles entered %2, left %3, inside %4; %5 "
              "simulated in %6 s wall time");
}

QRegularExpression GVemoraRunReport::endLinePattern()
{
    const QStringList pieces = endText().split(QRegularExpression(QStringLiteral("%\\d")));
    QStringList escaped;
    for (const QString& piece : pieces)
        escaped.append(QRegularExpression::escape(piece));
    return QRegularExpression(escaped.join(QStringLiteral(".*")));
}

void GVemoraRunReport::start(
    const GKReplication* replication, double periodFrom, double periodTo, double warmUp)
{
    replicationLink = link(replication);
    from = periodFrom;
    to = periodTo;
    reached = periodFrom;
    tenths = 0;
    last = Counts();
    systemLog().addInfo(tr("Batch simulation of replication %1 started: %2 to %3, warm-up %4")
                            .arg(replicationLink, clockText(from), clockText(to), clockText(warmUp)));
}

void GVemoraRunReport::stepTaken(double now)
{
    reached = now;
    const YXKModel* kernel = YXKModel::getModel();
    if (const SimulationState* state = kernel ? kernel->getSimulationState() : nullptr) {
        last.inside = state->GetVehIn(0);
        last.left = state->GetVehOut(0);
        last.entered = last.inside + last.left;
    }
    if (to <= from)
        return;
    // A small margin keeps a step that ends exactly on a tenth from being rounded below it.
    const int done = int(std::floor((now - from) / (to - from) * 10.0 + 1e-9));
    if (done <= tenths || done >= 10)
        return;
    tenths = done;
    systemLog().addInfo(
        tr("Batch simulation of replication %1: %2 % simulated (%3), vehicles entered %4, left %5, inside %6")
            .arg(replicationLink, QString::number(done * 10), clockText(now), QString::number(last.entered),
                QString::number(last.left), QString::number(last.inside)));
}

void GVemoraRunReport::end(bool cancelled)
{
    const QString simulated = clockText(reached - from);
    const QString seconds = QString::number(wall.nsecsElapsed() / 1e9, 'f', 1);
    if (cancelled) {
        systemLog().addWarning(
            tr("Batch simulation of replication %1 cancelled at %2: vehicles entered %3, "
               "left %4, inside %5; %6 simulated in %7 s wall time")
                .arg(replicationLink, clockText(reached), QString::number(last.entered),
                    QString::number(last.left), QString::number(last.inside), simulated, seconds));
        return;
    }
    systemLog().addInfo(endText().arg(replicationLink, QString::number(last.entered),
        QString::number(last.left), QString::number(last.inside), simulated, seconds));
}

void GVemoraRunReport::notStarted(const GKReplication* replication)
{
    systemLog().addError(tr("Batch simulation of replication %1 did not start; the project's log says why")
                             .arg(link(replication)));
}
