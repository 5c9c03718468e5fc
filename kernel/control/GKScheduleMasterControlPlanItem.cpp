#include "kernel/control/GKScheduleMasterControlPlanItem.h"

#include <QTime>

namespace {
// Above this a zone is no schedule row the editor can show.
constexpr unsigned int maximumZone = 2000;
} // namespace

GKScheduleMasterControlPlanItem::GKScheduleMasterControlPlanItem()
    : from(0)
    , controlPlan(nullptr)
    , zone(1)
{
}

unsigned int GKScheduleMasterControlPlanItem::getDuration() const
{
    return unsigned(duration.toSeconds());
}

void GKScheduleMasterControlPlanItem::setDuration(unsigned int seconds)
{
    duration = GKTimeDuration().addSecs(qint64(seconds));
}

void GKScheduleMasterControlPlanItem::setZone(unsigned int value)
{
    if (value <= maximumZone)
        zone = value;
}

QString GKScheduleMasterControlPlanItem::fromString() const
{
    return QTime(0, 0).addSecs(int(from % 86400)).toString(QStringLiteral("hh:mm:ss"));
}

bool GKScheduleMasterControlPlanItem::operator==(const GKScheduleMasterControlPlanItem& other) const
{
    return controlPlan == other.controlPlan && from == other.from && duration == other.duration;
}
