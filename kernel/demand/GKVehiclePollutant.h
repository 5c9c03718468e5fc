#pragma once
// Emission data of one pollutant of a vehicle type: rates by driving state, cruising rates by speed and a
// grid of slope factors by speed and slope.

#include "kernel/vrxkernel_export.h"

#include <QString>
#include <QVector>

class GKDataStream;

/// One entry of the cruising table: the emission rate at a speed.
class VRXKERNEL_EXPORT GKVehiclePollutantRate
{
public:
    GKVehiclePollutantRate()
        : speed(0.0f)
        , rate(0.0f)
    {
    }
    GKVehiclePollutantRate(float speedValue, float rateValue)
        : speed(speedValue)
        , rate(rateValue)
    {
    }

    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    float getRate() const { return rate; }
    void setRate(float value) { rate = value; }
    bool operator==(const GKVehiclePollutantRate& other) const
    {
        return speed == other.speed && rate == other.rate;
    }

    void store(GKDataStream& stream) const;
    void restore(GKDataStream& stream);

private:
    float speed;
    float rate;
};

/// One cell of the slope grid: the factor at a speed and a road slope.
class VRXKERNEL_EXPORT GKVehiclePollutantSlopeEffect
{
public:
    GKVehiclePollutantSlopeEffect()
        : speed(0.0f)
        , slope(0.0f)
        , factor(0.0f)
    {
    }
    GKVehiclePollutantSlopeEffect(float speedValue, float slopeValue, float factorValue)
        : speed(speedValue)
        , slope(slopeValue)
        , factor(factorValue)
    {
    }

    void setValues(float speedValue, float slopeValue, float factorValue)
    {
        speed = speedValue;
        slope = slopeValue;
        factor = factorValue;
    }
    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    float getSlope() const { return slope; }
    void setSlope(float value) { slope = value; }
    float getFactor() const { return factor; }
    void setFactor(float value) { factor = value; }

    void store(GKDataStream& stream) const;
    void restore(GKDataStream& stream);

private:
    float speed;
    float slope;
    float factor;
};

class VRXKERNEL_EXPORT GKVehiclePollutant
{
public:
    GKVehiclePollutant();

    const QString& getName() const { return name; }
    void setName(const QString& value) { name = value; }
    /// Idling, accelerating and decelerating emission rates.
    float getIER() const { return ier; }
    void setIER(float value) { ier = value; }
    float getAER() const { return aer; }
    void setAER(float value) { aer = value; }
    float getDER() const { return der; }
    void setDER(float value) { der = value; }

    // Cruising rates, in insertion order.
    const QVector<GKVehiclePollutantRate>& getRates() const { return rates; }
    /// A zero rate past the end.
    GKVehiclePollutantRate getRate(unsigned int index) const;
    void setRate(unsigned int index, const GKVehiclePollutantRate& rate);
    /// Drops every equal rate, then appends.
    void addRate(const GKVehiclePollutantRate& rate);
    void removeRate(unsigned int index);
    void removeRate(const GKVehiclePollutantRate& rate);
    void clearRates() { rates.clear(); }

    // Slope grid: every speed occurs once with every slope.
    /// A copy sorted by speed, then slope.
    QVector<GKVehiclePollutantSlopeEffect> getSlopeEffects() const;
    /// Changes existing cells only.
    void setSlopeEffect(float speed, float slope, float factor);
    /// Adds a row of zero factors, one per slope of the grid (slope 0 on an empty grid).
    void addSlopeEffectSpeed(float speed);
    /// Adds a column of zero factors, one per speed of the grid (speed 60 on an empty grid).
    void addSlopeEffectSlope(float slope);
    void removeSlopeEffectSpeed(float speed);
    void removeSlopeEffectSlope(float slope);
    /// Refused for a negative speed or one already in the grid.
    void changeSlopeEffectSpeed(float oldSpeed, float newSpeed);
    /// Refused for a slope outside [-100, 100] or one already in the grid.
    void changeSlopeEffectSlope(float oldSlope, float newSlope);
    void clearSlopeEffects() { slopeEffects.clear(); }

    void store(GKDataStream& stream) const;
    /// The slope grid is read only from vehicle records of version 1009 on; false on damaged data.
    bool restore(GKDataStream& stream);

private:
    QString name;
    float ier;
    float aer;
    float der;
    QVector<GKVehiclePollutantRate> rates;
    QVector<GKVehiclePollutantSlopeEffect> slopeEffects;
};
