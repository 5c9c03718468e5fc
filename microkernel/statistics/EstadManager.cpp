#include "microkernel/statistics/EstadManager.h"

#include "microkernel/run/YXKTimeText.h"

void EstadManager::ResetOptions()
{
    *this = EstadManager();
}

void EstadManager::Init4Simul(double startTime, double /*endTime*/)
{
    endCurrentInterval = interval > 0.0 ? startTime + interval : 0.0;
    lastUpdate = startTime;
    intervalJustClosed = false;
    flushDeferred = false;
}

void EstadManager::SetcEstadTime(const QString& text)
{
    intervalText = text;
    int seconds = 0;
    interval = YXKTimeText::parse(text.toLatin1().constData(), 12, seconds) ? seconds : 0.0;
}
