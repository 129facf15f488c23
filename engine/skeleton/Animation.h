// A named set of timelines with a duration (the time of the last key).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine::skel {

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
