/*
 * Gathers the property ids its timelines key into one sorted list for quick lookup, and poses a
 * skeleton by running the timelines in order, with looped times wrapped first.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

namespace engine::skel {

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : name_(std::move(name)), timelines_(std::move(timelines)), duration_(duration) {
    for (const auto& t : timelines_)
        for (uint64_t id : t->getPropertyIds()) ids_.push_back(id);
    // Sorted and without duplicates, as hasProperty uses a binary search.
    std::sort(ids_.begin(), ids_.end());
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
}

bool Animation::hasProperty(uint64_t id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }

bool Animation::hasAnyProperty(const std::vector<uint64_t>& ids) const {
    for (uint64_t id : ids)
        if (hasProperty(id)) return true;
    return false;
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
                      float alpha, MixBlend blend, MixDirection direction) const {
    if (loop && duration_ > 0) {
        // With a duration of 2, time 5 becomes 1. A lastTime of 0 or less is passed on as it is.
        time = wrapTime(time, duration_);
        if (lastTime > 0) lastTime = wrapTime(lastTime, duration_);
    }
    for (const auto& t : timelines_) t->apply(skeleton, lastTime, time, events, alpha, blend, direction);
}

}  // namespace engine::skel
