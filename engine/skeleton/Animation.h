// A named set of timelines with a duration (the time of the last key).
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine::skel {

// t wrapped into [0, d), bit for bit what std::fmod gives, without the library call (which is a
// tenth of a simple skeleton's frame). Within 2^29 rounds the remainder t - q * d is exact in
// double precision (a float times q fits 53 bits, and so does the difference), and so is the
// correction when the quotient's rounding was one off.
inline float wrapTime(float t, float d) {
    if (t >= 0 && t < d) return t;
    if (t >= d && t < d + d) return t - d;  // exact (Sterbenz)
    if (t > 0 && d > 0 && t < d * 536870912.0f) {
        const double dd = d;
        const double q = static_cast<double>(static_cast<int64_t>(static_cast<double>(t) / dd));
        double r = static_cast<double>(t) - q * dd;
        if (r < 0) r += dd;
        else if (r >= dd) r -= dd;
        return static_cast<float>(r);
    }
    return std::fmod(t, d);
}

class Animation {
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);
    const std::string& getName() const { return name_; }
    float getDuration() const { return duration_; }
    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return timelines_; }
    // Whether any of these properties is keyed by this animation.
    bool hasProperty(uint64_t id) const;
    bool hasAnyProperty(const std::vector<uint64_t>& ids) const;

    // Poses the skeleton at `time` (wrapped into the duration when looping).
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
               float alpha, MixBlend blend, MixDirection direction) const;

private:
    std::string name_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::vector<uint64_t> ids_;  // sorted
    float duration_;
};

}  // namespace engine::skel
