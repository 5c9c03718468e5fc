// Every name of the random unit from seed 1, against a direct 64-bit oracle of the generator.
#include "simlibs/dynassign/DTARandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

// The generator without the 16-bit split: z * 630360016 mod (2^31 - 1) in 64 bits.
std::int64_t nextState(std::int64_t z)
{
    return z * 630360016LL % 2147483647LL;
}

double uniformOf(std::int64_t z)
{
    return static_cast<double>(((z >> 7) | 1) + 1) / 16777216.0;
}

const double maxDouble = std::numeric_limits<double>::max();

} // namespace

TEST(DTARandomTest, EveryNameFromSeedOne)
{
    const std::int64_t s1 = nextState(1);
    const std::int64_t s2 = nextState(s1);
    ASSERT_EQ(s1, 630360016);
    const double u1 = uniformOf(s1);
    const double u2 = uniformOf(s2);
    ASSERT_DOUBLE_EQ(u1, 0.2935342788696289);
    ASSERT_DOUBLE_EQ(u2, 0.7213258743286133);
    const double gauss = std::sqrt(-2 * std::log(u1)) * std::cos(6.283 * u2);

    struct Case
    {
        std::string name;
        std::function<double(int*)> draw;
        double expected;
        std::int64_t seedAfter;
    };
    const Case cases[] = {
        { "randomUniform", [](int* s) { return randomUniform(s); }, u1, s1 },
        { "uniformRandom", [](int* s) { return uniformRandom(s); }, u1, s1 },
        { "DrawUniform", [](int* s) { return DrawUniform(s); }, u1, s1 },
        { "randomExponential", [](int* s) { return randomExponential(s, 2); }, -std::log(u1) / 2, s1 },
        { "randomExponential rate 0", [](int* s) { return randomExponential(s, 0); }, maxDouble, s1 },
        { "DrawExponential", [](int* s) { return DrawExponential(s, 0.5); }, -std::log(u1) / 0.5, s1 },
        { "randomUniformRange", [](int* s) { return randomUniformRange(s, 10, 20); }, 10 + u1 * 10, s1 },
        { "DrawUniformBetween", [](int* s) { return DrawUniformBetween(s, -1, 1); }, -1 + u1 * 2, s1 },
        { "randomPickIndex", [](int* s) { return randomPickIndex(s, 4); }, 1, s1 },
        { "randomTruncatedNormal", [](int* s) { return randomTruncatedNormal(s, 5, 1); }, 5 + gauss, s2 },
        { "DrawTruncatedNormal", [](int* s) { return DrawTruncatedNormal(s, 5, 1); }, 5 + gauss, s2 },
        { "randomTruncatedNormal deviation 0", [](int* s) { return randomTruncatedNormal(s, 5, 0); }, 5, 1 },
        { "randomBoundedNormal", [](int* s) { return randomBoundedNormal(s, 5, 1, 4.5, 6); }, 5 + gauss, s2 },
        { "DrawBoundedNormal", [](int* s) { return DrawBoundedNormal(s, 5, 1, 4.5, 6); }, 5 + gauss, s2 },
        { "randomBoundedNormal deviation 0", [](int* s) { return randomBoundedNormal(s, 5, 0, 1, 2); }, 5,
            1 },
        { "randomBoundedNormal low = high", [](int* s) { return randomBoundedNormal(s, 5, 1, 3, 3); }, 3, 1 },
        { "randomThresholdCount", [](int*) { return randomThresholdCount(0.3, 4, 0.5); }, 4, 1 },
        { "randomThresholdCount below", [](int*) { return randomThresholdCount(0.6, 4, 0.5); }, 0, 1 },
        { "randomThresholdCount n 0", [](int*) { return randomThresholdCount(0.1, 0, 0.5); }, 0, 1 },
        { "DrawHeadway exponential", [](int* s) { return DrawHeadway(0, 10, 2, s); }, -std::log(u1) * 10,
            s1 },
        { "DrawHeadway uniform", [](int* s) { return DrawHeadway(1, 10, 1, s); }, 10 + 10 * (u1 - 0.5), s1 },
        { "DrawHeadway uniform first", [](int* s) { return DrawHeadway(1, 10, 2, s); }, 5 + 10 * (u1 - 0.5),
            s1 },
        { "DrawHeadway normal", [](int* s) { return DrawHeadway(2, 10, 1, s); }, 10 * (1 + 0.1 * gauss), s2 },
        { "DrawHeadway constant", [](int* s) { return DrawHeadway(3, 10, 2, s); }, 5, 1 },
        { "DrawHeadway constant floor", [](int* s) { return DrawHeadway(3, 0.01, 1, s); }, 0.01, 1 },
        { "DrawHeadway kind 4", [](int* s) { return DrawHeadway(4, 10, 1, s); }, maxDouble, 1 },
        { "DrawHeadway kind 5", [](int* s) { return DrawHeadway(5, 10, 1, s); }, maxDouble, 1 },
    };
    for (const Case& test : cases) {
        int seed = 1;
        EXPECT_DOUBLE_EQ(test.draw(&seed), test.expected) << test.name;
        EXPECT_EQ(seed, test.seedAfter) << test.name;
    }

    // The same stream through a stream object.
    RandomStream stream;
    EXPECT_EQ(stream.seed, 69069);
    stream.seed = 1;
    EXPECT_DOUBLE_EQ(stream.next(), u1);
    stream.seed = 1;
    EXPECT_DOUBLE_EQ(randomHeadway(3, 10, 2, &stream), 5);
    EXPECT_DOUBLE_EQ(randomHeadway(0, 10, 1, &stream), -std::log(u1) * 10);
    EXPECT_EQ(stream.seed, s1);
}

TEST(DTARandomTest, PickIntervalsAndExtremeUniforms)
{
    // The seed whose next state is z: z times the inverse of the multiplier, a^(m - 2) mod m.
    auto seedBefore = [](std::int64_t z) {
        std::int64_t inverse = 1, base = 630360016, exponent = 2147483647 - 2;
        for (; exponent > 0; exponent >>= 1, base = base * base % 2147483647)
            if (exponent & 1)
                inverse = inverse * base % 2147483647;
        return static_cast<int>(z * inverse % 2147483647);
    };
    struct Case
    {
        std::int64_t state; // gives u = (((state >> 7) | 1) + 1) / 2^24
        double u;
        int pick;
    };
    const Case cases[] = { { 8388607LL * 128, 0.5, 1 }, { 12582911LL * 128, 0.75, 2 },
        { 2147483646LL, uniformOf(2147483646), 3 } };
    for (const Case& test : cases) {
        ASSERT_DOUBLE_EQ(uniformOf(test.state), test.u);
        int seed = seedBefore(test.state);
        EXPECT_EQ(randomPickIndex(&seed, 4), test.pick) << test.u;
        EXPECT_EQ(seed, test.state);
    }
    // The largest valid state draws like any other.
    int seed = 2147483646;
    EXPECT_DOUBLE_EQ(randomUniform(&seed), uniformOf(nextState(2147483646)));
}

TEST(DTARandomTest, UnusableSeedsAreMappedSoEveryStreamDraws)
{
    struct Case
    {
        int seed;
        int used;
    };
    const Case cases[] = {
        { 0, 2147483646 },
        { 2147483647, 2147483646 },
        { -1, 1 }, // 4,294,967,295 mod (2^31 - 1)
        { -2147483647 - 1, 1 }, // 2^31 mod (2^31 - 1)
        { 12345, 12345 },
    };
    for (const Case& test : cases) {
        EXPECT_EQ(randomValidSeed(test.seed), test.used) << test.seed;
        int seed = test.seed;
        const double u = randomUniform(&seed);
        EXPECT_NE(seed, 0) << test.seed;
        EXPECT_EQ(seed, nextState(test.used)) << test.seed;
        EXPECT_DOUBLE_EQ(u, uniformOf(seed)) << test.seed;
        // The stream goes on drawing.
        const int before = seed;
        randomUniform(&seed);
        EXPECT_NE(seed, before) << test.seed;
    }
}

TEST(DTARandomTest, ImpossibleNormalsEndWithoutEndlessDraws)
{
    int seed = 1;
    // A negative deviation has an empty band: the mean, no draw.
    EXPECT_DOUBLE_EQ(randomTruncatedNormal(&seed, 7, -1), 7);
    EXPECT_EQ(seed, 1);
    // Bounds the wrong way round: the mean clamped to the band, no draw.
    EXPECT_DOUBLE_EQ(randomBoundedNormal(&seed, 7, 1, 3, 1), 3);
    EXPECT_DOUBLE_EQ(randomBoundedNormal(&seed, 2, 1, 3, 1), 2);
    EXPECT_EQ(seed, 1);
    // A band the draws never reach: the draws give up and the mean is clamped to the band.
    EXPECT_DOUBLE_EQ(randomBoundedNormal(&seed, 0, 0.001, 10, 11), 10);
    EXPECT_NE(seed, 1);
}
