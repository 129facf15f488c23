#include "engine/skeleton/Timeline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

int Timeline::search(float time) const {
    // Keyed animations have few frames per timeline: a forward scan beats a binary search there.
    const int n = getFrameCount();
    const float* f = frames_.data();
    const int e = entries_;
    if (n > 16) {
        int lo = 0, hi = n - 1;  // invariant: f[lo] <= time (or lo == 0)
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            if (f[mid * e] <= time) lo = mid; else hi = mid - 1;
        }
        return lo;
    }
    int i = 1;
    while (i < n && f[i * e] <= time) ++i;
    return i - 1;
}

// --- CurveTimeline ----------------------------------------------------------------------------

void CurveTimeline::setFrame(int frame, float time, const float* values) {
    float* f = &frames_[static_cast<size_t>(frame) * entries_];
    f[0] = time;
    for (int c = 0; c < entries_ - 1; ++c) f[1 + c] = values[c];
}

void CurveTimeline::setBezier(int frame, int channel, float cx1, float cy1, float cx2, float cy2) {
    const int channels = entries_ - 1;
    if (frame < 0 || frame + 1 >= getFrameCount() || channel < 0 || channel >= channels) return;
    const float* f0 = &frames_[static_cast<size_t>(frame) * entries_];
    const float* f1 = f0 + entries_;
    const float t0 = f0[0], t1 = f1[0];
    if (curves_[frame] < 0) {
        // First Bézier on this frame: make room for every channel, linear until set.
        curves_[frame] = static_cast<int>(bezier_.size());
        bezier_.resize(bezier_.size() + static_cast<size_t>(channels) * kBezierSamples * 2);
        for (int c = 0; c < channels; ++c) {
            float* out = &bezier_[static_cast<size_t>(curves_[frame]) + static_cast<size_t>(c) * kBezierSamples * 2];
            for (int k = 0; k < kBezierSamples; ++k) {
                float t = (k + 1) / float(kBezierSamples + 1);
                out[k * 2] = t0 + (t1 - t0) * t;
                out[k * 2 + 1] = f0[1 + c] + (f1[1 + c] - f0[1 + c]) * t;
            }
        }
    }
    // Keep x monotonic so that the time lookup is well defined.
    cx1 = std::clamp(cx1, t0, t1);
    cx2 = std::clamp(cx2, t0, t1);
    const float v0 = f0[1 + channel], v1 = f1[1 + channel];
    float* out = &bezier_[static_cast<size_t>(curves_[frame]) + static_cast<size_t>(channel) * kBezierSamples * 2];
    for (int k = 0; k < kBezierSamples; ++k) {
        float t = (k + 1) / float(kBezierSamples + 1), u = 1 - t;
        float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        out[k * 2] = w0 * t0 + w1 * cx1 + w2 * cx2 + w3 * t1;
        out[k * 2 + 1] = w0 * v0 + w1 * cy1 + w2 * cy2 + w3 * v1;
    }
}

float CurveTimeline::valueAt(int frame, int channel, float time) const {
    const float* f0 = &frames_[static_cast<size_t>(frame) * entries_];
    if (frame + 1 >= getFrameCount()) return f0[1 + channel];
    const int curve = curves_[frame];
    if (curve == kStepped) return f0[1 + channel];
    const float* f1 = f0 + entries_;
    if (curve == kLinear) {
        float span = f1[0] - f0[0];
        float t = span > 0 ? (time - f0[0]) / span : 0;
        return f0[1 + channel] + (f1[1 + channel] - f0[1 + channel]) * t;
    }
    const float* s = &bezier_[static_cast<size_t>(curve) + static_cast<size_t>(channel) * kBezierSamples * 2];
    float px = f0[0], py = f0[1 + channel];
    for (int k = 0; k < kBezierSamples; ++k) {
        float x = s[k * 2], y = s[k * 2 + 1];
        if (x >= time) {
            float span = x - px;
            return span > 0 ? py + (y - py) * (time - px) / span : y;
        }
        px = x;
        py = y;
    }
    float span = f1[0] - px;
    return span > 0 ? py + (f1[1 + channel] - py) * (time - px) / span : f1[1 + channel];
}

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

// The same turn as d, between -180 and 180 degrees: mixing takes the short way round.
float wrapDegrees(float d) { return std::remainder(d, 360.0f); }

}  // namespace

BoneTimeline::BoneTimeline(int frameCount, int bone, BoneProperty first, int channels)
    : CurveTimeline(Kind::Bone, frameCount, channels), bone_(bone) {
    props_[0] = first;
    props_[1] = static_cast<BoneProperty>(static_cast<int>(first) + 1);
    for (int c = 0; c < channels; ++c) ids_.push_back(propertyId(toProperty(props_[c]), bone));
}

void BoneTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                         MixBlend blend, MixDirection) {
    Bone& bone = skeleton.getBones()[static_cast<size_t>(bone_)];
    const BoneData& setup = *bone.data;
    const int channels = entries_ - 1;
    const bool before = time < frames_[0];
    const int frame = before ? 0 : search(time);
    for (int c = 0; c < channels; ++c) {
        float* cur;
        float base;
        bool scale = false;
        switch (props_[c]) {
            case BoneProperty::Rotate: cur = &bone.rotation; base = setup.rotation; break;
            case BoneProperty::X: cur = &bone.x; base = setup.x; break;
            case BoneProperty::Y: cur = &bone.y; base = setup.y; break;
            case BoneProperty::ScaleX: cur = &bone.scaleX; base = setup.scaleX; scale = true; break;
            case BoneProperty::ScaleY: cur = &bone.scaleY; base = setup.scaleY; scale = true; break;
            case BoneProperty::ShearX: cur = &bone.shearX; base = setup.shearX; break;
            default: cur = &bone.shearY; base = setup.shearY; break;
        }
        if (before) {
            if (blend == MixBlend::Setup) *cur = base;
            else if (blend == MixBlend::First) *cur += (base - *cur) * alpha;
            continue;
        }
        const float v = valueAt(frame, c, time);
        // Rotation, translation and shear are keyed as changes to the setup pose, scale as a factor.
        const float target = scale ? base * v : base + v;
        switch (blend) {
            case MixBlend::Setup:
                *cur = base + (target - base) * alpha;
                break;
            case MixBlend::First:
            case MixBlend::Replace:
                if (props_[c] == BoneProperty::Rotate) *cur += wrapDegrees(target - *cur) * alpha;
                else *cur += (target - *cur) * alpha;
                break;
            case MixBlend::Add:
                *cur += (target - base) * alpha;
                break;
        }
    }
}

// --- SlotColorTimeline ------------------------------------------------------------------------

SlotColorTimeline::SlotColorTimeline(int frameCount, int slot, Channels channels)
    : CurveTimeline(Kind::SlotColor, frameCount, channels == Channels::Rgba ? 4 : channels == Channels::Rgb ? 3 : 1),
      slot_(slot), channels_(channels) {
    if (channels != Channels::Alpha) ids_.push_back(propertyId(Property::Rgb, slot));
    if (channels != Channels::Rgb) ids_.push_back(propertyId(Property::Alpha, slot));
}

void SlotColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                              MixBlend blend, MixDirection) {
    Slot& slot = skeleton.getSlots()[static_cast<size_t>(slot_)];
    const Color4F& setup = slot.data->color;
    float* cur[4] = {&slot.color.r, &slot.color.g, &slot.color.b, &slot.color.a};
    const float base[4] = {setup.r, setup.g, setup.b, setup.a};
    const int first = channels_ == Channels::Alpha ? 3 : 0;
    const int count = entries_ - 1;
    const bool before = time < frames_[0];
    const int frame = before ? 0 : search(time);
    for (int c = 0; c < count; ++c) {
        int k = first + c;
        if (before) {
            if (blend == MixBlend::Setup) *cur[k] = base[k];
            else if (blend == MixBlend::First) *cur[k] += (base[k] - *cur[k]) * alpha;
            continue;
        }
        float target = std::clamp(valueAt(frame, c, time), 0.0f, 1.0f);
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

void AttachmentTimeline::setFrame(int frame, float time, std::string name, bool hide) {
    frames_[frame] = time;
    names_[frame] = std::move(name);
    hide_[frame] = hide ? 1 : 0;
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float,
                               MixBlend blend, MixDirection direction) {
    Slot& slot = skeleton.getSlots()[static_cast<size_t>(slot_)];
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

void DrawOrderTimeline::setFrame(int frame, float time, std::vector<int> drawOrder) {
    frames_[frame] = time;
    orders_[frame] = std::move(drawOrder);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float, MixBlend blend,
                              MixDirection direction) {
    auto& order = skeleton.getDrawOrder();
    auto& slots = skeleton.getSlots();
    auto setup = [&]() {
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
    for (size_t i = 0; i < o.size() && i < order.size(); ++i) order[i] = &slots[static_cast<size_t>(o[i])];
}

// --- EventTimeline ----------------------------------------------------------------------------

EventTimeline::EventTimeline(int frameCount) : Timeline(Kind::Event, frameCount, 1), events_(frameCount) {
    ids_.push_back(propertyId(Property::Event, 0));
}

void EventTimeline::setFrame(int frame, Event event) {
    frames_[frame] = event.time;
    events_[frame] = std::move(event);
}

void EventTimeline::apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* out, float alpha,
                          MixBlend blend, MixDirection direction) {
    if (!out) return;
    const int n = getFrameCount();
    if (n == 0) return;
    if (lastTime > time) {
        // Wrapped around a loop: first the events after lastTime up to the end, then from the start.
        apply(skeleton, lastTime, FLT_MAX, out, alpha, blend, direction);
        lastTime = -1;
    } else if (lastTime >= frames_[n - 1]) {
        return;
    }
    if (time < frames_[0]) return;
    int i = 0;
    if (lastTime >= frames_[0]) {
        i = search(lastTime) + 1;  // first frame strictly after lastTime
    }
    for (; i < n && frames_[i] <= time; ++i) out->push_back(&events_[i]);
}

}  // namespace engine::skel
