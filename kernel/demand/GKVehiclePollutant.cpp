#include "kernel/demand/GKVehiclePollutant.h"

#include "kernel/storage/GKDataStream.h"

#include <QSet>

#include <algorithm>
#include <cmath>

void GKVehiclePollutantRate::store(GKDataStream& stream) const
{
    stream << speed << rate;
}

void GKVehiclePollutantRate::restore(GKDataStream& stream)
{
    stream >> speed >> rate;
}

void GKVehiclePollutantSlopeEffect::store(GKDataStream& stream) const
{
    stream << speed << slope << factor;
}

void GKVehiclePollutantSlopeEffect::restore(GKDataStream& stream)
{
    stream >> speed >> slope >> factor;
}

namespace {
// The distinct values of one field of the grid, ascending.
template <typename Get>
QVector<float> distinctValues(const QVector<GKVehiclePollutantSlopeEffect>& grid, Get get)
{
    QVector<float> values;
    for (const GKVehiclePollutantSlopeEffect& effect : grid) {
        if (!values.contains(get(effect)))
            values.append(get(effect));
    }
    std::sort(values.begin(), values.end());
    return values;
}

template <typename Get> bool gridHas(const QVector<GKVehiclePollutantSlopeEffect>& grid, float value, Get get)
{
    return std::any_of(grid.begin(), grid.end(),
        [&](const GKVehiclePollutantSlopeEffect& effect) { return get(effect) == value; });
}

template <typename Get> void removeCells(QVector<GKVehiclePollutantSlopeEffect>& grid, float value, Get get)
{
    grid.erase(std::remove_if(grid.begin(), grid.end(),
                   [&](const GKVehiclePollutantSlopeEffect& effect) { return get(effect) == value; }),
        grid.end());
}

float speedOf(const GKVehiclePollutantSlopeEffect& effect)
{
    return effect.getSpeed();
}

float slopeOf(const GKVehiclePollutantSlopeEffect& effect)
{
    return effect.getSlope();
}

// Reads count records of at least itemBytes each into the vector; false on damaged data.
template <typename Record>
bool restoreRecords(GKDataStream& stream, QVector<Record>& records, qint64 itemBytes)
{
    records.clear();
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, itemBytes))
        return false;
    records.resize(count);
    for (Record& record : records)
        record.restore(stream);
    return stream.status() == QDataStream::Ok;
}

template <typename Record> void storeRecords(GKDataStream& stream, const QVector<Record>& records)
{
    stream << qint32(records.size());
    for (const Record& record : records)
        record.store(stream);
}
} // namespace

GKVehiclePollutant::GKVehiclePollutant()
    : ier(0.0f)
    , aer(0.0f)
    , der(0.0f)
{
}

GKVehiclePollutantRate GKVehiclePollutant::getRate(unsigned int index) const
{
    return index < unsigned(rates.size()) ? rates.at(int(index)) : GKVehiclePollutantRate();
}

void GKVehiclePollutant::setRate(unsigned int index, const GKVehiclePollutantRate& rate)
{
    if (index < unsigned(rates.size()))
        rates[int(index)] = rate;
}

void GKVehiclePollutant::addRate(const GKVehiclePollutantRate& rate)
{
    rates.removeAll(rate);
    rates.append(rate);
}

void GKVehiclePollutant::removeRate(unsigned int index)
{
    if (index < unsigned(rates.size()))
        rates.remove(int(index));
}

void GKVehiclePollutant::removeRate(const GKVehiclePollutantRate& rate)
{
    rates.removeAll(rate);
}

QVector<GKVehiclePollutantSlopeEffect> GKVehiclePollutant::getSlopeEffects() const
{
    QVector<GKVehiclePollutantSlopeEffect> sorted = slopeEffects;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const GKVehiclePollutantSlopeEffect& a, const GKVehiclePollutantSlopeEffect& b) {
            if (a.getSpeed() != b.getSpeed())
                return a.getSpeed() < b.getSpeed();
            return a.getSlope() < b.getSlope();
        });
    return sorted;
}

void GKVehiclePollutant::setSlopeEffect(float speed, float slope, float factor)
{
    for (GKVehiclePollutantSlopeEffect& effect : slopeEffects) {
        if (effect.getSpeed() == speed && effect.getSlope() == slope)
            effect.setFactor(factor);
    }
}

void GKVehiclePollutant::addSlopeEffectSpeed(float speed)
{
    if (gridHas(slopeEffects, speed, speedOf))
        return;
    QVector<float> slopes = distinctValues(slopeEffects, slopeOf);
    if (slopes.isEmpty())
        slopes.append(0.0f);
    for (float slope : slopes)
        slopeEffects.append(GKVehiclePollutantSlopeEffect(speed, slope, 0.0f));
}

void GKVehiclePollutant::addSlopeEffectSlope(float slope)
{
    if (gridHas(slopeEffects, slope, slopeOf))
        return;
    QVector<float> speeds = distinctValues(slopeEffects, speedOf);
    if (speeds.isEmpty())
        speeds.append(60.0f);
    for (float speed : speeds)
        slopeEffects.append(GKVehiclePollutantSlopeEffect(speed, slope, 0.0f));
}

void GKVehiclePollutant::removeSlopeEffectSpeed(float speed)
{
    removeCells(slopeEffects, speed, speedOf);
}

void GKVehiclePollutant::removeSlopeEffectSlope(float slope)
{
    removeCells(slopeEffects, slope, slopeOf);
}

void GKVehiclePollutant::changeSlopeEffectSpeed(float oldSpeed, float newSpeed)
{
    // The negated test also refuses a speed that is not a number.
    if (!(newSpeed >= 0.0f) || gridHas(slopeEffects, newSpeed, speedOf))
        return;
    for (GKVehiclePollutantSlopeEffect& effect : slopeEffects) {
        if (effect.getSpeed() == oldSpeed)
            effect.setSpeed(newSpeed);
    }
}

void GKVehiclePollutant::changeSlopeEffectSlope(float oldSlope, float newSlope)
{
    if (!(newSlope >= -100.0f && newSlope <= 100.0f) || gridHas(slopeEffects, newSlope, slopeOf))
        return;
    for (GKVehiclePollutantSlopeEffect& effect : slopeEffects) {
        if (effect.getSlope() == oldSlope)
            effect.setSlope(newSlope);
    }
}

void GKVehiclePollutant::store(GKDataStream& stream) const
{
    stream << name << ier << aer << der;
    storeRecords(stream, rates);
    storeRecords(stream, slopeEffects);
}

bool GKVehiclePollutant::restore(GKDataStream& stream)
{
    stream >> name >> ier >> aer >> der;
    if (stream.status() != QDataStream::Ok || !restoreRecords(stream, rates, 8))
        return false;
    slopeEffects.clear();
    if (stream.getTypeVersion(QStringLiteral("GKVehicle")) < 1009)
        return true;
    return restoreRecords(stream, slopeEffects, 12);
}
