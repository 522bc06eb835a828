#pragma once
// Money as the program adds it: whole hundredths (Rappen, cents). A price
// is stored and shown as a number with two decimals; sums of prices are
// kept as whole hundredths, so that two sums of the same prices are equal
// whatever order they were added in.

#include <cmath>
#include <cstdint>

using TVeoRappen = int64_t;

// The price in whole hundredths.
inline TVeoRappen Rappen(double betrag)
{
    return std::llround(betrag * 100.0);
}

// The hundredths as the amount that is shown and stored.
inline double Franken(TVeoRappen rappen)
{
    return static_cast<double>(rappen) / 100.0;
}
