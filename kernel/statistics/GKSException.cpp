#include "kernel/statistics/GKSException.h"

GKSException::GKSException()
    : message("?")
{
}

GKSException::GKSException(const std::string& text)
    : message(text)
{
}

GKSException::~GKSException() = default;

const std::string& GKSException::getMessage() const
{
    return message;
}

GKSExceptionConfInt::GKSExceptionConfInt()
    : GKSException("GKSConfInt is not initialized")
{
}

GKSExceptionKMeansError::GKSExceptionKMeansError(const std::string& text)
    : GKSException(text)
{
}

GKSExceptionKMeansNoCdgs::GKSExceptionKMeansNoCdgs()
    : GKSException("No cdg's available")
{
}

GKSExceptionMustBePositive::GKSExceptionMustBePositive(const std::string& subject)
    : GKSException(subject + " must be positive")
{
}

GKSExceptionMustBeNonZero::GKSExceptionMustBeNonZero(const std::string& subject)
    : GKSException(subject + " must be non-zero")
{
}

GKSExceptionSizesDoNotMatch::GKSExceptionSizesDoNotMatch()
    : GKSException("Sizes do not match.")
{
}

GKSExceptionInternalError::GKSExceptionInternalError(const std::string& text)
    : GKSException(text)
{
}
