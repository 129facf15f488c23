// Keyed values of one animated property over time, and how they are laid on a skeleton.
// Frames are flat float arrays (time, value...) so that applying a timeline reads contiguous
// memory and allocates nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::skel {

class Attachment;
class Skeleton;
struct EventData;

// How a timeline's value meets the pose already there.
//   Setup:   start from the setup pose (value = setup + (keyed - setup) * alpha)
//   First:   like Setup, but mixes from the current pose before the first key
//   Replace: mix from the current pose towards the keyed value
//   Add:     add the keyed change to the current pose
enum class MixBlend { Setup, First, Replace, Add };
// In: the animation is being mixed in or is current; Out: it is fading out.
enum class MixDirection { In, Out };

// An event fired by an animation, with its payload (the keyed values override the defaults).
struct Event {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1, balance = 0;
};

// Identifies an animated property: a kind in the high word, the bone or slot index in the low.
enum class Property : uint32_t {
    Rotate,
    X,
    Y,
    ScaleX,
    ScaleY,
    ShearX,
    ShearY,
    Rgb,
    Alpha,
    Attachment,
    DrawOrder,
    Event,
    Deform,
    Sequence,
    IkConstraint,
    TransformConstraint,
    PathPosition,
    PathSpacing,
    PathMix,
    Rgb2
};
inline uint64_t propertyId(Property p, int index) {
    return (static_cast<uint64_t>(p) << 32) | static_cast<uint32_t>(index);
}

class Timeline {
public:
    enum class Kind { Bone, SlotColor, Attachment, DrawOrder, Event, Deform, Sequence, Constraint };
    virtual ~Timeline() = default;
    Kind getKind() const { return kind_; }
    // Applies the pose at `time`; events keyed in (lastTime, time] go to `events` when given.
    virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
                       MixBlend blend, MixDirection direction) = 0;
    const std::vector<uint64_t>& getPropertyIds() const { return ids_; }
    int getFrameCount() const { return static_cast<int>(frames_.size()) / entries_; }
    float getFrameTime(int frame) const { return frames_[static_cast<size_t>(frame) * entries_]; }
    float getDuration() const { return frames_.empty() ? 0 : frames_[frames_.size() - entries_]; }

protected:
    Timeline(Kind kind, int frameCount, int entries)
        : kind_(kind), frames_(static_cast<size_t>(frameCount) * entries), entries_(entries) {}
    // The last frame whose time is <= time (frame 0 when time is before it).
    int search(float time) const;

    Kind kind_;
    std::vector<float> frames_;
    int entries_;
    std::vector<uint64_t> ids_;
};

// A timeline of 1..7 numeric channels with a curve per frame: linear, stepped or Bézier.
class CurveTimeline : public Timeline {
public:
    // A Bézier segment keeps, per channel, its handles (the times as fractions of the key's
    // span, the values as keyed: x1, y1, x2, y2), then at kBezierGuesses + 1 equal steps of time
    // the curve's parameter and its rate, from which solving the curve for a time begins.
    static constexpr int kBezierGuesses = 16;
    static constexpr int kBezierFloats = 4 + 2 * (kBezierGuesses + 1);

    int getChannels() const { return entries_ - 1; }
    void setFrame(int frame, float time, const float* values);
    void setStepped(int frame) { curves_[frame] = kStepped; }
    // Control points in absolute units: cx in seconds, cy in the channel's units.
    void setBezier(int frame, int channel, float cx1, float cy1, float cx2, float cy2);
    float getFrameValue(int frame, int channel) const {
        return frames_[static_cast<size_t>(frame) * entries_ + 1 + channel];
    }
    // The channel's value at `time`, at or after the first frame.
    float getValue(float time, int channel) const;

protected:
    CurveTimeline(Kind kind, int frameCount, int channels)
        : Timeline(kind, frameCount, channels + 1), curves_(frameCount, kLinear) {}
    static constexpr int kLinear = -1, kStepped = -2;
    float valueAt(int frame, int channel, float time) const;
    std::vector<int> curves_;    // per frame: kLinear, kStepped or the first index into bezier_
    std::vector<float> bezier_;  // per Bézier frame and channel: kBezierFloats numbers
};

enum class BoneProperty { Rotate, X, Y, ScaleX, ScaleY, ShearX, ShearY };

// Rotation, translation, scale or shear of one bone (one or two channels).
class BoneTimeline : public CurveTimeline {
public:
    BoneTimeline(int frameCount, int bone, BoneProperty first, int channels);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) override;
    int getBone() const { return bone_; }
    bool isRotation() const { return props_[0] == BoneProperty::Rotate; }
    // Lays the value on with 0 < alpha < 1 during a crossfade. A rotation turns the short way at
    // the start of the mix and then keeps turning that way (`turn` holds the running difference
    // and the last raw one; a NaN in turn[1] starts afresh), so it never jumps when the gap
    // passes half a turn. A scale whose sign differs from the pose it mixes from takes the new
    // sign at once and mixes only the size: a flip never squashes through zero.
    void applyMix(Skeleton& skeleton, float time, float alpha, MixBlend blend, MixDirection direction, float* turn);

private:
    int bone_;
    BoneProperty props_[2];
};

// Colour of a slot: channels r, g, b, a (rgba), r, g, b (rgb) or a (alpha); with two colours the
// light colour's channels come first, then the dark colour's r, g, b (rgba2, rgb2).
class SlotColorTimeline : public CurveTimeline {
public:
    enum class Channels { Rgba, Rgb, Alpha, Rgba2, Rgb2 };
    static int channelsOf(Channels c) {
        return c == Channels::Rgba    ? 4
               : c == Channels::Rgb   ? 3
               : c == Channels::Alpha ? 1
               : c == Channels::Rgba2 ? 7
                                      : 6;
    }
    SlotColorTimeline(int frameCount, int slot, Channels channels);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) override;

private:
    int slot_;
    Channels channels_;
};

// Which attachment a slot shows (by skin key; an empty name with `hide` shows nothing).
class AttachmentTimeline : public Timeline {
public:
    AttachmentTimeline(int frameCount, int slot);
    void setFrame(int frame, float time, std::string name, bool hide);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) override;

private:
    int slot_;
    std::vector<std::string> names_;
    std::vector<char> hide_;
};

// The drawing order of the slots; an empty order means the setup order.
class DrawOrderTimeline : public Timeline {
public:
    explicit DrawOrderTimeline(int frameCount);
    void setFrame(int frame, float time, std::vector<int> drawOrder);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) override;

private:
    std::vector<std::vector<int>> orders_;
};

class VertexAttachment;

// Vertices of a mesh (or any vertex attachment) of one slot, while the slot shows it (or a linked
// mesh sharing its deforms). Keys hold whole vertex arrays: plain attachments the moved positions,
// weighted ones the offsets per bone influence. The curve gives the share of the way between two
// keys (its single channel runs from k to k + 1 between keys k and k + 1).
class DeformTimeline : public CurveTimeline {
public:
    DeformTimeline(int frameCount, int slot, const VertexAttachment* attachment);
    void setFrame(int frame, float time, std::vector<float> vertices);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) override;
    const VertexAttachment* getAttachment() const { return attachment_; }

private:
    int slot_;
    const VertexAttachment* attachment_;
    std::vector<std::vector<float>> vertices_;
};

// Which frame of an attachment's image sequence a slot shows: from a key on, `index` then on
// through the frames every `delay` seconds as the mode says (held, once, looping, ping-pong,
// forwards or backwards).
class SequenceTimeline : public Timeline {
public:
    SequenceTimeline(int frameCount, int slot, const Attachment* attachment);
    void setFrame(int frame, float time, int mode, int index, float delay);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) override;

private:
    int slot_;
    const Attachment* attachment_;
    std::vector<int> modes_, indices_;
    std::vector<float> delays_;
};

// The animatable values of a constraint: IK (mix, softness; bend direction, compress and stretch
// held from each key), transform (six mixes), path position, spacing or mixes (rotate, x, y).
class ConstraintTimeline : public CurveTimeline {
public:
    enum class Which { Ik, Transform, PathPosition, PathSpacing, PathMix };
    ConstraintTimeline(int frameCount, Which which, int constraint);
    // IK keys only: the held values.
    void setIkFlags(int frame, int bendDirection, bool compress, bool stretch);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) override;
    static int channelsOf(Which w) {
        return w == Which::Ik ? 2 : w == Which::Transform ? 6 : w == Which::PathMix ? 3 : 1;
    }

private:
    Which which_;
    int constraint_;
    std::vector<int> bend_;
    std::vector<char> compress_, stretch_;
};

class EventTimeline : public Timeline {
public:
    explicit EventTimeline(int frameCount);
    void setFrame(int frame, Event event);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) override;
    const std::vector<Event>& getEvents() const { return events_; }

private:
    std::vector<Event> events_;
};

}  // namespace engine::skel
