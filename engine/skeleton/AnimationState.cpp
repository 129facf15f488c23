/*
 * Advances, mixes and applies the animations of a skeleton and owns the entries that carry their
 * state. update() moves time forward, starts queued entries and drops finished ones; apply() then
 * poses the skeleton and notes how far each entry got, which the next update() takes as the start
 * of its step. On a track, next_ leads to entries still waiting and mixingFrom_ to older ones
 * fading out. A change to a mixingFrom_ chain sets modesDirty_, so that apply() recomputes the
 * property claims first. Callbacks wait in queue_, and drain() recycles an entry after its Dispose
 * call.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

namespace {
// Per timeline flags of TrackEntry::modes_.
constexpr uint8_t kClaimed = 1;       // an older entry of the track, or a lower track, keys it too
// Comes together with kClaimed, since belowIds_ is a copy of what propertyIds_ held before the
// track's own entries were added.
constexpr uint8_t kClaimedBelow = 2;  // a lower track keys it
}  // namespace

// --- AnimationStateData -----------------------------------------------------------------------

bool AnimationStateData::setMix(std::string_view from, std::string_view to, float seconds) {
    const Animation* a = data_->findAnimation(from);
    const Animation* b = data_->findAnimation(to);
    if (!a || !b) return false;
    setMix(a, b, seconds);
    return true;
}

// The order of the two matters: a mix from walk to run says nothing about run to walk. A pair
// already listed is overwritten, so the list holds one duration per ordered pair.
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
    // The default is read at lookup time, so changing it affects pairs without a duration of their
    // own, but not entries that have already been created.
    return defaultMix_;
}

// --- TrackEntry -------------------------------------------------------------------------------

void TrackEntry::reset() {
    // Keep the vectors' storage: a warmed-up pool switches animations without allocating.
    std::vector<uint8_t> modes = std::move(modes_);
    std::vector<uint32_t> newer = std::move(newer_);
    std::vector<float> turns = std::move(turns_);
    *this = TrackEntry();
    modes_ = std::move(modes);
    newer_ = std::move(newer);
    turns_ = std::move(turns);
    // clear() drops the old values but keeps the capacity. The sizes must not survive, because the
    // next animation may have a different number of timelines.
    modes_.clear();
    newer_.clear();
    turns_.clear();
}

float TrackEntry::getAnimationTime() const {
    if (loop_) {
        float duration = animationEnd_ - animationStart_;
        // A loop of no length has nothing to wrap around, so it stays on its only frame.
        if (duration == 0) return animationStart_;
        return wrapTime(trackTime_, duration) + animationStart_;
    }
    // Without looping the last frame is held: with a start of 1 and an end of 3, a track time of 5
    // gives 3, not 6.
    return std::min(trackTime_ + animationStart_, animationEnd_);
}

// Gives the track time at which the animation next reaches its end, which addAnimation() uses to
// place a follower. A looping 2 s animation at track time 5 gives 2 * (1 + 2) = 6. One that has
// already ended, or has no length, gives its present track time, so a follower need not wait.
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
    chain_.reserve(16);
}

AnimationState::~AnimationState() = default;

const Animation* AnimationState::emptyAnimation() {
    // One shared instance, so its address identifies it and a mix duration can be set for it like
    // for any other animation.
    static const Animation empty("<empty>", {}, 0);
    return &empty;
}

// `last` is the entry this one will follow, or null. It is read only for the mix duration, which
// is fixed here: a later setMix() does not reach entries that already exist, though the caller may
// still change theirs.
TrackEntry* AnimationState::newEntry(int track, const Animation* animation, bool loop, TrackEntry* last) {
    TrackEntry* e;
    if (!freeEntries_.empty()) {
        e = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        // Each entry is allocated on its own and kept in allEntries_ for the life of the state, so
        // the plain pointers in tracks, chains and queue stay valid when the vector grows.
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
    // Dropping the listener now releases whatever it captured, instead of holding it until the
    // entry is reused. Pointers kept by callers go stale here, since the same object may soon
    // serve another animation.
    e->listener_ = nullptr;
    e->animation_ = nullptr;
    freeEntries_.push_back(e);
}

// Grows the track list on demand and gives null outside 0 to 63. The returned pointer lasts only
// until the list grows again or is cleared.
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
        // The step begins where the last apply() ended. Several updates without an apply() leave
        // this start in place, so the next apply() covers the whole span and its keyed events.
        current->animationLast_ = current->nextAnimationLast_;
        current->trackLast_ = current->nextTrackLast_;
        float currentDelta = delta * current->timeScale_;
        if (current->delay_ > 0) {
            current->delay_ -= currentDelta;
            if (current->delay_ > 0) continue;
            // Only the time left after the delay counts: with a delay of 0.05 and a step of 0.1,
            // the entry starts by playing 0.05.
            currentDelta = -current->delay_;
            current->delay_ = 0;
        }
        TrackEntry* next = current->next_;
        if (next) {
            // The queued entry starts once the current one has played up to its delay.
            float nextTime = current->trackLast_ - next->delay_;
            if (nextTime >= 0) {
                next->delay_ = 0;
                // The late part is carried over so that the switch does not depend on the frame
                // rate. With both time scales 1, a delay of 1.0, a last applied time of 1.05 and a
                // step of 0.1, the new entry starts at 0.05 + 0.1 = 0.15. Dividing by the old time
                // scale turns track time back into state time; a scale of 0 is kept out of that
                // division.
                next->trackTime_ +=
                    current->timeScale_ == 0 ? 0 : (nextTime / current->timeScale_ + delta) * next->timeScale_;
                current->trackTime_ += currentDelta;
                // The link is cut before setCurrent(), because the old entry now lives on as the
                // mixing source and must not lead to the new one through next_ as well.
                current->next_ = nullptr;
                setCurrent(static_cast<int>(t), next, true);
                // setCurrent() has just set the mix time to 0, so this step is added for the new
                // mix and for the older ones still running beneath it.
                for (TrackEntry* e = next; e->mixingFrom_; e = e->mixingFrom_) e->mixTime_ += delta;
                continue;
            }
        } else if (current->trackLast_ >= current->trackEnd_ && !current->mixingFrom_) {
            // The test above uses the last applied time, so a frame past trackEnd_ has been
            // applied, with alpha 0, before the track is emptied. An entry with a follower is not
            // removed here; it waits to be replaced.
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
    // Older mixes are handled first, so the chain below `from` is up to date when `from` itself is
    // judged.
    updateMixingFrom(from, delta);
    from->animationLast_ = from->nextAnimationLast_;
    from->trackLast_ = from->nextTrackLast_;
    // Once the last apply has been at full mix, `from` and everything older carry no weight any
    // more (see apply): they are done. Entries older than an unfinished mix keep their share.
    if (to->mixTime_ > 0 && to->mixTime_ >= to->mixDuration_) {
        to->mixingFrom_ = nullptr;
        // The older link is read before it is cleared, as the walk would otherwise stop after the
        // first entry.
        for (TrackEntry* e = from; e;) {
            TrackEntry* older = e->mixingFrom_;
            e->mixingFrom_ = nullptr;
            e->mixingTo_ = nullptr;
            queue(EventType::End, e);
            queue(EventType::Dispose, e);
            e = older;
        }
        modesDirty_ = true;
        return true;
    }
    from->trackTime_ += delta * from->timeScale_;
    to->mixTime_ += delta;
    return false;
}

bool AnimationState::apply(Skeleton& skeleton) {
    // Must come before any entry is applied: applyEntry() uses the bits in newer_ as positions in
    // the present chain, and a stale bit would point at the wrong entry.
    if (modesDirty_) animationsChanged();
    bool applied = false;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        TrackEntry* current = tracks_[t];
        if (!current || current->delay_ > 0) continue;
        applied = true;
        const MixBlend blend = t == 0 ? MixBlend::First : current->mixBlend_;
        // An entry past its trackEnd_ with nothing queued counts with alpha 0, which lets its
        // properties return to what lies below before update() removes it.
        const bool ended = current->trackTime_ >= current->trackEnd_ && !current->next_;
        if (!current->mixingFrom_ && ((t == 0 && current->alpha_ == 1 && !ended) || blend == MixBlend::Add)) {
            // Nothing to mix: every timeline straight onto the pose.
            const float last = current->animationLast_, time = current->getAnimationTime();
            const float alpha = ended ? 0 : current->alpha_;
            for (const auto& tl : current->animation_->getTimelines())
                tl->apply(skeleton, last, time, &events_, alpha, blend, MixDirection::In);
            // Running turns are not tracked on this direct path, so those from an earlier mix no
            // longer fit and applyEntry() has to start them afresh.
            current->turnsStale_ = true;
            queueEvents(current, time);
            events_.clear();
            current->nextAnimationLast_ = time;
            current->nextTrackLast_ = current->trackTime_;
            continue;
        }
        applyMixed(current, skeleton, blend);
    }
    drain();
    return applied;
}

// A track's entries are laid on oldest first. Entry j (0 = current) mixes in over the older ones
// by m_j = mixTime / mixDuration (1 for the oldest), so its share of the pose is
//   W_j = alpha_j * m_j * (1 - m_0) * ... * (1 - m_{j-1}),
// the rest going to the setup pose (or the lower tracks). A property keyed by several entries is
// their weighted blend; one keyed by a single entry fades between it and the setup pose. The
// shares change smoothly while any mix runs, and an entry leaves only once a newer mix is
// complete, when its share is 0 - so interrupting a crossfade never pops. Each timeline's alpha
// follows from the shares: laid over what the older entries left, it is its own share divided by
// what the newer entries keying the property leave over.
void AnimationState::applyMixed(TrackEntry* current, Skeleton& skeleton, MixBlend blend) {
    chain_.clear();
    for (TrackEntry* e = current; e; e = e->mixingFrom_) chain_.push_back(e);
    const size_t n = chain_.size();
    float keep = 1;
    for (size_t j = 0; j < n; ++j) {
        TrackEntry* e = chain_[j];
        float m = 1;
        // The oldest entry has nothing to mix over and a zero duration means an immediate switch,
        // so both keep m at 1.
        if (j + 1 < n && e->mixDuration_ > 0) m = std::min(1.0f, e->mixTime_ / e->mixDuration_);
        float alpha = e->alpha_;
        if (j == 0 && e->trackTime_ >= e->trackEnd_ && !e->next_) alpha = 0;
        // With three entries at m = 0.25, 0.5 and 1 and full alpha, newest first, the weights are
        // 0.25, 0.75 * 0.5 = 0.375 and 0.375, which add up to 1.
        e->weight_ = alpha * m * keep;
        keep *= 1 - m;
    }
    // All weights must be known before the first entry is applied, because an older entry's alpha
    // depends on the weights of the newer ones.
    for (size_t j = n; j-- > 0;) applyEntry(j, skeleton, blend);
}

void AnimationState::applyEntry(size_t depth, Skeleton& skeleton, MixBlend blend) {
    TrackEntry* e = chain_[depth];
    const float last = e->animationLast_, time = e->getAnimationTime();
    const auto& timelines = e->animation_->getTimelines();
    const size_t count = timelines.size();
    if (e->turns_.size() != count * 2 || e->turnsStale_) {
        // NaN marks a rotation that has no earlier difference to continue from. There are two
        // floats per timeline.
        e->turns_.assign(count * 2, std::numeric_limits<float>::quiet_NaN());
        e->turnsStale_ = false;
    }
    const MixDirection direction = depth == 0 ? MixDirection::In : MixDirection::Out;
    const bool add = e->mixBlend_ == MixBlend::Add && e->track_ > 0;
    for (size_t i = 0; i < count; ++i) {
        Timeline& tl = *timelines[i];
        const uint8_t mode = i < e->modes_.size() ? e->modes_[i] : 0;
        const uint32_t newer = i < e->newer_.size() ? e->newer_[i] : 0;
        // The first entry to key a property starts from the setup pose; later ones blend over what
        // is already there. Without this, a partly weighted entry would mix with the pose left
        // over from the previous frame.
        const MixBlend b = (mode & kClaimed) ? blend : MixBlend::Setup;
        switch (tl.getKind()) {
        case Timeline::Kind::Event:
            // Only the current entry fires events.
            if (depth == 0) tl.apply(skeleton, last, time, &events_, 1, blend, direction);
            continue;
        case Timeline::Kind::Attachment:
        case Timeline::Kind::DrawOrder:
            // Not mixable: the current entry sets them; what only outgoing entries keyed goes
            // back to the setup pose from the first frame of the mix.
            if (depth == 0) tl.apply(skeleton, last, time, nullptr, 1, b, direction);
            else if (newer == 0 && !(mode & kClaimedBelow))
                tl.apply(skeleton, last, time, nullptr, 1, MixBlend::Setup, direction);
            continue;
        default: break;
        }
        if (add) {
            tl.apply(skeleton, last, time, nullptr, e->weight_, MixBlend::Add, direction);
            continue;
        }
        float left = 1;
        for (uint32_t bits = newer; bits;) {
            const int d = __builtin_ctz(bits);
            bits &= bits - 1;
            // Bit d stands for the entry d + 1 places newer, hence the index. For the weights
            // 0.25, 0.375 and 0.375, all keying one property, `left` is 0.375 for the oldest, 0.75
            // for the middle and 1 for the newest. The alphas are then 1, 0.5 and 0.25, and each
            // entry ends up with exactly its weight.
            left -= chain_[depth - 1 - static_cast<size_t>(d)]->weight_;
        }
        // When newer entries take everything, `left` is about 0 and the division must be avoided.
        // The cap at 1 absorbs rounding.
        const float alpha = left > 1e-6f ? std::min(1.0f, e->weight_ / left) : 0;
        if (alpha >= 1) {
            tl.apply(skeleton, last, time, nullptr, 1, b, direction);
            // At full alpha the rotation is set outright, so a later partial mix must not continue
            // from the old difference.
            e->turns_[i * 2 + 1] = std::numeric_limits<float>::quiet_NaN();
        } else if (tl.getKind() == Timeline::Kind::Bone) {
            static_cast<BoneTimeline&>(tl).applyMix(skeleton, time, alpha, b, direction, &e->turns_[i * 2]);
        } else {
            tl.apply(skeleton, last, time, nullptr, alpha, b, direction);
        }
    }
    // An outgoing entry has no keyed events in events_, so this can only report its completion,
    // and not even that when the mix over it has zero length.
    if (depth == 0 || chain_[depth - 1]->mixDuration_ > 0) queueEvents(e, time);
    events_.clear();
    e->nextAnimationLast_ = time;
    e->nextTrackLast_ = e->trackTime_;
}

void AnimationState::queueEvents(TrackEntry* entry, float animationTime) {
    const float start = entry->animationStart_, end = entry->animationEnd_, duration = end - start;
    const float trackLastWrapped = duration > 0 ? wrapTime(entry->trackLast_, duration) : 0;
    size_t i = 0, n = events_.size();
    // Events up to the end of the loop come before the complete notification...
    for (; i < n; ++i) {
        const Event* e = events_[i];
        if (e->time < trackLastWrapped) break;
        if (e->time > end) continue;
        queue(EventType::Event, entry, e);
    }
    bool complete;
    if (entry->loop_) complete = duration == 0 || trackLastWrapped > wrapTime(entry->trackTime_, duration);
    else complete = animationTime >= end && entry->animationLast_ < end;
    if (complete) queue(EventType::Complete, entry);
    // ...and those of the next loop after it.
    for (; i < n; ++i) {
        if (events_[i]->time < start) continue;
        queue(EventType::Event, entry, events_[i]);
    }
}

// The track must be in range, as the slot is not checked here; the callers have done so. The entry
// in the slot becomes the mixing source, and Interrupt is queued before Start so listeners hear of
// the old entry first.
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
    }
    queue(EventType::Start, current);
    modesDirty_ = true;
}

void AnimationState::clearNext(TrackEntry* entry) {
    // Waiting entries never started, so they get Dispose without End. Reading next_ after queueing
    // is fine because entries are recycled only in drain().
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
        // -1 is the value set by reset() and replaced by the first apply(). An entry that was
        // never shown has no pose to fade from, so mixing from it would bring in a pose nobody
        // saw.
        if (current->nextTrackLast_ == -1) {
            // Never applied: replace it outright, crossfading from what it was mixing from.
            *slot = current->mixingFrom_;
            if (current->mixingFrom_) current->mixingFrom_->mixingTo_ = nullptr;
            queue(EventType::Interrupt, current);
            queue(EventType::End, current);
            queue(EventType::Dispose, current);
            clearNext(current);
            current = current->mixingFrom_;
            // The entry now taken as the source was already interrupted when the replaced one
            // started, so it must not be told twice.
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
        // With a 2 s predecessor that does not loop, a mix of 0.2 and a delay of 0, the new entry
        // starts at 1.8, so the crossfade ends together with the old animation. The delay counts
        // in the predecessor's track time, and update() compares it with that.
        if (delay <= 0) delay = std::max(0.0f, delay + last->getTrackComplete() - entry->mixDuration_);
    }
    entry->delay_ = delay;
    return entry;
}

TrackEntry* AnimationState::setEmptyAnimation(int track, float mixDuration) {
    // The empty animation keys nothing, so as its mix advances the outgoing entry loses weight and
    // no other entry of the track takes over. Ending at the mix duration then lets update() empty
    // the track.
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
        // addAnimation() used the mix duration from the table, so the delay is worked out again
        // with the one given here. Without a predecessor the entry is already current and its
        // delay stays as passed.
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
        // Both links are cut as the walk goes, so a listener that gets one of these entries cannot
        // reach its former neighbours through them.
        entry->mixingFrom_ = nullptr;
        from->mixingTo_ = nullptr;
        entry = from;
    }
    tracks_[static_cast<size_t>(track)] = nullptr;
    modesDirty_ = true;
    drain();
}

void AnimationState::clearTracks() {
    // The old value is restored afterwards: when a listener calls this, the outer drain() is still
    // running and delivers the new items itself.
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
        // Tracks are visited from low to high, so at this point propertyIds_ holds just what the
        // lower tracks key.
        belowIds_ = propertyIds_;
        chain_.clear();
        for (; e; e = e->mixingFrom_) chain_.push_back(e);
        // Oldest first, the order in which applyMixed() lays them on, so that a claim always comes
        // from something applied earlier.
        for (size_t j = chain_.size(); j-- > 0;) computeModes(j);
    }
}

void AnimationState::computeModes(size_t depth) {
    TrackEntry* entry = chain_[depth];
    const auto& timelines = entry->animation_->getTimelines();
    entry->modes_.resize(timelines.size());
    entry->newer_.resize(timelines.size());
    for (size_t i = 0; i < timelines.size(); ++i) {
        const auto& ids = timelines[i]->getPropertyIds();
        uint8_t mode = 0;
        for (uint64_t id : ids) {
            if (std::binary_search(belowIds_.begin(), belowIds_.end(), id)) mode |= kClaimedBelow;
            auto it = std::lower_bound(propertyIds_.begin(), propertyIds_.end(), id);
            // Inserting at the lower bound keeps the list sorted, which both searches rely on.
            if (it != propertyIds_.end() && *it == id) mode |= kClaimed;
            else propertyIds_.insert(it, id);
        }
        uint32_t newer = 0;
        // The mask has 32 bits, so newer entries further away than that are not recorded.
        for (size_t d = 0; d < depth && d < 32; ++d)
            if (chain_[depth - 1 - d]->animation_->hasAnyProperty(ids)) newer |= 1u << d;
        entry->modes_[i] = mode;
        entry->newer_[i] = newer;
    }
}

// A nested call, made when a listener changes the state, returns at once. The loop here reads the
// queue size anew each time round, so it also delivers what that listener queued, in order and
// without recursion.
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
