#pragma once
// The exceptions of the statistics functions: thrown by value, each with its own fixed message form.

#include "kernel/vrxkernel_export.h"

#include <string>

class VRXKERNEL_EXPORT GKSException
{
public:
    GKSException();
    explicit GKSException(const std::string& message);
    GKSException(const GKSException& other) = default;
    GKSException& operator=(const GKSException& other) = default;
    virtual ~GKSException();

    virtual const std::string& getMessage() const;

private:
    std::string message;
};

class VRXKERNEL_EXPORT GKSExceptionConfInt : public GKSException
{
public:
    GKSExceptionConfInt();
};

class VRXKERNEL_EXPORT GKSExceptionKMeansError : public GKSException
{
public:
    explicit GKSExceptionKMeansError(const std::string& message);
};

class VRXKERNEL_EXPORT GKSExceptionKMeansNoCdgs : public GKSException
{
public:
    GKSExceptionKMeansNoCdgs();
};

/// The subject followed by " must be positive".
class VRXKERNEL_EXPORT GKSExceptionMustBePositive : public GKSException
{
public:
    explicit GKSExceptionMustBePositive(const std::string& subject);
};

/// The subject followed by " must be non-zero".
class VRXKERNEL_EXPORT GKSExceptionMustBeNonZero : public GKSException
{
public:
    explicit GKSExceptionMustBeNonZero(const std::string& subject);
};

class VRXKERNEL_EXPORT GKSExceptionSizesDoNotMatch : public GKSException
{
public:
    GKSExceptionSizesDoNotMatch();
};

class VRXKERNEL_EXPORT GKSExceptionInternalError : public GKSException
{
public:
    explicit GKSExceptionInternalError(const std::string& message);
};
