#pragma once
// What the time-series classes need of the plotting library across its versions: the charts were laid out
// for the older interface, and this header alone maps it onto the one installed.

#include <qwt_plot_curve.h>

/// Curve styles as the time-series classes number them: -1 lines (the default), 0 none, 1 lines, 2 sticks
/// (scattergrams), 3 steps, 4 dots.
inline QwtPlotCurve::CurveStyle GKCurveStyle(int style)
{
    switch (style) {
    case 0:
        return QwtPlotCurve::NoCurve;
    case 2:
        return QwtPlotCurve::Sticks;
    case 3:
        return QwtPlotCurve::Steps;
    case 4:
        return QwtPlotCurve::Dots;
    default:
        return QwtPlotCurve::Lines;
    }
}

#include <qwt_picker_machine.h>

/// The older interface's point type of the plot coordinates.
typedef QPointF QwtDoublePoint;

/// The older interface chose a picker's selection by flags; any flags here mean a single click point.
inline QwtPickerMachine* GKPickerMachine(int selectionFlags)
{
    return selectionFlags ? new QwtPickerClickPointMachine() : nullptr;
}
