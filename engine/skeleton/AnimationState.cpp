#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

namespace {
// How a timeline of an entry is laid on the pose while entries are mixed:
//   Subsequent: an older entry (or lower track) keys the same property: mix from the current pose.
//   First:      the first to key it: start from the setup pose (so it fades back to setup).
//   HoldFirst:  the first to key it, and the entry mixing in keys it too: hold it at full weight
//               and let the incoming entry mix over it (a crossfade between two keyed values).
enum Mode : uint8_t { Subsequent, First, HoldFirst };
}  // namespace

// --- AnimationStateData -----------------------------------------------------------------------

bool AnimationStateData::setMix(std::string_view from, std::string_view to, float seconds) {
    const Animation* a = data_->findAnimation(from);
    const Animation* b = data_->findAnimation(to);
    if (!a || !b) return false;
    setMix(a, b, seconds);
    return true;
}

void AnimationStateData::setMix(const Animation* from, const Animation* to, float seconds) {
    for (auto& p : mixes_)
        if (p.from == from && p.to == to) {
            p.seconds = seconds;
            return;
        }
    mixes_.push_back({from, to, seconds});
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    for (const auto& p : mixes_)
        if (p.from == from && p.to == to) return p.seconds;
    return defaultMix_;
}

// --- TrackEntry -------------------------------------------------------------------------------

void TrackEntry::reset() {
    std::vector<uint8_t> keep = std::move(modes_);
    keep.clear();
    *this = TrackEntry();
    modes_ = std::move(keep);
}

float TrackEntry::getAnimationTime() const {
    if (loop_) {
        float duration = animationEnd_ - animationStart_;
        if (duration == 0) return animationStart_;
        return std::fmod(trackTime_, duration) + animationStart_;
    }
    return std::min(trackTime_ + animationStart_, animationEnd_);
}

float TrackEntry::getTrackComplete() const {
    float duration = animationEnd_ - animationStart_;
    if (duration != 0) {
        if (loop_) return duration * (1 + std::floor(trackTime_ / duration));  // the end of this loop
        if (trackTime_ < duration) return duration;
    }
    return trackTime_;
}

// --- AnimationState ---------------------------------------------------------------------------

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> data) : data_(std::move(data)) {
    queue_.reserve(16);
    events_.reserve(16);
}

AnimationState::~AnimationState() = default;

const Animation* AnimationState::emptyAnimation() {
    static const Animation empty("<empty>", {}, 0);
    return &empty;
}

TrackEntry* AnimationState::newEntry(int track, const Animation* animation, bool loop, TrackEntry* last) {
    TrackEntry* e;
    if (!freeEntries_.empty()) {
        e = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        allEntries_.push_back(std::make_unique<TrackEntry>());
        e = allEntries_.back().get();
    }
    e->reset();
    e->track_ = track;
    e->animation_ = animation;
    e->loop_ = loop;
    e->animationEnd_ = animation->getDuration();
    e->mixDuration_ = last ? data_->getMix(last->animation_, animation) : 0;
    return e;
}

void AnimationState::freeEntry(TrackEntry* e) {
    e->listener_ = nullptr;
    e->animation_ = nullptr;
    freeEntries_.push_back(e);
}

TrackEntry** AnimationState::trackSlot(int track) {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1, nullptr);
    return &tracks_[static_cast<size_t>(track)];
}

TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)];
}

void AnimationState::update(float delta) {
    delta *= timeScale_;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        TrackEntry* current = tracks_[t];
        if (!current) continue;
        current->animationLast_ = current->nextAnimationLast_;
        current->trackLast_ = current->nextTrackLast_;
        float currentDelta = delta * current->timeScale_;
        if (current->delay_ > 0) {
            current->delay_ -= currentDelta;
            if (current->delay_ > 0) continue;
            currentDelta = -current->delay_;
            current->delay_ = 0;
        }
        TrackEntry* next = current->next_;
        if (next) {
            // The queued entry starts once the current one has played up to its delay.
            float nextTime = current->trackLast_ - next->delay_;
            if (nextTime >= 0) {
                next->delay_ = 0;
                next->trackTime_ += current->timeScale_ == 0 ? 0 : (nextTime / current->timeScale_ + delta) * next->timeScale_;
                current->trackTime_ += currentDelta;
                current->next_ = nullptr;
                setCurrent(static_cast<int>(t), next, true);
                for (TrackEntry* e = next; e->mixingFrom_; e = e->mixingFrom_) e->mixTime_ += delta;
                continue;
            }
        } else if (current->trackLast_ >= current->trackEnd_ && !current->mixingFrom_) {
            tracks_[t] = nullptr;
            queue(EventType::End, current);
            queue(EventType::Dispose, current);
            clearNext(current);
            modesDirty_ = true;
            continue;
        }
        if (current->mixingFrom_) updateMixingFrom(current, delta);
        current->trackTime_ += currentDelta;
    }
    drain();
}

bool AnimationState::updateMixingFrom(TrackEntry* to, float delta) {
    TrackEntry* from = to->mixingFrom_;
    if (!from) return true;
    updateMixingFrom(from, delta);
    from->animationLast_ = from->nextAnimationLast_;
    from->trackLast_ = from->nextTrackLast_;
    // Once the last apply has been at full mix, the outgoing entry is done.
    if (to->mixTime_ > 0 && to->mixTime_ >= to->mixDuration_) {
        to->mixingFrom_ = from->mixingFrom_;
        if (from->mixingFrom_) from->mixingFrom_->mixingTo_ = to;
        to->interruptAlpha_ = from->interruptAlpha_;
        from->mixingFrom_ = nullptr;
        from->mixingTo_ = nullptr;
        queue(EventType::End, from);
        queue(EventType::Dispose, from);
        modesDirty_ = true;
        return true;
    }
    from->trackTime_ += delta * from->timeScale_;
    to->mixTime_ += delta;
    return false;
}

bool AnimationState::apply(Skeleton& skeleton) {
    if (modesDirty_) animationsChanged();
    bool applied = false;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        TrackEntry* current = tracks_[t];
        if (!current || current->delay_ > 0) continue;
        applied = true;
        MixBlend blend = t == 0 ? MixBlend::First : current->mixBlend_;
        float mix = current->alpha_;
        if (current->mixingFrom_) mix *= applyMixingFrom(current, skeleton, blend);
        else if (current->trackTime_ >= current->trackEnd_ && !current->next_) mix = 0;

        const float last = current->animationLast_, time = current->getAnimationTime();
        const auto& timelines = current->animation_->getTimelines();
        if ((t == 0 && mix == 1) || blend == MixBlend::Add) {
            for (const auto& tl : timelines) tl->apply(skeleton, last, time, &events_, mix, blend, MixDirection::In);
        } else {
            for (size_t i = 0; i < timelines.size(); ++i) {
                uint8_t mode = i < current->modes_.size() ? current->modes_[i] : uint8_t(First);
                MixBlend b = mode == Subsequent ? blend : MixBlend::Setup;
                timelines[i]->apply(skeleton, last, time, &events_, mix, b, MixDirection::In);
            }
        }
        queueEvents(current, time);
        events_.clear();
        current->nextAnimationLast_ = time;
        current->nextTrackLast_ = current->trackTime_;
    }
    drain();
    return applied;
}

float AnimationState::applyMixingFrom(TrackEntry* to, Skeleton& skeleton, MixBlend blend) {
    TrackEntry* from = to->mixingFrom_;
    if (from->mixingFrom_) applyMixingFrom(from, skeleton, blend);
    float mix = to->mixDuration_ <= 0 ? 1 : std::min(1.0f, to->mixTime_ / to->mixDuration_);
    if (blend != MixBlend::First) blend = from->mixBlend_;
    const float alphaHold = from->alpha_ * to->interruptAlpha_, alphaMix = alphaHold * (1 - mix);
    const float last = from->animationLast_, time = from->getAnimationTime();
    const auto& timelines = from->animation_->getTimelines();
    for (size_t i = 0; i < timelines.size(); ++i) {
        Timeline& tl = *timelines[i];
        // An outgoing entry no longer switches attachments or draw order, nor fires events: the
        // incoming one owns those from the first frame of the mix.
        if (tl.getKind() == Timeline::Kind::Attachment || tl.getKind() == Timeline::Kind::DrawOrder ||
            tl.getKind() == Timeline::Kind::Event)
            continue;
        MixBlend b;
        float alpha;
        switch (i < from->modes_.size() ? from->modes_[i] : uint8_t(First)) {
            case Subsequent: b = blend; alpha = alphaMix; break;
            case First: b = MixBlend::Setup; alpha = alphaMix; break;
            default: b = MixBlend::Setup; alpha = alphaHold; break;
        }
        tl.apply(skeleton, last, time, nullptr, alpha, b, MixDirection::Out);
    }
    if (to->mixDuration_ > 0) queueEvents(from, time);
    events_.clear();
    from->nextAnimationLast_ = time;
    from->nextTrackLast_ = from->trackTime_;
    return mix;
}

void AnimationState::queueEvents(TrackEntry* entry, float animationTime) {
    const float start = entry->animationStart_, end = entry->animationEnd_, duration = end - start;
    const float trackLastWrapped = duration > 0 ? std::fmod(entry->trackLast_, duration) : 0;
    size_t i = 0, n = events_.size();
    // Events up to the end of the loop come before the complete notification...
    for (; i < n; ++i) {
        const Event* e = events_[i];
        if (e->time < trackLastWrapped) break;
        if (e->time > end) continue;
        queue(EventType::Event, entry, e);
    }
    bool complete;
    if (entry->loop_)
        complete = duration == 0 || trackLastWrapped > std::fmod(entry->trackTime_, duration);
    else
        complete = animationTime >= end && entry->animationLast_ < end;
    if (complete) queue(EventType::Complete, entry);
    // ...and those of the next loop after it.
    for (; i < n; ++i) {
        if (events_[i]->time < start) continue;
        queue(EventType::Event, entry, events_[i]);
    }
}

void AnimationState::setCurrent(int track, TrackEntry* current, bool interrupt) {
    TrackEntry** slot = trackSlot(track);
    TrackEntry* from = *slot;
    *slot = current;
    current->previous_ = nullptr;
    if (from) {
        if (interrupt) queue(EventType::Interrupt, from);
        current->mixingFrom_ = from;
        from->mixingTo_ = current;
        current->mixTime_ = 0;
        // Interrupting a crossfade halfway: the older pose must not snap back to full weight.
        if (from->mixingFrom_ && from->mixDuration_ > 0)
            current->interruptAlpha_ *= std::min(1.0f, from->mixTime_ / from->mixDuration_);
    }
    queue(EventType::Start, current);
    modesDirty_ = true;
}

void AnimationState::clearNext(TrackEntry* entry) {
    for (TrackEntry* n = entry->next_; n; n = n->next_) queue(EventType::Dispose, n);
    entry->next_ = nullptr;
}

TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    return setAnimation(track, data_->getSkeletonData().findAnimation(name), loop);
}

TrackEntry* AnimationState::setAnimation(int track, const Animation* animation, bool loop) {
    TrackEntry** slot = trackSlot(track);
    if (!animation || !slot) return nullptr;
    bool interrupt = true;
    TrackEntry* current = *slot;
    if (current) {
        if (current->nextTrackLast_ == -1) {
            // Never applied: replace it outright, crossfading from what it was mixing from.
            *slot = current->mixingFrom_;
            if (current->mixingFrom_) current->mixingFrom_->mixingTo_ = nullptr;
            queue(EventType::Interrupt, current);
            queue(EventType::End, current);
            queue(EventType::Dispose, current);
            clearNext(current);
            current = current->mixingFrom_;
            interrupt = false;
        } else {
            clearNext(current);
        }
    }
    TrackEntry* entry = newEntry(track, animation, loop, current);
    setCurrent(track, entry, interrupt);
    drain();
    return entry;
}

TrackEntry* AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
    return addAnimation(track, data_->getSkeletonData().findAnimation(name), loop, delay);
}

TrackEntry* AnimationState::addAnimation(int track, const Animation* animation, bool loop, float delay) {
    TrackEntry** slot = trackSlot(track);
    if (!animation || !slot) return nullptr;
    TrackEntry* last = *slot;
    if (last)
        while (last->next_) last = last->next_;
    TrackEntry* entry = newEntry(track, animation, loop, last);
    if (!last) {
        setCurrent(track, entry, true);
        drain();
    } else {
        last->next_ = entry;
        entry->previous_ = last;
        if (delay <= 0) delay = std::max(0.0f, delay + last->getTrackComplete() - entry->mixDuration_);
    }
    entry->delay_ = delay;
    return entry;
}

TrackEntry* AnimationState::setEmptyAnimation(int track, float mixDuration) {
    TrackEntry* e = setAnimation(track, emptyAnimation(), false);
    if (e) {
        e->mixDuration_ = mixDuration;
        e->trackEnd_ = mixDuration;
    }
    return e;
}

TrackEntry* AnimationState::addEmptyAnimation(int track, float mixDuration, float delay) {
    TrackEntry* e = addAnimation(track, emptyAnimation(), false, delay);
    if (e) {
        if (delay <= 0 && e->previous_)
            e->delay_ = std::max(0.0f, delay + e->previous_->getTrackComplete() - mixDuration);
        e->mixDuration_ = mixDuration;
        e->trackEnd_ = mixDuration;
    }
    return e;
}

void AnimationState::clearTrack(int track) {
    TrackEntry* current = getCurrent(track);
    if (!current) return;
    queue(EventType::End, current);
    queue(EventType::Dispose, current);
    clearNext(current);
    TrackEntry* entry = current;
    while (TrackEntry* from = entry->mixingFrom_) {
        queue(EventType::End, from);
        queue(EventType::Dispose, from);
        entry->mixingFrom_ = nullptr;
        from->mixingTo_ = nullptr;
        entry = from;
    }
    tracks_[static_cast<size_t>(track)] = nullptr;
    modesDirty_ = true;
    drain();
}

void AnimationState::clearTracks() {
    bool wasDraining = draining_;
    draining_ = true;  // deliver everything once, at the end
    for (int t = 0; t < static_cast<int>(tracks_.size()); ++t) clearTrack(t);
    tracks_.clear();
    draining_ = wasDraining;
    drain();
}

void AnimationState::animationsChanged() {
    modesDirty_ = false;
    propertyIds_.clear();
    for (TrackEntry* e : tracks_) {
        if (!e) continue;
        while (e->mixingFrom_) e = e->mixingFrom_;
        for (; e; e = e->mixingTo_)
            if (!e->mixingTo_ || e->mixBlend_ != MixBlend::Add) computeModes(e);
    }
}

void AnimationState::computeModes(TrackEntry* entry) {
    const TrackEntry* to = entry->mixingTo_;
    const auto& timelines = entry->animation_->getTimelines();
    entry->modes_.resize(timelines.size());
    for (size_t i = 0; i < timelines.size(); ++i) {
        const Timeline& tl = *timelines[i];
        bool claimed = false;
        for (uint64_t id : tl.getPropertyIds()) {
            auto it = std::lower_bound(propertyIds_.begin(), propertyIds_.end(), id);
            if (it != propertyIds_.end() && *it == id) claimed = true;
            else propertyIds_.insert(it, id);
        }
        if (claimed) entry->modes_[i] = Subsequent;
        else if (!to || tl.getKind() == Timeline::Kind::Attachment || tl.getKind() == Timeline::Kind::DrawOrder ||
                 tl.getKind() == Timeline::Kind::Event || !to->animation_->hasAnyProperty(tl.getPropertyIds()))
            entry->modes_[i] = First;
        else
            entry->modes_[i] = HoldFirst;
    }
}

void AnimationState::drain() {
    if (draining_) return;
    draining_ = true;
    for (size_t i = 0; i < queue_.size(); ++i) {
        Queued q = queue_[i];  // listeners may queue more and move the vector
        TrackEntry* e = q.entry;
        // Entries are only recycled below, after their own dispose call, so `e` stays valid here.
        if (e->listener_) e->listener_(*this, q.type, e, q.event);
        if (listener_) listener_(*this, q.type, e, q.event);
        if (q.type == EventType::Dispose) freeEntry(e);
    }
    queue_.clear();
    draining_ = false;
}

}  // namespace engine::skel
