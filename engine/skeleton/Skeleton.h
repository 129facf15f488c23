// One posable instance of a SkeletonData: bones with local and world transforms, slots, the current
// draw order and skin. Animations write the local pose; updateWorldTransform derives the rest.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/IkConstraint.h"
#include "engine/skeleton/PathConstraint.h"
#include "engine/skeleton/Slot.h"
#include "engine/skeleton/TransformConstraint.h"

namespace engine::skel {

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *data_; }
    std::vector<Bone>& getBones() { return bones_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    std::vector<Slot*>& getDrawOrder() { return drawOrder_; }
    const std::vector<Slot*>& getDrawOrder() const { return drawOrder_; }

    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);
    int findSlotIndex(std::string_view name) const { return data_->findSlot(name); }

    // World matrices from the animated pose and the constraints in their order, each bone's
    // made once where the constraints allow it.
    void updateWorldTransform();
    std::vector<IkConstraint>& getIkConstraints() { return ik_; }
    std::vector<TransformConstraint>& getTransformConstraints() { return transform_; }
    std::vector<PathConstraint>& getPathConstraints() { return path_; }
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // Switches the skin; slots keep their attachment keys and take the new skin's attachment for
    // them (the default skin's when the new one has none). Null or unknown name: default only.
    bool setSkin(std::string_view name);
    void setSkin(const Skin* skin);
    const Skin* getSkin() const { return skin_; }

    // The attachment of (slot, key) in the current skin, falling back to the default skin.
    // Null when neither has it.
    Attachment* getAttachment(int slot, std::string_view key) const;
    // Shows the attachment `key` in the slot (empty key: nothing). False when it does not exist.
    bool setAttachment(std::string_view slot, std::string_view key);
    void setSlotAttachment(Slot& slot, std::string_view key);

    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    Color4F color;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Slot*> drawOrder_;
    const Skin* skin_ = nullptr;
    std::vector<IkConstraint> ik_;
    std::vector<TransformConstraint> transform_;
    std::vector<PathConstraint> path_;
    // What updateWorldTransform does, in order: make a bone's world matrix, or run a constraint.
    // Empty without constraints (every bone in turn from its animated pose).
    struct Update {
        enum class Kind : uint8_t { Bone, Ik, Transform, Path } kind;
        uint32_t index;
    };
    std::vector<Update> updates_;
    void buildUpdateOrder();
};

}  // namespace engine::skel
