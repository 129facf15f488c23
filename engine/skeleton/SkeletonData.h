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
    // The atlas the region attachments point into (kept alive with the data).
    std::shared_ptr<const Atlas> atlas;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    Skin* findSkin(std::string_view name) const;
    EventData* findEvent(std::string_view name) const;
    Animation* findAnimation(std::string_view name) const;
};

}  // namespace engine::skel
