// An angle brought into one turn around zero, exactly as std::remainder(x, period) gives it (the
// same bits, ties to the even multiple), without the library call: remainder reduces through
// fmod, which is a good share of a constrained skeleton's frame. The result of a remainder is
// always representable, and for the quotients met here (below 2^20 turns) x - n * period is exact
// in double, so rounding it to float loses nothing.
#pragma once
#include <cmath>

namespace engine::skel {

inline float wrapAngle(float x, float period) {
    const double p = period, half = p / 2;
    const double xd = x;
    if (!(std::fabs(xd) < p * 1048576.0)) return std::remainder(x, period);  // huge, infinite or NaN
    if (std::fabs(xd) < half) return x;
    double n = std::nearbyint(xd / p);
    double r = xd - n * p;
    // The division may round across a half turn: step to the nearest multiple, ties to even.
    if (r > half || (r == half && std::fmod(n, 2.0) != 0)) {
        r -= p;
        n += 1;
    } else if (r < -half || (r == -half && std::fmod(n, 2.0) != 0)) {
        r += p;
        n -= 1;
    }
    return r == 0 ? std::copysign(0.0f, x) : static_cast<float>(r);  // a zero keeps x's sign
}

inline float wrapDegrees(float deg) { return wrapAngle(deg, 360.0f); }
inline float wrapRadians(float rad) { return wrapAngle(rad, 2 * 3.14159265358979323846f); }

}  // namespace engine::skel
