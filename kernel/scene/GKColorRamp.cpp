#include "kernel/scene/GKColorRamp.h"

QVector<GKColorRamp*> GKColorRamp::ramps;

GKColorRamp::GKColorRamp() : type(eRGB) {}

GKColorRamp::~GKColorRamp() = default;

namespace {
int channel(int a, int b, double t)
{
    return qRound(a + (b - a) * t);
}

QColor blend(const QColor& a, const QColor& b, double t, GKColorRamp::ColorType type)
{
    if (type == GKColorRamp::eRGB) {
        return QColor(channel(a.red(), b.red(), t), channel(a.green(), b.green(), t),
                      channel(a.blue(), b.blue(), t), channel(a.alpha(), b.alpha(), t));
    }
    const QColor ha = a.toHsv();
    const QColor hb = b.toHsv();
    return QColor::fromHsv(channel(qMax(ha.hue(), 0), qMax(hb.hue(), 0), t), channel(ha.saturation(), hb.saturation(), t),
                           channel(ha.value(), hb.value(), t), channel(ha.alpha(), hb.alpha(), t));
}
} // namespace

QColor GKColorRamp::getColor(int i, int n) const
{
    if (colors.isEmpty())
        return QColor();
    if (colors.size() == 1)
        return colors.first();
    if (n <= 0)
        n = colors.size();
    if (n == 1)
        return colors.first();
    i = qBound(0, i, n - 1);
    const double position = double(i) / double(n - 1) * double(colors.size() - 1);
    const int stop = qMin(int(position), colors.size() - 2);
    return blend(colors[stop], colors[stop + 1], position - stop, type);
}

namespace {
// The ramps made in code, added once per process before any other.
void addBuiltInRamps()
{
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    const struct
    {
        const char* name;
        QRgb stops[3];
    } builtIn[] = {
        { "HSV_RED_YELLOW_GREEN", { qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0) } },
        { "HSV_GREEN_YELLOW_RED", { qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(255, 0, 0) } },
        { "HSV_RED_GREEN_RED", { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 0, 0) } },
    };
    int at = 0;
    for (const auto& entry : builtIn) {
        auto ramp = new GKColorRamp();
        ramp->setName(QString::fromLatin1(entry.name));
        ramp->setType(GKColorRamp::eHSV);
        for (QRgb stop : entry.stops)
            ramp->addColor(QColor(stop));
        GKColorRamp::ramps.insert(at++, ramp);
    }
}
} // namespace

GKColorRamp* GKColorRamp::getRamp(const QString& name)
{
    addBuiltInRamps();
    for (GKColorRamp* ramp : ramps) {
        if (ramp && ramp->getName() == name)
            return ramp;
    }
    return nullptr;
}

QVector<GKColorRamp*> GKColorRamp::getRamps()
{
    addBuiltInRamps();
    return ramps;
}
