/*
 * Holds one posable copy of shared skeleton data and turns its local pose into world matrices. The
 * constructor links bones and slots by pointer, creates the constraints and has buildUpdateOrder()
 * plan a list of steps, which updateWorldTransform() then replays on each call. A slot stores both
 * an attachment key and the attachment found for it; the lookup tries the current skin and then
 * the default one, and is repeated for every slot with a key when the skin changes.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>

#include "engine/skeleton/VertexAttachment.h"

namespace engine::skel {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // The vectors get their final size before any address is taken: parents, slots and the draw
    // order point into them, and growing them later would leave those pointers dangling.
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
    // The plan needs the constraint vectors filled, and the first world matrices need both the
    // plan and a pose, so these three calls keep this order.
    buildUpdateOrder();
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
    // Without constraints the bones go in index order, which relies on a parent standing before
    // its children in the data.
    if (updates_.empty()) {
        for (auto& b : bones_) b.updateWorldTransform(x, y, scaleX, scaleY);
        return;
    }
    // The copy is made once for all bones before the list runs, because a bone can occur in the
    // list more than once with constraints in between.
    for (auto& b : bones_) b.copyPoseToApplied();
    for (const Update& u : updates_) {
        switch (u.kind) {
        case Update::Kind::Bone: bones_[u.index].updateAppliedWorldTransform(x, y, scaleX, scaleY); break;
        case Update::Kind::Ik: ik_[u.index].apply(*this); break;
        case Update::Kind::Transform: transform_[u.index].apply(*this); break;
        case Update::Kind::Path: path_[u.index].apply(*this); break;
        }
    }
}

// Plans the steps by playing them through: done[] marks the bones whose matrix would be current at
// that point of the list. Take bones 1 and 3 under root 0, bone 2 under 1, and an ik constraint
// that moves 1 towards target 3. The list becomes bone 0, bone 3, bone 1, the constraint, bone 2.
void Skeleton::buildUpdateOrder() {
    updates_.clear();
    if (ik_.empty() && transform_.empty() && path_.empty()) return;
    // Constraints run by their exported order, ties by kind (ik, transform, path) and index.
    struct Item {
        int order;
        Update::Kind kind;
        uint32_t index;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < ik_.size(); ++i)
        items.push_back({data_->ikConstraints[i].order, Update::Kind::Ik, uint32_t(i)});
    for (size_t i = 0; i < transform_.size(); ++i)
        items.push_back({data_->transformConstraints[i].order, Update::Kind::Transform, uint32_t(i)});
    for (size_t i = 0; i < path_.size(); ++i)
        items.push_back({data_->pathConstraints[i].order, Update::Kind::Path, uint32_t(i)});
    // The comparison looks at the order alone; the stable sort keeps the insertion sequence for
    // ties. An ik with order 2, a transform with 0 and a path with 2 run as transform, ik, path.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });

    // Each bone's world matrix is made once, as late as it can be: after every constraint that
    // moves it or a bone above it, and before the first constraint that reads it. A bone that a
    // constraint needs and a later constraint moves from above is made again after that one.
    const size_t n = bones_.size();
    std::vector<char> done(n, 0);
    std::vector<std::vector<uint32_t>> children(n);
    for (size_t b = 0; b < n; ++b)
        if (data_->bones[b].parent >= 0) children[static_cast<size_t>(data_->bones[b].parent)].push_back(uint32_t(b));
    auto valid = [n](int b) { return b >= 0 && static_cast<size_t>(b) < n; };
    // Adds the steps for a bone, its ancestors first. The recursion ends at a bone that is already
    // current or at a root, whose negative parent index is not valid.
    auto need = [&](auto& self, int b) -> void {
        if (!valid(b) || done[static_cast<size_t>(b)]) return;
        self(self, data_->bones[static_cast<size_t>(b)].parent);
        updates_.push_back({Update::Kind::Bone, uint32_t(b)});
        done[static_cast<size_t>(b)] = 1;
    };
    // Takes the mark off the current bones below b, but not off b itself. They are made again when
    // a later constraint needs them, or in the closing loop.
    auto stale = [&](auto& self, int b) -> void {
        for (uint32_t c : children[static_cast<size_t>(b)])
            if (done[c]) {
                done[c] = 0;
                self(self, int(c));
            }
    };
    // Two passes, since one moved bone may lie below another. With bones {2, 1} and 2 under 1, a
    // single pass would mark 2 and then clear it again for 1, and the extra bone step would come
    // after the constraint that had placed it.
    auto moves = [&](const std::vector<int>& bones) {
        for (int b : bones)
            if (valid(b)) stale(stale, b);
        for (int b : bones)
            if (valid(b)) done[static_cast<size_t>(b)] = 1;
    };
    for (const Item& it : items) {
        switch (it.kind) {
        case Update::Kind::Ik: {
            const IkConstraintData& c = data_->ikConstraints[it.index];
            need(need, c.target);
            for (int b : c.bones) need(need, b);
            updates_.push_back({it.kind, it.index});
            moves(c.bones);
            break;
        }
        case Update::Kind::Transform: {
            const TransformConstraintData& c = data_->transformConstraints[it.index];
            need(need, c.target);
            for (int b : c.bones) need(need, b);
            updates_.push_back({it.kind, it.index});
            moves(c.bones);
            break;
        }
        case Update::Kind::Path: {
            const PathConstraintData& c = data_->pathConstraints[it.index];
            // The path's vertices: the slot's bone, or every bone a weighted path of that
            // slot (in any skin) hangs on.
            if (c.target >= 0 && static_cast<size_t>(c.target) < data_->slots.size()) {
                need(need, data_->slots[static_cast<size_t>(c.target)].bone);
                for (const auto& skin : data_->skins) {
                    const auto& entries = skin->getEntries();
                    if (static_cast<size_t>(c.target) >= entries.size()) continue;
                    for (const auto& e : entries[static_cast<size_t>(c.target)]) {
                        const auto* va = asVertexAttachment(e.attachment.get());
                        if (!va || !va->isWeighted()) continue;
                        // The list holds, for each vertex, a count followed by that many bone
                        // indices: 2, 4, 7, 1, 4 is one vertex on bones 4 and 7 and one on bone 4.
                        // The second bound check ends the walk if the list stops short of its
                        // count.
                        for (size_t v = 0; v < va->bones.size();) {
                            const int count = va->bones[v++];
                            for (int k = 0; k < count && v < va->bones.size(); ++k) need(need, va->bones[v++]);
                        }
                    }
                }
            }
            for (int b : c.bones) need(need, b);
            updates_.push_back({it.kind, it.index});
            moves(c.bones);
            break;
        }
        case Update::Kind::Bone: break;
        }
    }
    // Picks up the bones no constraint asked for and those left stale by the constraints above.
    for (size_t b = 0; b < n; ++b) need(need, int(b));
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
        drawOrder_[i] = &s;
        s.color = s.data->color;
        s.dark = s.data->dark;
        // The key stays even when no attachment is found for it, so that a later skin change can
        // still fill the slot.
        s.attachmentKey = s.data->attachmentName;
        s.attachment = s.attachmentKey.empty() ? nullptr : getAttachment(s.data->index, s.attachmentKey);
        s.deform.clear();
        s.sequenceIndex = -1;
    }
}

Attachment* Skeleton::getAttachment(int slot, std::string_view key) const {
    // An entry in the current skin wins even if its attachment is null; only a missing entry leads
    // to the default skin.
    const Skin::Entry* e = skin_ ? skin_->find(slot, key) : nullptr;
    if (!e && data_->defaultSkin) e = data_->defaultSkin->find(slot, key);
    return e ? e->attachment.get() : nullptr;
}

void Skeleton::setSlotAttachment(Slot& slot, std::string_view key) {
    // Timelines set the same key every frame: skip the lookup when nothing changes.
    if (slot.attachmentKey == key) return;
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

// An unknown key is still stored and leaves the slot showing nothing, although the result is
// false. Clearing with an empty key counts as success.
bool Skeleton::setAttachment(std::string_view slotName, std::string_view key) {
    Slot* s = findSlot(slotName);
    if (!s) return false;
    setSlotAttachment(*s, key);
    return key.empty() || s->attachment != nullptr;
}

void Skeleton::setSkin(const Skin* skin) {
    // Only the pointer is kept, so the skin has to outlive its use here.
    skin_ = skin;
    for (auto& s : slots_)
        if (!s.attachmentKey.empty()) s.attachment = getAttachment(s.data->index, s.attachmentKey);
}

bool Skeleton::setSkin(std::string_view name) {
    const Skin* skin = name.empty() ? nullptr : data_->findSkin(name);
    // An unknown name still changes the skin, to the default one alone, before false is returned.
    setSkin(skin);
    return name.empty() || skin != nullptr;
}

}  // namespace engine::skel
