#pragma once
// Rounding through single precision, as positions along lanes and other stored floats are.

/// Returns v rounded to the nearest float, as a double.
/// A plain float cast is not enough: GCC's vectoriser (GCC 12 at -O2) can fold a float round trip
/// inside a double expression away. The empty asm makes the float a value the compiler must
/// produce, so the rounding survives every optimisation level.
inline double gkRoundToFloat(double v)
{
    float f = static_cast<float>(v);
#if defined(__GNUC__)
    __asm__("" : "+m"(f));
#endif
    return static_cast<double>(f);
}
