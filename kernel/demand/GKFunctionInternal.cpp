#include "kernel/demand/GKFunctionInternal.h"

GKFunctionInternal::GKFunctionInternal(int value, Implementation function)
    : code(value)
{
    if (fitsCode(code, function))
        implementation = function;
}

GKFunctionInternal::~GKFunctionInternal() = default;

bool GKFunctionInternal::fitsCode(int code, const Implementation& implementation)
{
    if (implementation.index() == 0)
        return true;
    const int units = code % 10;
    if (code == 1)
        return std::holds_alternative<GKFunctionOfNumber>(implementation);
    if (code == 2)
        return std::holds_alternative<GKFunctionOfTwoNumbers>(implementation);
    if (code == 3)
        return std::holds_alternative<GKFunctionCondition>(implementation);
    if (code >= 400 && code < 500) {
        switch (units) {
        case 1:
            return std::holds_alternative<GKFunctionNoArgument>(implementation);
        case 2:
            return std::holds_alternative<GKFunctionOfSection>(implementation);
        case 3:
            return std::holds_alternative<GKFunctionOfSectionTurning>(implementation);
        case 4:
            return std::holds_alternative<GKFunctionOfInt>(implementation);
        case 5:
            return std::holds_alternative<GKFunctionOfSectionInt>(implementation);
        case 6:
        case 7:
            return std::holds_alternative<GKFunctionOfSectionTurningInt>(implementation);
        case 8:
            return std::holds_alternative<GKFunctionOfSectionTurningTwoInts>(implementation);
        default:
            return false;
        }
    }
    if (code >= 500 && code < 600) {
        if (units == 2)
            return std::holds_alternative<GKFunctionOfPathTwoInts>(implementation);
        return (units == 3 || units == 5)
            && std::holds_alternative<GKFunctionOfPathThreeInts>(implementation);
    }
    if (code >= 600 && code < 700)
        return units == 1 && std::holds_alternative<GKFunctionOfIntText>(implementation);
    // Literals, loops and parameters are never called.
    return false;
}
