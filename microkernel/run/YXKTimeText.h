#pragma once
// Times of day and durations as "HH:MM:SS" texts held in fixed character buffers.

#include "microkernel/yxkernel_export.h"

#include <cstddef>
#include <string>

class YXKERNEL_EXPORT YXKTimeText
{
public:
    /// Reads at most `capacity` characters in place: two-digit hours, minutes and seconds
    /// separated by colons, minutes and seconds below 60, then the end of the text or of the
    /// buffer. False (seconds untouched) for anything else, a null text included.
    static bool parse(const char* text, std::size_t capacity, int& seconds);
    /// "hh:mm:ss" of the whole seconds of a time (negative times give 00:00:00).
    static std::string format(double seconds);
    /// Copies a text of at most `textCapacity` characters (it need not be terminated) into a
    /// buffer of `capacity` characters, always terminated.
    static void copy(char* buffer, std::size_t capacity, const char* text, std::size_t textCapacity);
};
