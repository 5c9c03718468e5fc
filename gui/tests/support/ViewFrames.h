#pragma once
// Waits for a view's next frame, so a screen grab shows what the view drew.

#include "gui/views/GView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

/// Asks the view for a new frame and waits (at most 20 s) until it is drawn and has reached the
/// screen. Answers whether a frame was drawn.
inline bool waitForNextFrame(GView* view)
{
    QSignalSpy frames(view, &GView::frameDrawn);
    view->invalidate();
    QElapsedTimer waited;
    waited.start();
    while (frames.isEmpty() && waited.elapsed() < 20000)
        QTest::qWait(50);
    // The swap reaches the screen a little after the frame is reported.
    QTest::qWait(200);
    QApplication::processEvents();
    return !frames.isEmpty();
}
