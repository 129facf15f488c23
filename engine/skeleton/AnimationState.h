// Plays animations on a skeleton over time: tracks (higher tracks laid over lower ones), a queue
// per track, crossfades between consecutive animations (per-pair mix durations with a default),
// looping, time scales, and listeners for start, interrupt, end, complete, dispose and keyed events.
//
// Per frame: state.update(dt); state.apply(skeleton); skeleton.updateWorldTransform().
// Listener calls are queued and delivered at the end of update/apply/setAnimation/clearTrack, so
// a listener may call back into the state. Nothing is allocated per frame; switching animations
// reuses entries from a pool once it has warmed up.
#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Skeleton;
class AnimationState;

// Crossfade durations between pairs of animations.
class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
    const SkeletonData& getSkeletonData() const { return *data_; }
    // False when either animation does not exist.
    bool setMix(std::string_view from, std::string_view to, float seconds);
    void setMix(const Animation* from, const Animation* to, float seconds);
    float getMix(const Animation* from, const Animation* to) const;
    void setDefaultMix(float seconds) { defaultMix_ = seconds; }
    float getDefaultMix() const { return defaultMix_; }

private:
    struct Pair {
        const Animation* from;
        const Animation* to;
        float seconds;
    };
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Pair> mixes_;
    float defaultMix_ = 0;
};

enum class EventType { Start, Interrupt, End, Complete, Dispose, Event };

class TrackEntry {
public:
    using Listener = std::function<void(AnimationState&, EventType, TrackEntry*, const Event*)>;

    const Animation* getAnimation() const { return animation_; }
    int getTrackIndex() const { return track_; }
    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }
    float getAlpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    float getDelay() const { return delay_; }
    void setDelay(float d) { delay_ = d; }
    float getTrackTime() const { return trackTime_; }
    void setTrackTime(float t) { trackTime_ = t; }
    float getTrackEnd() const { return trackEnd_; }
    void setTrackEnd(float t) { trackEnd_ = t; }
    float getAnimationStart() const { return animationStart_; }
    void setAnimationStart(float t) { animationStart_ = t; }
    float getAnimationEnd() const { return animationEnd_; }
    void setAnimationEnd(float t) { animationEnd_ = t; }
    float getMixDuration() const { return mixDuration_; }
    // May be changed before the entry's first update.
    void setMixDuration(float s) { mixDuration_ = s; }
    float getMixTime() const { return mixTime_; }
    TrackEntry* getNext() const { return next_; }
    TrackEntry* getMixingFrom() const { return mixingFrom_; }
    TrackEntry* getMixingTo() const { return mixingTo_; }
    // Where the animation is now, in its own time (wrapped when looping).
    float getAnimationTime() const;
    bool isComplete() const { return trackTime_ >= animationEnd_ - animationStart_; }
    // Called before the state's own listener, for this entry only.
    void setListener(Listener l) { listener_ = std::move(l); }

private:
    friend class AnimationState;
    void reset();
    float getTrackComplete() const;

    const Animation* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    TrackEntry* next_ = nullptr;
    TrackEntry* previous_ = nullptr;
    TrackEntry* mixingFrom_ = nullptr;
    TrackEntry* mixingTo_ = nullptr;
    Listener listener_;
    float delay_ = 0, trackTime_ = 0, trackLast_ = -1, nextTrackLast_ = -1;
    float trackEnd_ = std::numeric_limits<float>::max();
    float animationStart_ = 0, animationEnd_ = 0, animationLast_ = -1, nextAnimationLast_ = -1;
    float timeScale_ = 1, alpha_ = 1, mixTime_ = 0, mixDuration_ = 0;
    MixBlend mixBlend_ = MixBlend::Replace;
    // Share of the final pose this entry makes up this frame (see AnimationState::apply).
    float weight_ = 0;
    // Per timeline of the animation, worked out whenever the entries change (see computeModes):
    // whether an earlier entry or lower track keys the same property, and which newer entries of
    // the same track do (bit d: the entry d + 1 places newer).
    std::vector<uint8_t> modes_;
    std::vector<uint32_t> newer_;
    // Per timeline: the running turn and last raw difference of a rotation being mixed.
    std::vector<float> turns_;
    bool turnsStale_ = true;
};

class AnimationState {
public:
    using Listener = TrackEntry::Listener;

    explicit AnimationState(std::shared_ptr<AnimationStateData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    AnimationStateData& getData() { return *data_; }
    void update(float delta);
    // Poses the skeleton from every track; false when no track applied anything.
    bool apply(Skeleton& skeleton);

    // Null when the animation does not exist.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
    // Queued after the track's last entry; delay <= 0 means relative to its end (minus the mix).
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* addAnimation(int track, const Animation* animation, bool loop, float delay);
    // Fades the track out to what lies below it (lower tracks or the setup pose).
    TrackEntry* setEmptyAnimation(int track, float mixDuration);
    TrackEntry* addEmptyAnimation(int track, float mixDuration, float delay);
    void clearTrack(int track);
    void clearTracks();
    TrackEntry* getCurrent(int track) const;
    int getTrackCount() const { return static_cast<int>(tracks_.size()); }

    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }
    void setListener(Listener l) { listener_ = std::move(l); }

    // The animation with no timelines that empty-animation entries play.
    static const Animation* emptyAnimation();

private:
    static constexpr int kMaxTracks = 64;
    struct Queued {
        EventType type;
        TrackEntry* entry;
        const Event* event;
    };

    TrackEntry* newEntry(int track, const Animation* animation, bool loop, TrackEntry* last);
    void freeEntry(TrackEntry* e);
    TrackEntry** trackSlot(int track);
    void setCurrent(int track, TrackEntry* current, bool interrupt);
    bool updateMixingFrom(TrackEntry* to, float delta);
    void applyMixed(TrackEntry* current, Skeleton& skeleton, MixBlend blend);
    void applyEntry(size_t depth, Skeleton& skeleton, MixBlend blend);
    void queueEvents(TrackEntry* entry, float animationTime);
    void clearNext(TrackEntry* entry);
    void animationsChanged();
    void computeModes(size_t depth);
    void queue(EventType type, TrackEntry* e, const Event* ev = nullptr) { queue_.push_back({type, e, ev}); }
    void drain();

    std::shared_ptr<AnimationStateData> data_;
    std::vector<TrackEntry*> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> allEntries_;
    std::vector<TrackEntry*> freeEntries_;
    std::vector<Queued> queue_;
    std::vector<const Event*> events_;
    std::vector<uint64_t> propertyIds_, belowIds_;  // work areas of computeModes, sorted
    std::vector<TrackEntry*> chain_;                // the entries of one track, newest first (work area)
    Listener listener_;
    float timeScale_ = 1;
    bool draining_ = false;
    bool modesDirty_ = false;
};

}  // namespace engine::skel
