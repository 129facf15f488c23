/*
 * Plays keyed animation onto a skeleton. The timelines store their keys in time order, and apply()
 * turns one moment into bone values, slot colours, attachments, vertices, draw order or constraint
 * settings, or collects the events just passed. Keys are filled in first and curves after them,
 * since a curve is worked out from the keys at both its ends. During playback search() picks the
 * key in force, valueAt() eases numbers towards the next key, and alpha, blend and direction
 * decide how the result joins the pose. That pose lives in the Skeleton and is shared, so later
 * timelines build on what earlier ones wrote.
 */
#include "engine/skeleton/Timeline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/skeleton/AngleWrap.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

// Gives the index of the last frame at or before `time`, or 0 when `time` lies before them all, so
// callers that care compare with frames_[0] themselves. Frame times must not fall from one frame
// to the next. With times 0, 1, 1, 2 and time 1 the answer is 2, the later of the equal keys.
int Timeline::search(float time) const {
    // Keyed animations have few frames per timeline: a forward scan beats a binary search there.
    const int n = getFrameCount();
    const float* f = frames_.data();
    // Times lie entries_ floats apart, because each frame's values follow its time.
    const int e = entries_;
    if (n > 16) {
        int lo = 0, hi = n - 1;  // invariant: f[lo] <= time (or lo == 0)
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            // mid is rounded up: with lo = 3 and hi = 4 it is 4. Rounded down it would stay 3, and
            // `lo = mid` would loop for ever.
            if (f[mid * e] <= time) lo = mid;
            else hi = mid - 1;
        }
        return lo;
    }
    // Frame 0 is not tested: a time before it stops at i = 1 and so returns 0.
    int i = 1;
    while (i < n && f[i * e] <= time) ++i;
    return i - 1;
}

// --- CurveTimeline ----------------------------------------------------------------------------

void CurveTimeline::setFrame(int frame, float time, const float* values) {
    // A frame is a run of entries_ floats, its time and then one value per channel: with two
    // channels, frame 2 starts at float 6. `values` must hold entries_ - 1 numbers.
    float* f = &frames_[static_cast<size_t>(frame) * entries_];
    f[0] = time;
    for (int c = 0; c < entries_ - 1; ++c) f[1 + c] = values[c];
}

namespace {

// The parameter s in [0, 1] at which the curve's time x(s) = 3(1-s)^2 s x1 + 3(1-s) s^2 x2 + s^3
// equals u (also in [0, 1]). x(s) never falls, so Newton's steps kept inside a shrinking bracket
// (halving it when a step would leave it) find the one root.
double solveBezierTime(double x1, double x2, double u) {
    const double a = 3 * x1 - 3 * x2 + 1, b = 3 * x2 - 6 * x1, c = 3 * x1;  // x(s) = ((a s + b) s + c) s
    // The root stays between lo and hi, since x(0) = 0 and x(1) = 1. Starting at s = u is exact
    // when the handles sit at 1/3 and 2/3: then a = b = 0, c = 1 and x(s) = s.
    double lo = 0, hi = 1, s = u;
    // Halving alone shrinks the bracket to about 9e-13 in 40 rounds, so the loop ends close to the
    // root even if no Newton's step is accepted.
    for (int i = 0; i < 40; ++i) {
        const double x = ((a * s + b) * s + c) * s - u;
        if (std::fabs(x) < 1e-12) break;
        if (x < 0) lo = s;
        else hi = s;
        const double dx = (3 * a * s + 2 * b) * s + c;
        // -1 lies outside the bracket and marks a slope too flat to divide by. The negated test
        // that follows sends it, and NaN, to the halving.
        double next = dx > 1e-12 ? s - x / dx : -1;
        if (!(next > lo && next < hi)) next = (lo + hi) / 2;
        if (hi - lo < 1e-12) break;
        s = next;
    }
    return s;
}

// After the handles, at kBezierGuesses + 1 equal steps of time, the curve's parameter there and
// how fast it moves with time (ds/dx = 1 / x'(s)): the two make a cubic through each step that
// lands within a hair of the parameter for any time between.
void fillBezierGuesses(float* h) {
    // h begins with the handles as x1, y1, x2, y2. Only the times shape the table, whose pairs (s,
    // ds/dx) start at h[4], so h needs 4 + 2 * (kBezierGuesses + 1) floats in all.
    const double x1 = h[0], x2 = h[2];
    const double a = 3 * x1 - 3 * x2 + 1, b = 3 * x2 - 6 * x1, c = 3 * x1;
    for (int k = 0; k <= CurveTimeline::kBezierGuesses; ++k) {
        const double s = solveBezierTime(x1, x2, k / double(CurveTimeline::kBezierGuesses));
        const double dx = (3 * a * s + 2 * b) * s + c;
        h[4 + 2 * k] = static_cast<float>(s);
        // x'(s) is 0 where a handle shares its key's time, for example at s = 0 when x1 = 0. The
        // slope is then capped at 1000 instead of dividing by zero; valueAt() checks its guess, so
        // a rough slope costs time rather than accuracy.
        h[5 + 2 * k] = static_cast<float>(dx > 1e-3 ? 1 / dx : 1e3);
    }
}

}  // namespace

// Curves one channel from `frame` to the next key, with handles given as absolute times and
// values. Both keys must already hold their final times, because the handles are stored as
// fractions of the span: between keys at 1 and 3, a handle at 1.5 becomes 0.25. A frame or channel
// out of range is ignored, and so is the last frame, which has no next key.
void CurveTimeline::setBezier(int frame, int channel, float cx1, float cy1, float cx2, float cy2) {
    const int channels = entries_ - 1;
    if (frame < 0 || frame + 1 >= getFrameCount() || channel < 0 || channel >= channels) return;
    const float* f0 = &frames_[static_cast<size_t>(frame) * entries_];
    const float* f1 = f0 + entries_;
    const float t0 = f0[0], t1 = f1[0];
    // There is no span to divide by. The negated test also drops NaN times, and the frame keeps
    // whatever curve it had.
    if (!(t1 > t0)) return;
    // A negative entry is not an offset but means that no handles are stored. There is one offset
    // per frame, so all its channels get their blocks together, side by side.
    if (curves_[frame] < 0) {
        // First Bézier on this frame: make room for every channel, a straight line until set.
        curves_[frame] = static_cast<int>(bezier_.size());
        // The offset was taken before growing, so it marks the start of the new blocks. Offsets
        // are kept rather than pointers because a resize may move the storage.
        bezier_.resize(bezier_.size() + static_cast<size_t>(channels) * kBezierFloats);
        for (int c = 0; c < channels; ++c) {
            float* out = &bezier_[static_cast<size_t>(curves_[frame]) + static_cast<size_t>(c) * kBezierFloats];
            const float v0 = f0[1 + c], v1 = f1[1 + c];
            // Handles at one and two thirds of both time and value reproduce the straight line:
            // from 0 to 9 their values are 3 and 6, and the curve at parameter p is 9p.
            out[0] = 1.0f / 3;
            out[1] = v0 + (v1 - v0) / 3;
            out[2] = 2.0f / 3;
            out[3] = v0 + (v1 - v0) * 2 / 3;
            fillBezierGuesses(out);
        }
    }
    // The handles' times as fractions of the key's span, held inside it so that the curve's time
    // only ever grows and each time has one value.
    float* out = &bezier_[static_cast<size_t>(curves_[frame]) + static_cast<size_t>(channel) * kBezierFloats];
    out[0] = std::clamp((cx1 - t0) / (t1 - t0), 0.0f, 1.0f);
    // Values are not clamped, so a curve may overshoot its two keys. Code that needs a range has
    // to clamp the result itself, as the slot colours do.
    out[1] = cy1;
    out[2] = std::clamp((cx2 - t0) / (t1 - t0), 0.0f, 1.0f);
    out[3] = cy2;
    fillBezierGuesses(out);
}

// Expects the frame that search() found for `time`. The last frame has no next key and holds its
// value; a stepped frame holds its own until the next key takes over.
float CurveTimeline::valueAt(int frame, int channel, float time) const {
    const float* f0 = &frames_[static_cast<size_t>(frame) * entries_];
    if (frame + 1 >= getFrameCount()) return f0[1 + channel];
    const int curve = curves_[frame];
    if (curve == kStepped) return f0[1 + channel];
    const float* f1 = f0 + entries_;
    const float span = f1[0] - f0[0];
    float t = span > 0 ? (time - f0[0]) / span : 0;
    if (!(t > 0)) t = 0;  // also NaN, from absurd key times
    else if (t > 1) t = 1;
    if (curve == kLinear) return f0[1 + channel] + (f1[1 + channel] - f0[1 + channel]) * t;
    // The curve runs from (0, v0) through the handles to (1, v1). Its parameter from the stored steps either side of t, checked against the curve's own time
    // (off by less than a millionth of the span, or solved with care), then the value there.
    const float* h = &bezier_[static_cast<size_t>(curve) + static_cast<size_t>(channel) * kBezierFloats];
    const float x1 = h[0], x2 = h[2];
    const float xa = 3 * x1 - 3 * x2 + 1, xb = 3 * x2 - 6 * x1, xc = 3 * x1;
    const float f = t * kBezierGuesses;
    // At t = 1, f equals kBezierGuesses. Capping k then picks the last step with u = 1, which
    // keeps g[2] and g[3] inside the table.
    const int k = std::min(static_cast<int>(f), kBezierGuesses - 1);
    const float* g = h + 4 + 2 * k;  // s, ds/dx at step k, then at step k + 1
    const float u = f - static_cast<float>(k), step = 1.0f / kBezierGuesses;
    const float u2 = u * u, u3 = u2 * u;
    // A cubic Hermite blend of the two stored points. The slopes are per unit of time while u runs
    // from 0 to 1 within one step, hence the factor `step`. It gives g[0] at u = 0 and g[2] at u =
    // 1, so neighbouring steps join up.
    float p = (2 * u3 - 3 * u2 + 1) * g[0] + (u3 - 2 * u2 + u) * step * g[1] + (-2 * u3 + 3 * u2) * g[2] +
              (u3 - u2) * step * g[3];
    const float e = ((xa * p + xb) * p + xc) * p - t;
    // The test is negated so that NaN goes on to the correction too.
    if (!(std::fabs(e) < 1e-6f)) {
        // Handles far apart bend the parameter too sharply for the steps: a Newton's step, and
        // where time barely moves the curve (a handle at the very end of the span) the careful
        // solver.
        const float dx = (3 * xa * p + 2 * xb) * p + xc;
        if (dx > 1e-3f) p -= e / dx;
        const float e2 = ((xa * p + xb) * p + xc) * p - t;
        // p is also rejected outside 0 to 1, where the polynomial may meet t at a point that is
        // not on the curve.
        if (!(std::fabs(e2) < 1e-6f) || !(p >= 0 && p <= 1)) p = static_cast<float>(solveBezierTime(x1, x2, t));
    }
    const float q = 1 - p, v0 = f0[1 + channel], v1 = f1[1 + channel];
    return q * q * q * v0 + 3 * q * q * p * h[1] + 3 * q * p * p * h[3] + p * p * p * v1;
}

// For a time before the first key search() gives 0 and valueAt() holds t at 0, so the first key's
// value comes back.
float CurveTimeline::getValue(float time, int channel) const { return valueAt(search(time), channel, time); }

// --- BoneTimeline -----------------------------------------------------------------------------

namespace {

Property toProperty(BoneProperty p) {
    switch (p) {
    case BoneProperty::Rotate: return Property::Rotate;
    case BoneProperty::X: return Property::X;
    case BoneProperty::Y: return Property::Y;
    case BoneProperty::ScaleX: return Property::ScaleX;
    case BoneProperty::ScaleY: return Property::ScaleY;
    case BoneProperty::ShearX: return Property::ShearX;
    default: return Property::ShearY;
    }
}

}  // namespace

BoneTimeline::BoneTimeline(int frameCount, int bone, BoneProperty first, int channels)
    : CurveTimeline(Kind::Bone, frameCount, channels), bone_(bone) {
    props_[0] = first;
    // A two-channel timeline relies on BoneProperty listing each Y straight after its X. With one
    // channel this entry is set, but apply() and applyMix() do not read it.
    props_[1] = static_cast<BoneProperty>(static_cast<int>(first) + 1);
    for (int c = 0; c < channels; ++c) ids_.push_back(propertyId(toProperty(props_[c]), bone));
}

namespace {

// Lays one keyed value on a bone property. Rotation, translation and shear are keyed as changes
// to the setup pose, scale as a factor of it.
template <bool kScale, bool kRotate>
inline void blendValue(float& cur, float base, float v, float alpha, MixBlend blend) {
    // Setup starts from the setup value, First and Replace move on from the current one, and Add
    // lays the change on top. With base 10, v 20, cur 18 and alpha 0.5 the target is 30: Setup
    // gives 20, Replace 24 and Add 28.
    const float target = kScale ? base * v : base + v;
    switch (blend) {
    case MixBlend::Setup: cur = base + (target - base) * alpha; break;
    case MixBlend::First:
    case MixBlend::Replace: {
        float d = target - cur;
        // From 170 to -170 d is -340, which wraps to 20; half alpha then gives 180 instead of
        // swinging back through 0.
        if (kRotate && (d > 180 || d < -180)) d = wrapDegrees(d);  // the short way round
        cur += d * alpha;
        break;
    }
    case MixBlend::Add: cur += (target - base) * alpha; break;
    }
}

// Used before the first key, when there is no keyed value to lay down. Replace and Add leave the
// current value as it stands.
inline void resetValue(float& cur, float base, float alpha, MixBlend blend) {
    if (blend == MixBlend::Setup) cur = base;
    else if (blend == MixBlend::First) cur += (base - cur) * alpha;
}

}  // namespace

// Looks up the live values and their setup values first, so that the blending need not know which
// property it treats. Rotation picks its short way afresh on each call; applyMix() is the one that
// remembers the direction.
void BoneTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha, MixBlend blend,
                         MixDirection) {
    Bone& bone = skeleton.getBones()[static_cast<size_t>(bone_)];
    const BoneData& setup = *bone.data;
    // entries_ counts the time as well, so 3 means two channels.
    const bool two = entries_ == 3;
    float* cur[2];
    float base[2];
    for (int c = 0; c < (two ? 2 : 1); ++c) {
        switch (props_[c]) {
        case BoneProperty::Rotate:
            cur[c] = &bone.rotation;
            base[c] = setup.rotation;
            break;
        case BoneProperty::X:
            cur[c] = &bone.x;
            base[c] = setup.x;
            break;
        case BoneProperty::Y:
            cur[c] = &bone.y;
            base[c] = setup.y;
            break;
        case BoneProperty::ScaleX:
            cur[c] = &bone.scaleX;
            base[c] = setup.scaleX;
            break;
        case BoneProperty::ScaleY:
            cur[c] = &bone.scaleY;
            base[c] = setup.scaleY;
            break;
        case BoneProperty::ShearX:
            cur[c] = &bone.shearX;
            base[c] = setup.shearX;
            break;
        default:
            cur[c] = &bone.shearY;
            base[c] = setup.shearY;
            break;
        }
    }
    if (time < frames_[0]) {
        resetValue(*cur[0], base[0], alpha, blend);
        if (two) resetValue(*cur[1], base[1], alpha, blend);
        return;
    }
    const int frame = search(time);
    const BoneProperty p = props_[0];
    const bool scale = p == BoneProperty::ScaleX || p == BoneProperty::ScaleY;
    if (p == BoneProperty::Rotate) {
        blendValue<false, true>(*cur[0], base[0], valueAt(frame, 0, time), alpha, blend);
        return;
    }
    for (int c = 0; c < (two ? 2 : 1); ++c) {
        float v = valueAt(frame, c, time);
        if (scale) blendValue<true, false>(*cur[c], base[c], v, alpha, blend);
        else blendValue<false, false>(*cur[c], base[c], v, alpha, blend);
    }
}

// Differs from apply() for rotation and scale, where a mix could flip direction or pass through
// zero; Add and the other properties are passed on. `turn` points to two floats that the caller
// keeps between frames: the total turn and the last raw difference. NaN in turn[1] starts afresh.
void BoneTimeline::applyMix(Skeleton& skeleton, float time, float alpha, MixBlend blend, MixDirection direction,
                            float* turn) {
    const BoneProperty p = props_[0];
    const bool scale = p == BoneProperty::ScaleX || p == BoneProperty::ScaleY;
    if (blend == MixBlend::Add || (p != BoneProperty::Rotate && !scale)) {
        apply(skeleton, -1, time, nullptr, alpha, blend, direction);
        return;
    }
    Bone& bone = skeleton.getBones()[static_cast<size_t>(bone_)];
    const BoneData& setup = *bone.data;
    const bool before = time < frames_[0];
    // Add has already gone to apply(), so it is Replace that leaves here: before the first key it
    // has nothing to lay down.
    if (before && blend != MixBlend::Setup && blend != MixBlend::First) return;
    const int frame = before ? 0 : search(time);
    if (p == BoneProperty::Rotate) {
        float& cur = bone.rotation;
        if (before && blend == MixBlend::Setup) {
            cur = setup.rotation;
            return;
        }
        const float from = blend == MixBlend::Setup ? setup.rotation : cur;
        const float to = before ? setup.rotation : setup.rotation + valueAt(frame, 0, time);
        const float diff = to - from;
        float total;
        // Wrapping only the change since the last call lets the turn grow past 180 degrees. If the
        // raw difference goes from 170 to -170, the change of -340 wraps to 20 and the total
        // becomes 190; wrapping the difference itself would make the bone jump to the other side.
        if (std::isnan(turn[1])) total = wrapDegrees(diff);
        else total = turn[0] + wrapDegrees(diff - turn[1]);  // continue from last frame's turn
        turn[0] = total;
        turn[1] = diff;
        cur = from + total * alpha;
        return;
    }
    const int channels = entries_ - 1;
    for (int c = 0; c < channels; ++c) {
        const bool x = props_[c] == BoneProperty::ScaleX;
        float& cur = x ? bone.scaleX : bone.scaleY;
        const float base = x ? setup.scaleX : setup.scaleY;
        if (before && blend == MixBlend::Setup) {
            cur = base;
            continue;
        }
        const float target = before ? base : base * valueAt(frame, c, time);
        float from = blend == MixBlend::Setup ? base : cur;
        // Mixing scales of opposite sign would squash the bone through zero. On the way in the
        // current value takes the target's sign at once: from 2 to -1 at alpha 0.5 gives -1.5. On
        // the way out the target takes the current sign, so -1 mixed with 1 stays -1.
        if (direction == MixDirection::In) {
            from = std::copysign(std::fabs(from), target);
            cur = from + (target - from) * alpha;
        } else {
            cur = from + (std::copysign(std::fabs(target), from) - from) * alpha;
        }
    }
}

// --- SlotColorTimeline ------------------------------------------------------------------------

SlotColorTimeline::SlotColorTimeline(int frameCount, int slot, Channels channels)
    : CurveTimeline(Kind::SlotColor, frameCount, channelsOf(channels)), slot_(slot), channels_(channels) {
    // One id for each group of channels keyed: Rgba2 registers Rgb, Alpha and Rgb2, while Alpha
    // registers itself alone.
    if (channels != Channels::Alpha) ids_.push_back(propertyId(Property::Rgb, slot));
    if (channels != Channels::Rgb && channels != Channels::Rgb2) ids_.push_back(propertyId(Property::Alpha, slot));
    if (channels == Channels::Rgba2 || channels == Channels::Rgb2) ids_.push_back(propertyId(Property::Rgb2, slot));
}

void SlotColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                              MixBlend blend, MixDirection) {
    Slot& slot = skeleton.getSlots()[static_cast<size_t>(slot_)];
    const Color4F& setup = slot.data->color;
    const Color4F& setupDark = slot.data->dark;
    // Every channel this timeline may key, light then dark; `map` picks this timeline's ones.
    float* cur[7] = {&slot.color.r, &slot.color.g, &slot.color.b, &slot.color.a,
                     &slot.dark.r,  &slot.dark.g,  &slot.dark.b};
    const float base[7] = {setup.r, setup.g, setup.b, setup.a, setupDark.r, setupDark.g, setupDark.b};
    // Each list gives, for a keyed channel, its place in cur and base. For Rgb2, channel 3 maps to
    // 4, the dark red, stepping over the light alpha at 3. The order must match the order of the
    // values in the frames.
    static constexpr int kRgba[] = {0, 1, 2, 3}, kRgb[] = {0, 1, 2}, kAlpha[] = {3}, kRgba2[] = {0, 1, 2, 3, 4, 5, 6},
                         kRgb2[] = {0, 1, 2, 4, 5, 6};
    const int* map = channels_ == Channels::Rgba    ? kRgba
                     : channels_ == Channels::Rgb   ? kRgb
                     : channels_ == Channels::Alpha ? kAlpha
                     : channels_ == Channels::Rgba2 ? kRgba2
                                                    : kRgb2;
    const int count = entries_ - 1;
    const bool before = time < frames_[0];
    const int frame = before ? 0 : search(time);
    for (int c = 0; c < count; ++c) {
        const int k = map[c];
        if (before) {
            // Replace and Add leave the colour alone before the first key.
            if (blend == MixBlend::Setup) *cur[k] = base[k];
            else if (blend == MixBlend::First) *cur[k] += (base[k] - *cur[k]) * alpha;
            continue;
        }
        // A Bézier curve can overshoot its keys, which would take a colour out of range.
        float target = std::clamp(valueAt(frame, c, time), 0.0f, 1.0f);
        // At full alpha the starting value has no weight, so the blend mode makes no difference.
        // Below that Add mixes just as First and Replace do; colours are not summed.
        if (alpha >= 1) *cur[k] = target;
        else if (blend == MixBlend::Setup) *cur[k] = base[k] + (target - base[k]) * alpha;
        else *cur[k] += (target - *cur[k]) * alpha;
    }
}

// --- AttachmentTimeline -----------------------------------------------------------------------

AttachmentTimeline::AttachmentTimeline(int frameCount, int slot)
    : Timeline(Kind::Attachment, frameCount, 1), slot_(slot), names_(frameCount), hide_(frameCount, 0) {
    ids_.push_back(propertyId(Property::Attachment, slot));
}

// `hide` is kept apart from the name: a hiding frame passes an empty key on, whatever name it
// carries.
void AttachmentTimeline::setFrame(int frame, float time, std::string name, bool hide) {
    frames_[frame] = time;
    names_[frame] = std::move(name);
    hide_[frame] = hide ? 1 : 0;
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float, MixBlend blend,
                               MixDirection direction) {
    Slot& slot = skeleton.getSlots()[static_cast<size_t>(slot_)];
    // An attachment cannot be half shown, so alpha plays no part. Keys are not played on the way
    // out: Setup then returns to the setup attachment, while First does so only on the way in,
    // before the first key.
    if (direction == MixDirection::Out || time < frames_[0]) {
        if (blend == MixBlend::Setup || (blend == MixBlend::First && direction == MixDirection::In))
            skeleton.setSlotAttachment(slot, slot.data->attachmentName);
        return;
    }
    int frame = search(time);
    skeleton.setSlotAttachment(slot, hide_[frame] ? std::string_view() : std::string_view(names_[frame]));
}

// --- DrawOrderTimeline ------------------------------------------------------------------------

DrawOrderTimeline::DrawOrderTimeline(int frameCount) : Timeline(Kind::DrawOrder, frameCount, 1), orders_(frameCount) {
    ids_.push_back(propertyId(Property::DrawOrder, 0));
}

// drawOrder[i] is the index of the slot put at position i, so {2, 0, 1} puts slot 2 at position 0.
// An empty list stands for the setup order.
void DrawOrderTimeline::setFrame(int frame, float time, std::vector<int> drawOrder) {
    frames_[frame] = time;
    orders_[frame] = std::move(drawOrder);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float, MixBlend blend,
                              MixDirection direction) {
    auto& order = skeleton.getDrawOrder();
    auto& slots = skeleton.getSlots();
    auto setup = [&]() {
        // The order holds pointers into the skeleton's slot vector. It needs at least as many
        // places as there are slots, and the slots must not move in memory while it is in use.
        for (size_t i = 0; i < slots.size(); ++i) order[i] = &slots[i];
    };
    if (direction == MixDirection::Out || time < frames_[0]) {
        if (blend == MixBlend::Setup || (blend == MixBlend::First && direction == MixDirection::In)) setup();
        return;
    }
    const auto& o = orders_[static_cast<size_t>(search(time))];
    if (o.empty()) {
        setup();
        return;
    }
    // A list shorter than the order leaves the remaining positions as they were.
    for (size_t i = 0; i < o.size() && i < order.size(); ++i) order[i] = &slots[static_cast<size_t>(o[i])];
}

// --- DeformTimeline ---------------------------------------------------------------------------

DeformTimeline::DeformTimeline(int frameCount, int slot, const VertexAttachment* attachment)
    : CurveTimeline(Kind::Deform, frameCount, 1), slot_(slot), attachment_(attachment), vertices_(frameCount) {
    // Packs the attachment's id above the low 11 bits, which hold the slot: id 3 on slot 5 gives 3
    // * 2048 + 5 = 6149. `attachment` is read here and so must not be null.
    ids_.push_back(propertyId(Property::Deform, (attachment->id << 11) | (slot & 0x7ff)));
}

void DeformTimeline::setFrame(int frame, float time, std::vector<float> vertices) {
    // The keyed number is the frame's own index, so the curve between two frames runs from `frame`
    // to `frame + 1` and apply() can read off how far it has come. Bézier handles for this
    // timeline must use the same units.
    const float index = static_cast<float>(frame);
    CurveTimeline::setFrame(frame, time, &index);
    vertices_[static_cast<size_t>(frame)] = std::move(vertices);
}

void DeformTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                           MixBlend blend, MixDirection) {
    Slot& slot = skeleton.getSlots()[static_cast<size_t>(slot_)];
    const auto* shown = asVertexAttachment(slot.attachment);
    // The match is on timelineAttachment, so a mesh that points to the keyed attachment plays
    // these keys even when it is a different one.
    if (!shown || shown->timelineAttachment != attachment_) return;
    const size_t n = static_cast<size_t>(shown->deformLength());
    auto& deform = slot.deform;
    if (deform.size() != n) {
        // Nothing deformed yet: start from the setup vertices (offsets 0 for weighted ones).
        if (time < frames_[0] && blend != MixBlend::First) return;
        // Whatever the caller asked for, the first deform is mixed from the setup vertices,
        // because the slot has no usable current ones to start from.
        blend = MixBlend::Setup;
    }
    const bool weighted = shown->isWeighted();
    auto setupAt = [&](size_t i) { return weighted ? 0.0f : shown->vertices[i]; };
    if (time < frames_[0]) {
        // An empty deform means the setup vertices, so clearing it is a full reset. First with a
        // smaller alpha moves only part of the way back.
        if (blend == MixBlend::Setup || (blend == MixBlend::First && alpha >= 1)) {
            deform.clear();
        } else if (blend == MixBlend::First && deform.size() == n) {
            for (size_t i = 0; i < n; ++i) deform[i] += (setupAt(i) - deform[i]) * alpha;
        }
        return;
    }
    const int frame = search(time);
    const std::vector<float>& v0 = vertices_[static_cast<size_t>(frame)];
    const std::vector<float>* v1 = frame + 1 < getFrameCount() ? &vertices_[static_cast<size_t>(frame) + 1] : nullptr;
    if (v0.size() != n || (v1 && v1->size() != n)) return;  // keyed for another shape of the mesh
    // Halfway along a linear stretch from frame 2, valueAt() gives 2.5 and percent is 0.5. A
    // Bézier curve may take it below 0 or above 1, which carries the vertices past their keys.
    const float percent = v1 ? valueAt(frame, 0, time) - static_cast<float>(frame) : 0;
    if (deform.size() != n) {
        deform.resize(n);
        for (size_t i = 0; i < n; ++i) deform[i] = setupAt(i);
    }
    for (size_t i = 0; i < n; ++i) {
        const float v = v1 ? v0[i] + ((*v1)[i] - v0[i]) * percent : v0[i];
        // With setup 10, key 14, current 12 and alpha 0.5, Setup gives 12, Replace 13 and Add 14.
        // Weighted meshes use 0 as the setup value, since their keys are offsets.
        switch (blend) {
        case MixBlend::Setup: deform[i] = alpha >= 1 ? v : setupAt(i) + (v - setupAt(i)) * alpha; break;
        case MixBlend::First:
        case MixBlend::Replace: deform[i] += (v - deform[i]) * alpha; break;
        case MixBlend::Add: deform[i] += (v - setupAt(i)) * alpha; break;
        }
    }
}

// --- SequenceTimeline -------------------------------------------------------------------------

namespace {
const Sequence* sequenceOf(const Attachment* a) {
    if (!a) return nullptr;
    if (a->getType() == Attachment::Type::Region) return static_cast<const RegionAttachment*>(a)->sequence.get();
    if (a->getType() == Attachment::Type::Mesh) return static_cast<const MeshAttachment*>(a)->sequence.get();
    return nullptr;
}
}  // namespace

SequenceTimeline::SequenceTimeline(int frameCount, int slot, const Attachment* attachment)
    : Timeline(Kind::Sequence, frameCount, 1),
      slot_(slot),
      attachment_(attachment),
      modes_(frameCount),
      indices_(frameCount),
      delays_(frameCount) {
    const auto* va = asVertexAttachment(attachment);
    // An attachment that is not a vertex attachment is told apart by bits of its address, so this
    // id changes between runs and must not be stored. Keeping 20 bits leaves room for the shift by
    // 11 within a positive int.
    const int id = va ? va->id : static_cast<int>(reinterpret_cast<uintptr_t>(attachment) >> 4 & 0xfffff);
    ids_.push_back(propertyId(Property::Sequence, (id << 11) | (slot & 0x7ff)));
}

void SequenceTimeline::setFrame(int frame, float time, int mode, int index, float delay) {
    frames_[static_cast<size_t>(frame)] = time;
    modes_[static_cast<size_t>(frame)] = mode;
    indices_[static_cast<size_t>(frame)] = index;
    delays_[static_cast<size_t>(frame)] = delay;
}

void SequenceTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float, MixBlend blend,
                             MixDirection direction) {
    Slot& slot = skeleton.getSlots()[static_cast<size_t>(slot_)];
    // The very attachment keyed must be on show. Unlike deforms, a mesh that only shares its
    // timelines does not match.
    if (slot.attachment != attachment_) return;
    const Sequence* seq = sequenceOf(attachment_);
    if (!seq) return;
    if (direction == MixDirection::Out || time < frames_[0]) {
        // Here both modes go back to the setup frame, on the way out as well; Replace and Add keep
        // the frame last set.
        if (blend == MixBlend::Setup || blend == MixBlend::First) slot.sequenceIndex = -1;
        return;
    }
    const size_t frame = static_cast<size_t>(search(time));
    using Mode = Sequence::Mode;
    const Mode mode = static_cast<Mode>(modes_[frame]);
    int index = indices_[frame];
    const int count = static_cast<int>(seq->regions.size());
    const float delay = delays_[frame];
    if (mode != Mode::Hold && count > 0) {
        // The small addition stops rounding from holding a frame back: a quotient of 2.99999
        // counts as 3 steps. Without a positive delay the keyed index does not advance.
        if (delay > 0) index += static_cast<int>((time - frames_[frame]) / delay + 0.0001f);
        // Length of one trip there and back without repeating the ends. Four images give 6, the
        // run 0 1 2 3 2 1: index 4 is past the end and becomes 6 - 4 = 2. One image gives 0, which
        // must not reach the modulo.
        const int bounce = count * 2 - 2;
        switch (mode) {
        case Mode::Once: index = std::min(count - 1, index); break;
        case Mode::Loop: index %= count; break;
        case Mode::Pingpong:
            index = bounce == 0 ? 0 : index % bounce;
            if (index >= count) index = bounce - index;
            break;
        // Counts down from the last image and stays at the first: of four images, index 1 shows 2
        // and index 5 shows 0.
        case Mode::OnceReverse: index = std::max(count - 1 - index, 0); break;
        case Mode::LoopReverse: index = count - 1 - index % count; break;
        case Mode::PingpongReverse:
            // The same trip started at its far end: with four images, indices 0 to 4 show 3, 2, 1,
            // 0, 1.
            index = bounce == 0 ? 0 : (index + count - 1) % bounce;
            if (index >= count) index = bounce - index;
            break;
        default: break;
        }
    }
    slot.sequenceIndex = index;
}

// --- ConstraintTimeline -----------------------------------------------------------------------

ConstraintTimeline::ConstraintTimeline(int frameCount, Which which, int constraint)
    : CurveTimeline(Kind::Constraint, frameCount, channelsOf(which)), which_(which), constraint_(constraint) {
    // Indexed by the value of `which`, so this list must stay in the order of the Which enum.
    static const Property kinds[] = {Property::IkConstraint, Property::TransformConstraint, Property::PathPosition,
                                     Property::PathSpacing, Property::PathMix};
    ids_.push_back(propertyId(kinds[static_cast<int>(which)], constraint));
    if (which == Which::Ik) {
        bend_.assign(static_cast<size_t>(frameCount), 1);
        compress_.assign(static_cast<size_t>(frameCount), 0);
        stretch_.assign(static_cast<size_t>(frameCount), 0);
    }
}

// Valid only on an Ik timeline; the flag arrays are empty for the other kinds.
void ConstraintTimeline::setIkFlags(int frame, int bendDirection, bool compress, bool stretch) {
    bend_[static_cast<size_t>(frame)] = bendDirection;
    compress_[static_cast<size_t>(frame)] = compress;
    stretch_[static_cast<size_t>(frame)] = stretch;
}

void ConstraintTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                               MixBlend blend, MixDirection direction) {
    float* cur[6] = {};
    float base[6] = {};
    const size_t c = static_cast<size_t>(constraint_);
    IkConstraint* ik = nullptr;
    // Points cur and base at the live and setup values, in the order in which the frames store
    // their channels. A constraint index beyond the skeleton's list makes the whole call do
    // nothing.
    switch (which_) {
    case Which::Ik: {
        if (c >= skeleton.getIkConstraints().size()) return;
        ik = &skeleton.getIkConstraints()[c];
        cur[0] = &ik->mix;
        cur[1] = &ik->softness;
        base[0] = ik->getData().mix;
        base[1] = ik->getData().softness;
        break;
    }
    case Which::Transform: {
        if (c >= skeleton.getTransformConstraints().size()) return;
        TransformConstraint& t = skeleton.getTransformConstraints()[c];
        const TransformConstraintData& d = t.getData();
        float* v[6] = {&t.mixRotate, &t.mixX, &t.mixY, &t.mixScaleX, &t.mixScaleY, &t.mixShearY};
        const float b[6] = {d.mixRotate, d.mixX, d.mixY, d.mixScaleX, d.mixScaleY, d.mixShearY};
        for (int k = 0; k < 6; ++k) {
            cur[k] = v[k];
            base[k] = b[k];
        }
        break;
    }
    // The three path kinds share one constraint but key different parts of it, so they can run
    // side by side.
    default: {
        if (c >= skeleton.getPathConstraints().size()) return;
        PathConstraint& p = skeleton.getPathConstraints()[c];
        const PathConstraintData& d = p.getData();
        if (which_ == Which::PathPosition) {
            cur[0] = &p.position;
            base[0] = d.position;
        } else if (which_ == Which::PathSpacing) {
            cur[0] = &p.spacing;
            base[0] = d.spacing;
        } else {
            cur[0] = &p.mixRotate;
            cur[1] = &p.mixX;
            cur[2] = &p.mixY;
            base[0] = d.mixRotate;
            base[1] = d.mixX;
            base[2] = d.mixY;
        }
        break;
    }
    }
    const int channels = entries_ - 1;
    if (time < frames_[0]) {
        for (int k = 0; k < channels; ++k) {
            if (blend == MixBlend::Setup) *cur[k] = base[k];
            else if (blend == MixBlend::First) *cur[k] += (base[k] - *cur[k]) * alpha;
        }
        // The loop covers only mix and softness, so the constraint's own reset is run as well.
        if (ik && blend == MixBlend::Setup) ik->setToSetupPose();
        return;
    }
    const int frame = search(time);
    for (int k = 0; k < channels; ++k) {
        const float v = valueAt(frame, k, time);
        // Any mode other than Setup, Add included, moves from the current value towards the key.
        if (blend == MixBlend::Setup) *cur[k] = base[k] + (v - base[k]) * alpha;
        else *cur[k] += (v - *cur[k]) * alpha;
    }
    if (ik) {
        // Flags cannot be blended, so on the way in they switch at the key whatever alpha is. On
        // the way out Setup restores them and the other modes leave them as they are.
        if (direction == MixDirection::In) {
            ik->bendDirection = bend_[static_cast<size_t>(frame)];
            ik->compress = compress_[static_cast<size_t>(frame)];
            ik->stretch = stretch_[static_cast<size_t>(frame)];
        } else if (blend == MixBlend::Setup) {
            ik->bendDirection = ik->getData().bendDirection;
            ik->compress = ik->getData().compress;
            ik->stretch = ik->getData().stretch;
        }
    }
}

// --- EventTimeline ----------------------------------------------------------------------------

EventTimeline::EventTimeline(int frameCount) : Timeline(Kind::Event, frameCount, 1), events_(frameCount) {
    ids_.push_back(propertyId(Property::Event, 0));
}

// The frame's time is taken from the event itself, so the two cannot disagree when set here.
void EventTimeline::setFrame(int frame, Event event) {
    frames_[frame] = event.time;
    events_[frame] = std::move(event);
}

// Collects the events after lastTime up to and including `time`, so that back-to-back calls report
// each one once. The pointers lead into events_: the timeline must outlive their use, and its
// frames must not be set again meanwhile.
void EventTimeline::apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* out, float alpha,
                          MixBlend blend, MixDirection direction) {
    if (!out) return;
    const int n = getFrameCount();
    if (n == 0) return;
    // With events at 0, 0.5 and 1, going from 0.8 to 0.2 reports the one at 1 in the inner call
    // and then the one at 0.
    if (lastTime > time) {
        // Wrapped around a loop: first the events after lastTime up to the end, then from the start.
        apply(skeleton, lastTime, FLT_MAX, out, alpha, blend, direction);
        // -1 lies before the start of the animation, so an event at time 0 is reported again after
        // the wrap.
        lastTime = -1;
    } else if (lastTime >= frames_[n - 1]) {
        return;
    }
    if (time < frames_[0]) return;
    int i = 0;
    if (lastTime >= frames_[0]) {
        i = search(lastTime) + 1;  // first frame strictly after lastTime
    }
    // Events that share a time are reported together, in frame order.
    for (; i < n && frames_[i] <= time; ++i) out->push_back(&events_[i]);
}

}  // namespace engine::skel
