#pragma once
// A named list of colour stops; the installation's ramps are kept in a process-wide registry.

#include "kernel/vrxkernel_export.h"

#include <QColor>
#include <QString>
#include <QVector>

class VRXKERNEL_EXPORT GKColorRamp
{
public:
    enum ColorType { eRGB = 0, eHSV = 1 };

    GKColorRamp();
    GKColorRamp(const GKColorRamp& other) = default;
    GKColorRamp& operator=(const GKColorRamp& other) = default;
    ~GKColorRamp();

    const QString& getName() const { return name; }
    void setName(const QString& value) { name = value; }
    ColorType getType() const { return type; }
    void setType(ColorType value) { type = value; }
    void addColor(const QColor& color) { colors.append(color); }
    int size() const { return colors.size(); }
    /// The colour of step i of n equal steps from the first stop to the last; n = 0 counts as the
    /// number of stops.
    QColor getColor(int i, int n) const;

    /// The first ramp of the registry with exactly that name; null when none.
    static GKColorRamp* getRamp(const QString& name);
    static QVector<GKColorRamp*> getRamps();

    /// The registry; its ramps live until the process ends.
    static QVector<GKColorRamp*> ramps;

private:
    QString name;
    QVector<QColor> colors;
    ColorType type;
};
