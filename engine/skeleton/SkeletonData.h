// The shared, read-only description of a skeleton: bones, slots, skins with their attachments,
// events and animations, as read from the JSON export. Many Skeleton instances share one.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"

namespace engine::skel {

enum class Inherit { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };
enum class SlotBlend { Normal, Additive, Multiply, Screen };

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    Inherit inherit = Inherit::Normal;
};

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color4F color;
    std::string attachmentName;  // setup attachment key, empty for none
    SlotBlend blend = SlotBlend::Normal;
    // Two-colour tint: `color` is then the light colour (it multiplies the texture) and `dark`
    // fills in where the texture is dark. Its alpha is unused. A slot keyed by a two-colour
    // timeline has one too (black when the setup gives none, which draws as one colour).
    bool hasDark = false;
    Color4F dark{0, 0, 0, 1};
};

// Constraints as exported. `order` is where they run among each other (lowest first).
struct IkConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;  // one, or a parent and its child
    int target = -1;
    float mix = 1, softness = 0;
    int bendDirection = 1;  // 1: the joint bends counter-clockwise, -1: clockwise
    bool compress = false, stretch = false, uniform = false;
};

struct TransformConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int target = -1;
    float mixRotate = 1, mixX = 1, mixY = 1, mixScaleX = 1, mixScaleY = 1, mixShearY = 1;
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    bool local = false, relative = false;
};

struct PathConstraintData {
    enum class PositionMode { Fixed, Percent };
    enum class SpacingMode { Length, Fixed, Percent, Proportional };
    enum class RotateMode { Tangent, Chain, ChainScale };
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int target = -1;  // the slot whose path attachment the bones follow
    PositionMode positionMode = PositionMode::Percent;
    SpacingMode spacingMode = SpacingMode::Length;
    RotateMode rotateMode = RotateMode::Tangent;
    float offsetRotation = 0, position = 0, spacing = 0, mixRotate = 1, mixX = 1, mixY = 1;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;
    float volume = 1, balance = 0;
};

// Attachments by (slot, key). Lookups are linear per slot: a slot has a handful of keys.
class Skin {
public:
    struct Entry {
        std::string key;
        std::unique_ptr<Attachment> attachment;
    };
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const { return name_; }
    void setAttachment(int slot, std::string key, std::unique_ptr<Attachment> attachment);
    // The entry of (slot, key), or null.
    const Entry* find(int slot, std::string_view key) const;
    const std::vector<std::vector<Entry>>& getEntries() const { return slots_; }

private:
    std::string name_;
    std::vector<std::vector<Entry>> slots_;
};

class SkeletonData {
public:
    std::string name, version, hash;
    float x = 0, y = 0, width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<IkConstraintData> ikConstraints;
    std::vector<TransformConstraintData> transformConstraints;
    std::vector<PathConstraintData> pathConstraints;
    // Every attachment is a plain region, hit box or point (no meshes, clipping or image
    // sequences): the draw list then takes its quads-only path.
    bool regionsOnly = true;
    // Some slot has a dark colour: the skeleton is drawn with two colours per vertex.
    bool twoColor = false;
    // The atlas the region attachments point into (kept alive with the data).
    std::shared_ptr<const Atlas> atlas;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    Skin* findSkin(std::string_view name) const;
    EventData* findEvent(std::string_view name) const;
    Animation* findAnimation(std::string_view name) const;
    int findIkConstraint(std::string_view name) const;
    int findTransformConstraint(std::string_view name) const;
    int findPathConstraint(std::string_view name) const;
};

}  // namespace engine::skel
