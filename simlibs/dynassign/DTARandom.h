#pragma once
// The random numbers of every simulation library: a prime-modulus multiplicative generator
// (modulus 2^31 - 1, multiplier 24112 x 26143) on a caller-held int seed, and the draws built on
// it. Each stream is the caller's own seed; the order of the draws is part of the behaviour.
// The other libraries' names for the same functions are given at the end.

#include <cmath>
#include <cstdint>
#include <limits>

namespace dtarandom_detail {

constexpr std::int32_t modulus = 2147483647;
// Normal draws that cannot reach their band give up after this many tries.
constexpr int maxNormalAttempts = 1000;

// z * multiplier mod (2^31 - 1) without overflow, by 16-bit halves.
inline std::int32_t step(std::int32_t z, std::int32_t multiplier)
{
    const std::int32_t lowprd = (z & 65535) * multiplier;
    const std::int32_t hi31 = (z >> 16) * multiplier + (lowprd >> 16);
    z = ((lowprd & 65535) - modulus) + ((hi31 & 32767) << 16) + (hi31 >> 15);
    if (z < 0)
        z += modulus;
    return z;
}

inline double clampToBand(double value, double low, double high)
{
    if (low > high) {
        const double swap = low;
        low = high;
        high = swap;
    }
    return value < low ? low : (value > high ? high : value);
}

inline double boxMuller(int* seed, double mean, double deviation);

} // namespace dtarandom_detail

/// The seed the generator uses for a given one: seeds in 1 … 2^31 − 2 stay; 0 (which would stick)
/// and values outside the range (negative ints carry replication seeds above 2^31 − 1) are mapped
/// into it, so every stream draws.
inline int randomValidSeed(int seed)
{
    if (seed >= 1 && seed <= dtarandom_detail::modulus - 1)
        return seed;
    const std::uint32_t wide = static_cast<std::uint32_t>(seed);
    const auto reduced
        = static_cast<std::int32_t>(wide % static_cast<std::uint32_t>(dtarandom_detail::modulus));
    return reduced == 0 ? dtarandom_detail::modulus - 1 : reduced;
}

/// A uniform number in (0, 1]: it can be exactly 1, never 0. Advances the seed.
inline double randomUniform(int* seed)
{
    std::int32_t z = randomValidSeed(*seed);
    z = dtarandom_detail::step(z, 24112);
    z = dtarandom_detail::step(z, 26143);
    *seed = z;
    return static_cast<double>(((z >> 7) | 1) + 1) / 16777216.0;
}

/// −ln(u) / rate; the largest finite double when rate ≤ 0 (u is drawn in both cases).
inline double randomExponential(int* seed, double rate)
{
    const double u = randomUniform(seed);
    return rate > 0 ? -std::log(u) / rate : std::numeric_limits<double>::max();
}

/// A normal draw kept within mean ± 2 deviations. Deviation 0 gives the mean without drawing, and
/// so does a negative deviation (its band is empty).
inline double randomTruncatedNormal(int* seed, double mean, double deviation)
{
    const double low = mean - 2 * deviation;
    const double high = mean + 2 * deviation;
    if (low == high)
        return low;
    if (!(deviation > 0))
        return mean;
    for (int attempt = 0; attempt < dtarandom_detail::maxNormalAttempts; ++attempt) {
        const double x = dtarandom_detail::boxMuller(seed, mean, deviation);
        if (low <= x && x <= high)
            return x;
    }
    return mean;
}

/// A normal draw kept within [low, high]: the mean when the deviation is 0, low when low = high.
/// Bounds given the wrong way round, or a band the draws do not reach, give the mean clamped to
/// the band.
inline double randomBoundedNormal(int* seed, double mean, double deviation, double low, double high)
{
    if (deviation == 0)
        return mean;
    if (low == high)
        return low;
    if (low > high)
        return dtarandom_detail::clampToBand(mean, low, high);
    for (int attempt = 0; attempt < dtarandom_detail::maxNormalAttempts; ++attempt) {
        const double x = dtarandom_detail::boxMuller(seed, mean, deviation);
        if (low <= x && x <= high)
            return x;
    }
    return dtarandom_detail::clampToBand(mean, low, high);
}

/// a + u × (b − a).
inline double randomUniformRange(int* seed, double a, double b)
{
    return a + randomUniform(seed) * (b - a);
}

/// A uniform pick among count: the first i whose interval (i/count, (i+1)/count] holds u, the
/// bounds accumulated step by step; 0 when none does.
inline int randomPickIndex(int* seed, int count)
{
    const double u = randomUniform(seed);
    const double width = 1.0 / count;
    double lower = 0;
    double upper = width;
    for (int i = 0; i < count; ++i) {
        if (lower < u && u <= upper)
            return i;
        lower += width;
        upper += width;
    }
    return 0;
}

/// n when b ≥ a, else 0; 0 when n < 1. Draws nothing.
inline int randomThresholdCount(double a, int n, double b)
{
    if (n < 1)
        return 0;
    return b >= a ? n : 0;
}

/// One stream for callers that keep a stream object; a new stream starts at 69069.
class RandomStream
{
public:
    RandomStream() = default;
    double next() { return randomUniform(&seed); }
    int seed = 69069;
};

namespace dtarandom_detail {

inline double boxMuller(int* seed, double mean, double deviation)
{
    const double u1 = randomUniform(seed);
    const double u2 = randomUniform(seed);
    return mean + deviation * std::sqrt(-2 * std::log(u1)) * std::cos(6.283 * u2);
}

inline double headway(int kind, double meanHeadway, double divisor, int* seed)
{
    double value = 0;
    switch (kind) {
    case 0:
        return randomExponential(seed, 1 / meanHeadway);
    case 1:
        value = meanHeadway / divisor + meanHeadway * (randomUniform(seed) - 0.5);
        break;
    case 2:
        value = meanHeadway / divisor * randomTruncatedNormal(seed, 1, 0.1);
        break;
    case 3:
        value = meanHeadway / divisor;
        break;
    default:
        return std::numeric_limits<double>::max();
    }
    return value > 0.01 ? value : 0.01;
}

} // namespace dtarandom_detail

/// Seconds to the next generated vehicle for a mean headway h; the divisor is 2 for the first
/// vehicle of an interval and 1 afterwards. Kinds: 0 exponential, 1 uniform, 2 normal, 3 constant;
/// any other kind generates nothing (the largest finite double).
inline double randomHeadway(int kind, double meanHeadway, double divisor, RandomStream* stream)
{
    return dtarandom_detail::headway(kind, meanHeadway, divisor, &stream->seed);
}

// The same functions under the names the other libraries use.
inline double uniformRandom(int* seed)
{
    return randomUniform(seed);
}
inline double DrawUniform(int* seed)
{
    return randomUniform(seed);
}
inline double DrawUniformBetween(int* seed, double a, double b)
{
    return randomUniformRange(seed, a, b);
}
inline double DrawExponential(int* seed, double rate)
{
    return randomExponential(seed, rate);
}
inline double DrawTruncatedNormal(int* seed, double mean, double deviation)
{
    return randomTruncatedNormal(seed, mean, deviation);
}
inline double DrawBoundedNormal(int* seed, double mean, double deviation, double low, double high)
{
    return randomBoundedNormal(seed, mean, deviation, low, high);
}
inline double DrawHeadway(int kind, double meanHeadway, double divisor, int* seed)
{
    return dtarandom_detail::headway(kind, meanHeadway, divisor, seed);
}
