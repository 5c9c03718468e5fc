#pragma once
// One entry of the cost-function language's table of names: its code and the implementation a
// simulator supplies, kept with the signature its call form gives.

#include "kernel/vrxkernel_export.h"

#include <variant>

// Signatures by call form; object arguments are the simulator's own section, turning, centroid and
// path-list objects.
typedef double (*GKFunctionNoArgument)();
typedef double (*GKFunctionOfNumber)(double);
typedef double (*GKFunctionOfTwoNumbers)(double, double);
typedef double (*GKFunctionCondition)(double condition, double thenValue, double elseValue);
typedef double (*GKFunctionOfInt)(int);
typedef double (*GKFunctionOfSection)(void* section);
typedef double (*GKFunctionOfSectionTurning)(void* section, void* turning);
typedef double (*GKFunctionOfSectionInt)(void* section, int n);
typedef double (*GKFunctionOfSectionTurningInt)(void* section, void* turning, int n);
typedef double (*GKFunctionOfSectionTurningTwoInts)(void* section, void* turning, int n, int m);
typedef double (*GKFunctionOfPathTwoInts)(void* origin, void* paths, void* section, int n, int m);
typedef double (*GKFunctionOfPathThreeInts)(void* origin, void* paths, void* section, int n, int m, int k);
typedef double (*GKFunctionOfIntText)(int n, const char* text);

class VRXKERNEL_EXPORT GKFunctionInternal
{
public:
    typedef std::variant<std::monostate, GKFunctionNoArgument, GKFunctionOfNumber, GKFunctionOfTwoNumbers,
        GKFunctionCondition, GKFunctionOfInt, GKFunctionOfSection, GKFunctionOfSectionTurning,
        GKFunctionOfSectionInt, GKFunctionOfSectionTurningInt, GKFunctionOfSectionTurningTwoInts,
        GKFunctionOfPathTwoInts, GKFunctionOfPathThreeInts, GKFunctionOfIntText>
        Implementation;

    /// An implementation whose signature is not the one the code calls with is not kept.
    explicit GKFunctionInternal(int code, Implementation implementation = Implementation());
    virtual ~GKFunctionInternal();

    int getCode() const { return code; }
    /// The implementation as the signature F, or null when there is none of that signature.
    template <typename F> F getImplementation() const
    {
        const F* found = std::get_if<F>(&implementation);
        return found ? *found : nullptr;
    }
    bool hasImplementation() const { return implementation.index() != 0; }

    /// Whether the code's call form passes the arguments of this signature.
    static bool fitsCode(int code, const Implementation& implementation);

private:
    int code;
    Implementation implementation;
};
