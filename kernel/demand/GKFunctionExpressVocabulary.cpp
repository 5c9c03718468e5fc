// The names the cost-function language knows: its own operators and functions, and the vocabularies
// that simulators implement.
#include "kernel/demand/GKFunctionExpress.h"

#include <cmath>
#include <iterator>

namespace {
struct OwnEntry
{
    const char* name;
    int code;
    GKFunctionInternal::Implementation implementation;
};

double divide(double a, double b)
{
    return b == 0.0 ? a / 0.001 : a / b;
}

double remainderOrZero(double a, double b)
{
    return b == 0.0 ? 0.0 : std::fmod(a, b);
}

double truth(bool value)
{
    return value ? 1.0 : 0.0;
}

// Functions of the C library, each taken with the one-number signature.
GKFunctionOfNumber c(double (*f)(double))
{
    return f;
}

const char* const costNames[]
    = { "NETMAXSECTATTRACTIVENESS", "NETMAXLINKATTRACTIVENESS", "NETATTRACTIVENESSWEIGHT",
          "NETUSERDEFCOSTWEIGHT", "RAND", "SECTLENGTH", "SECTMAXSPEED", "SECTATTRACTIVENESS", "SECTSLOPE",
          "SECTUSERDEFINEDCOST", "SECTSECONDUSERDEFINEDCOST", "SECTTHIRDUSERDEFINEDCOST", "SECTMONETARYCOST",
          "TURNLENGTH", "TURNMAXSPEED", "TURNATTRACTIVENESS", "SECTSTAFLOW", "SECTSTADENSITY", "SECTSTASPEED",
          "SECTSTATRAVELT", "SECTSTADELAYT", "SECTSTASTOPT", "SECTSTANBSTOPSVEH", "SECTSTAQUEUELMEAN",
          "SECTSTAQUEUELMAX", "LINKSTAFLOW", "LINKSTASPEED", "LINKSTATRAVELT", "GKLINKSTATRAVELT",
          "LINKSTADELAYT", "LINKSTASTOPT", "LINKSTANBSTOPSVEH", "LINKSTAQUEUELMEAN", "LINKSTAQUEUELMAX",
          "LINKINITIALDEFAULTCOST", "LINKDYNAMICDEFAULTCOST", "LINKCOSTINITIAL", "LINKPASTCOST" };
const int costCodes[] = { 491, 491, 491, 491, 492, 492, 492, 492, 492, 492, 492, 492, 492, 493, 493, 493, 402,
    412, 432, 422, 442, 452, 462, 472, 472, 403, 433, 423, 423, 443, 453, 463, 473, 473, 493, 493, 493, 487 };

const char* const costVTNames[] = { "VEHTYPEMAXSPEED", "VEHTYPELENGTH", "VEHTYPEWIDTH", "VEHTYPEMAXACCEL",
    "VEHTYPEDECEL", "VEHTYPEMAXDECEL", "VEHTYPESPEEDAC", "VEHTYPEGIVEWAYTIME", "VEHTYPEGUIDANCEAC",
    "SECTSTAFLOWVT", "SECTSTADENSITYVT", "SECTSTASPEEDVT", "SECTSTATRAVELTVT", "SECTSTADELAYTVT",
    "SECTSTASTOPTVT", "SECTSTANBSTOPSVEHVT", "SECTSTAQUEUELMEANVT", "SECTSTAQUEUELMAXVT", "LINKSTAFLOWVT",
    "LINKSTASPEEDVT", "LINKSTATRAVELTVT", "LINKSTADELAYTVT", "LINKSTASTOPTVT", "LINKSTANBSTOPSVEHVT",
    "LINKSTAQUEUELMEANVT", "LINKSTAQUEUELMAXVT", "LINKINITIALDEFAULTCOSTVT", "LINKDYNAMICDEFAULTCOSTVT",
    "LINKCOSTINITIALVT", "LINKPASTCOSTVT", "CHECKVEHTYPE" };
const int costVTCodes[] = { 494, 494, 494, 494, 494, 494, 494, 494, 494, 405, 415, 435, 425, 445, 455, 465,
    475, 475, 406, 436, 426, 446, 456, 466, 476, 476, 496, 496, 496, 488, 691 };

const char* const routeNames[] = { "SPCURRCOST", "SPCURRTRAVELTIME", "SPDIST", "SPEXPTRAVELTIME",
    "SPCOMMONDIST", "SPCOMMONCOST", "SPPASTCOST", "CHECKVEHTYPE" };
const int routeCodes[] = { 592, 512, 592, 502, 593, 593, 525, 691 };

const char* const vdfNames[] = { "LINKVOLUME", "LINKLENGTH", "LINKADDVOLUME", "LINKNBLANES", "LINKCAPACITY",
    "LINKUSERDEFINEDCOST", "LINKSPEED", "LINKSECONDUSERDEFINEDCOST", "LINKTHIRDUSERDEFINEDCOST" };
const int vdfCodes[] = { 90, 91, 92, 93, 94, 95, 96, 97, 98 };

const char* const turnPenaltyNames[] = { "TURNVOLUME", "TURNLENGTH", "TURNADDVOLUME", "TURNUSERDEFINEDCOST",
    "TURNSECONDUSERDEFINEDCOST", "TURNTHIRDUSERDEFINEDCOST", "TURNSPEED" };
const int turnPenaltyCodes[] = { 81, 82, 83, 84, 85, 86, 87 };

static_assert(std::size(costNames) == std::size(costCodes), "one code per cost name");
static_assert(std::size(costVTNames) == std::size(costVTCodes), "one code per vehicle-type name");
static_assert(std::size(routeNames) == std::size(routeCodes), "one code per route-choice name");
} // namespace

void GKFunctionExpress::initializationBasic()
{
    if (hash().contains(QStringLiteral("VAL")))
        return;
    const OwnEntry entries[] = {
        { "VAL", 0, {} },
        { "+", 2, GKFunctionOfTwoNumbers([](double a, double b) { return a + b; }) },
        { "-", 2, GKFunctionOfTwoNumbers([](double a, double b) { return a - b; }) },
        { "*", 2, GKFunctionOfTwoNumbers([](double a, double b) { return a * b; }) },
        { "/", 2, GKFunctionOfTwoNumbers(divide) },
        { "#", 2, GKFunctionOfTwoNumbers(remainderOrZero) },
        { "^", 2, GKFunctionOfTwoNumbers([](double a, double b) { return std::pow(a, b); }) },
        { "ABS", 1, c(std::fabs) },
        { "And", 2, GKFunctionOfTwoNumbers([](double a, double b) { return truth(a != 0.0 && b != 0.0); }) },
        { "Or", 2, GKFunctionOfTwoNumbers([](double a, double b) { return truth(a != 0.0 || b != 0.0); }) },
        { "Less", 2, GKFunctionOfTwoNumbers([](double a, double b) { return truth(a < b); }) },
        { "More", 2, GKFunctionOfTwoNumbers([](double a, double b) { return truth(a > b); }) },
        { "LessEqual", 2, GKFunctionOfTwoNumbers([](double a, double b) { return truth(a <= b); }) },
        { "MoreEqual", 2, GKFunctionOfTwoNumbers([](double a, double b) { return truth(a >= b); }) },
        { "Equal", 2, GKFunctionOfTwoNumbers([](double a, double b) {
             return truth(a - 0.001 < b && b < a + 0.001);
         }) },
        { "NotEqual", 2, GKFunctionOfTwoNumbers([](double a, double b) { return truth(a != b); }) },
        { "NegOp", 1, GKFunctionOfNumber([](double x) { return truth(x == 0.0); }) },
        { "SIN", 1, c(std::sin) },
        { "COS", 1, c(std::cos) },
        { "TAN", 1, c(std::tan) },
        { "ASIN", 1, c(std::asin) },
        { "ACOS", 1, c(std::acos) },
        { "ATAN", 1, c(std::atan) },
        { "SINH", 1, c(std::sinh) },
        { "COSH", 1, c(std::cosh) },
        { "TANH", 1, c(std::tanh) },
        { "SQRT", 1, GKFunctionOfNumber([](double x) { return x < 0.0 ? 0.0 : std::sqrt(x); }) },
        { "EXP", 1, c(std::exp) },
        { "LOG", 1, c(std::log10) },
        { "LN", 1, c(std::log) },
        { "MIN", 2, GKFunctionOfTwoNumbers([](double a, double b) { return a < b ? a : b; }) },
        { "MAX", 2, GKFunctionOfTwoNumbers([](double a, double b) { return a > b ? a : b; }) },
    };
    for (const OwnEntry& entry : entries)
        addFunction(QLatin1String(entry.name), new GKFunctionInternal(entry.code, entry.implementation));
}

void GKFunctionExpress::initializationIF()
{
    if (hash().contains(QStringLiteral("IF")))
        return;
    addFunction(QStringLiteral("IF"),
        new GKFunctionInternal(
            3, GKFunctionCondition([](double c, double a, double b) { return c == 1.0 ? a : b; })));
}

void GKFunctionExpress::initializationBasicPlus()
{
    if (hash().contains(QStringLiteral("SUM")))
        return;
    addFunction(QStringLiteral("SUM"), new GKFunctionInternal(5));
    addFunction(QStringLiteral("PROD"), new GKFunctionInternal(6));
}

void GKFunctionExpress::initializationCost()
{
    mode = 1;
    registerGroup(costNames, costCodes, int(std::size(costNames)));
}

void GKFunctionExpress::initializationCostVT()
{
    mode = 2;
    registerGroup(costVTNames, costVTCodes, int(std::size(costVTNames)));
}

void GKFunctionExpress::initializationRoute()
{
    mode = 3;
    registerGroup(routeNames, routeCodes, int(std::size(routeNames)));
}

void GKFunctionExpress::initializationVDF()
{
    registerGroup(vdfNames, vdfCodes, int(std::size(vdfNames)));
}

void GKFunctionExpress::initializationTurningPenalty()
{
    registerGroup(turnPenaltyNames, turnPenaltyCodes, int(std::size(turnPenaltyNames)));
}
