/*
 * Turns shared, read-only skeleton data into one instance's bones, slots and constraints, and
 * keeps their pose current. The constructor links everything by pointer and index, fixes the
 * constraint run order once, then ends in the setup pose. After that, callers change local values
 * and updateWorldTransform turns them into world matrices, so any local change needs that call
 * before it shows. Slots hold an attachment key beside the resolved pointer; the key survives a
 * skin change and is looked up again.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>

#include "engine/skeleton/VertexAttachment.h"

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
    for (const auto& c : data_->ikConstraints) ik_.emplace_back(c);
    for (const auto& c : data_->transformConstraints) transform_.emplace_back(c);
    for (const auto& c : data_->pathConstraints) path_.emplace_back(c);
    // Run order: by the exported order, ties by kind (ik, transform, path) and index.
    struct Item {
        int order;
        Step::Kind kind;
        int index;
        const std::vector<int>* bones;
    };
    // Pushed as ik, transform, path so the stable sort settles ties: ik with order 1, transform
    // with 0 and path with 1 run as transform, ik, path.
    std::vector<Item> items;
    for (size_t i = 0; i < ik_.size(); ++i) items.push_back({data_->ikConstraints[i].order, Step::Kind::Ik, int(i), &data_->ikConstraints[i].bones});
    for (size_t i = 0; i < transform_.size(); ++i)
        items.push_back({data_->transformConstraints[i].order, Step::Kind::Transform, int(i), &data_->transformConstraints[i].bones});
    for (size_t i = 0; i < path_.size(); ++i)
        items.push_back({data_->pathConstraints[i].order, Step::Kind::Path, int(i), &data_->pathConstraints[i].bones});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (const Item& it : items) {
        Step st{it.kind, it.index, {}};
        // In a chain 0-1-2-3 with a constraint on 1 and 2, own is {1, 2} and below becomes {2, 3},
        // so only bone 3 is listed for refreshing afterwards.
        std::vector<char> own(bones_.size(), 0), below(bones_.size(), 0);
        for (int b : *it.bones)
            if (b >= 0 && static_cast<size_t>(b) < own.size()) own[static_cast<size_t>(b)] = 1;
        // Parents come before children, so one pass finds every bone under the constrained ones.
        for (size_t b = 0; b < bones_.size(); ++b) {
            int p = data_->bones[b].parent;
            if (p >= 0 && (own[static_cast<size_t>(p)] || below[static_cast<size_t>(p)])) below[b] = 1;
        }
        for (size_t b = 0; b < bones_.size(); ++b)
            if (below[b] && !own[b]) st.below.push_back(static_cast<int>(b));
        steps_.push_back(std::move(st));
    }
    // Fills drawOrder_, which holds null pointers until now.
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
    if (steps_.empty()) {
        for (auto& b : bones_) b.updateWorldTransform(x, y, scaleX, scaleY);
        return;
    }
    // The applied pose is copied afresh from the local one on each call, so results of the
    // previous run don't pile up.
    for (auto& b : bones_) {
        b.copyPoseToApplied();
        b.updateAppliedWorldTransform(x, y, scaleX, scaleY);
    }
    for (const Step& st : steps_) {
        switch (st.kind) {
            case Step::Kind::Ik: ik_[static_cast<size_t>(st.index)].apply(*this); break;
            case Step::Kind::Transform: transform_[static_cast<size_t>(st.index)].apply(*this); break;
            case Step::Kind::Path: path_[static_cast<size_t>(st.index)].apply(*this); break;
        }
        // Must follow each constraint at once, since the next one may read these bones.
        for (int b : st.below) bones_[static_cast<size_t>(b)].updateAppliedWorldTransform(x, y, scaleX, scaleY);
    }
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones_) b.setToSetupPose();
    for (auto& c : ik_) c.setToSetupPose();
    for (auto& c : transform_) c.setToSetupPose();
    for (auto& c : path_) c.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        // Also undoes any reordering: entry i is slot i again.
        drawOrder_[i] = &s;
        s.color = s.data->color;
        s.attachmentKey = s.data->attachmentName;
        s.attachment = s.attachmentKey.empty() ? nullptr : getAttachment(s.data->index, s.attachmentKey);
        s.deform.clear();
        s.sequenceIndex = -1;
    }
}

Attachment* Skeleton::getAttachment(int slot, std::string_view key) const {
    // The default skin is tried only when the current skin has no entry at all.
    const Skin::Entry* e = skin_ ? skin_->find(slot, key) : nullptr;
    if (!e && data_->defaultSkin) e = data_->defaultSkin->find(slot, key);
    return e ? e->attachment.get() : nullptr;
}

void Skeleton::setSlotAttachment(Slot& slot, std::string_view key) {
    // Timelines set the same key every frame: skip the lookup when nothing changes.
    if (slot.attachmentKey == key) return;
    // The key is kept even when the lookup fails, so a later skin that has it can fill the slot.
    slot.attachmentKey.assign(key.data(), key.size());
    Attachment* next = key.empty() ? nullptr : getAttachment(slot.data->index, key);
    // A deform keyed for one mesh means nothing to another (linked meshes sharing the same
    // deforms keep it); a new attachment starts its image sequence afresh.
    if (next != slot.attachment) {
        const auto* was = asVertexAttachment(slot.attachment);
        const auto* now = asVertexAttachment(next);
        if (!was || !now || was->timelineAttachment != now->timelineAttachment) slot.deform.clear();
        slot.sequenceIndex = -1;
    }
    slot.attachment = next;
}

// On a missing attachment this returns false, yet the slot has already changed and shows nothing.
bool Skeleton::setAttachment(std::string_view slotName, std::string_view key) {
    Slot* s = findSlot(slotName);
    if (!s) return false;
    setSlotAttachment(*s, key);
    return key.empty() || s->attachment != nullptr;
}

// The skin is not owned and must outlive its use here.
void Skeleton::setSkin(const Skin* skin) {
    skin_ = skin;
    for (auto& s : slots_)
        if (!s.attachmentKey.empty()) s.attachment = getAttachment(s.data->index, s.attachmentKey);
}

// An unknown name still switches to the default skin before returning false.
bool Skeleton::setSkin(std::string_view name) {
    const Skin* skin = name.empty() ? nullptr : data_->findSkin(name);
    setSkin(skin);
    return name.empty() || skin != nullptr;
}

}  // namespace engine::skel
