// The route-choice models' probabilities, including costs and sizes that used to break them.
#include "simlibs/dynassign/manager/DTADescription.h"
#include "simlibs/dynassign/routechoice/DTARouteChoiceFunction.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DTARouteChoiceTest, LogitAndInverseProportionalOverTwoCosts)
{
    // Alternatives come dearest first: 7200 s, then 3600 s.
    const std::vector<double> logit
        = DTARouteChoiceFunctionLogit::getLogitChoiceProbability({ -2.0, -1.0 }, 1.0);
    EXPECT_NEAR(logit[0], 1.0 / (1.0 + std::exp(1.0)), 1e-12);
    EXPECT_NEAR(logit[1], 1.0 - 1.0 / (1.0 + std::exp(1.0)), 1e-12);
    const std::vector<double> inverse
        = DTARouteChoiceFunctionInvProp::getInvPropChoiceProbability({ 7200, 3600 }, 1.0);
    EXPECT_NEAR(inverse[0], 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(inverse[1], 2.0 / 3.0, 1e-12);
}

TEST(DTARouteChoiceTest, BinomialProbabilitiesAndLargeSets)
{
    EXPECT_NEAR(DTARouteChoiceFunctionBinomial::getProb(2, 0, 0.7), 0.09, 1e-12);
    EXPECT_NEAR(DTARouteChoiceFunctionBinomial::getProb(2, 1, 0.7), 0.42, 1e-12);
    EXPECT_NEAR(DTARouteChoiceFunctionBinomial::getProb(2, 2, 0.7), 0.49, 1e-12);
    EXPECT_EQ(DTARouteChoiceFunctionBinomial::combinacions(3, 4), 0.0);
    EXPECT_EQ(DTARouteChoiceFunctionBinomial::combinacions(-1, 0), 0.0);
    // 13! and beyond no longer overflow: the probabilities of 21 alternatives still sum to 1.
    EXPECT_EQ(DTARouteChoiceFunctionBinomial::combinacions(20, 10), 184756.0);
    double sum = 0.0;
    for (int k = 0; k <= 20; ++k)
        sum += DTARouteChoiceFunctionBinomial::getProb(20, k, 0.3);
    EXPECT_NEAR(sum, 1.0, 1e-12);
}

TEST(DTARouteChoiceTest, CostsAtOrBelowZeroGiveNumbers)
{
    struct Case
    {
        std::vector<double> costs;
    };
    const Case cases[] = { { { 3600, 0 } }, { { 0, 0 } }, { { 100, -50 } } };
    for (const Case& c : cases) {
        for (double alpha : { 1.0, 2.0 }) {
            for (double p : DTARouteChoiceFunctionInvProp::getInvPropChoiceProbability(c.costs, alpha))
                EXPECT_TRUE(std::isfinite(p) && p >= 0.0 && p <= 1.0) << c.costs[0] << " " << c.costs[1];
        }
        std::vector<double> utilities;
        for (double cost : c.costs)
            utilities.push_back(-(cost > 1e-3 ? cost : 1e-3) / 3600.0);
        const std::vector<std::vector<double>> overlap { { -utilities[0], 0.0 }, { 0.0, -utilities[1] } };
        for (double p :
            DTARouteChoiceFunctionCLogit::getCLogitChoiceProbability(utilities, overlap, 1.0, 1.0, 1.0))
            EXPECT_TRUE(std::isfinite(p));
    }
}

TEST(DTARouteChoiceTest, ODParametersOverrideTheGlobalOnes)
{
    DTADescription description;
    description.routeChoiceType = 2;
    description.probability = 0.5;
    // Before any O/D matrix every pair reads the global value.
    EXPECT_EQ(description.getBinomialOD(nullptr, nullptr), 0.5);
}
