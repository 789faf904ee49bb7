// 32-bit integer arithmetic of the calculation. Sums, differences and
// products wrap like two's complement (settings and fields can hold any
// 32-bit value, and the result must never be undefined); division truncates
// toward zero and reports what the hardware would trap on.
#pragma once

#include <cstdint>

#include "base/Errors.h"

namespace pel {

inline int32_t Add32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t Sub32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t Mul32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Raises EDivByZero before dividing by 0, EIntOverflow for INT32_MIN div -1.
inline int32_t Div32(int32_t a, int32_t b)
{
    if (b == 0)
        throw EDivByZero();
    if (b == -1 && a == INT32_MIN)
        throw EIntOverflow();
    return a / b;
}

// 64-bit money and sheet figures never wrap: a result that would not fit
// raises EIntOverflow.
inline int64_t AddChecked(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

inline int64_t MulChecked(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

} // namespace pel
