#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& bd = data_->bones[i];
        bones_[i].data = &bd;
        bones_[i].parent = bd.parent >= 0 ? &bones_[static_cast<size_t>(bd.parent)] : nullptr;
    }
    slots_.resize(data_->slots.size());
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].bone = &bones_[static_cast<size_t>(data_->slots[i].bone)];
    }
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

void Skeleton::updateWorldTransform() {
    for (auto& b : bones_) b.updateWorldTransform(x, y, scaleX, scaleY);
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones_) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        drawOrder_[i] = &s;
        s.color = s.data->color;
        s.attachmentKey = s.data->attachmentName;
        s.attachment = s.attachmentKey.empty() ? nullptr : getAttachment(s.data->index, s.attachmentKey);
    }
}

Attachment* Skeleton::getAttachment(int slot, std::string_view key) const {
    const Skin::Entry* e = skin_ ? skin_->find(slot, key) : nullptr;
    if (!e && data_->defaultSkin) e = data_->defaultSkin->find(slot, key);
    return e ? e->attachment.get() : nullptr;
}

void Skeleton::setSlotAttachment(Slot& slot, std::string_view key) {
    // Timelines set the same key every frame: skip the lookup when nothing changes.
    if (slot.attachmentKey == key) return;
    slot.attachmentKey.assign(key.data(), key.size());
    slot.attachment = key.empty() ? nullptr : getAttachment(slot.data->index, key);
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view key) {
    Slot* s = findSlot(slotName);
    if (!s) return false;
    setSlotAttachment(*s, key);
    return key.empty() || s->attachment != nullptr;
}

void Skeleton::setSkin(const Skin* skin) {
    skin_ = skin;
    for (auto& s : slots_)
        if (!s.attachmentKey.empty()) s.attachment = getAttachment(s.data->index, s.attachmentKey);
}

bool Skeleton::setSkin(std::string_view name) {
    const Skin* skin = name.empty() ? nullptr : data_->findSkin(name);
    setSkin(skin);
    return name.empty() || skin != nullptr;
}

}  // namespace engine::skel
