/*
 * Fills skins and looks things up by name in loaded skeleton data. setAttachment files an
 * attachment under a slot number and key, and find reads the same table back. The name lookups
 * scan from the front, so the first of two equal names wins, and a miss gives -1 or null. Returned
 * pointers stay owned by the data.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

// A negative slot drops the attachment, while a slot past the end grows the table. An existing key
// has its attachment replaced and the old one destroyed, so keys stay unique within a slot.
void Skin::setAttachment(int slot, std::string key, std::unique_ptr<Attachment> attachment) {
    if (slot < 0) return;
    if (static_cast<size_t>(slot) >= slots_.size()) slots_.resize(static_cast<size_t>(slot) + 1);
    for (auto& e : slots_[slot]) {
        if (e.key == key) {
            e.attachment = std::move(attachment);
            return;
        }
    }
    slots_[slot].push_back(Entry{std::move(key), std::move(attachment)});
}

const Skin::Entry* Skin::find(int slot, std::string_view key) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
    for (const auto& e : slots_[slot])
        if (e.key == key) return &e;
    return nullptr;
}

int SkeletonData::findBone(std::string_view n) const {
    for (const auto& b : bones)
        if (b.name == n) return b.index;
    return -1;
}

int SkeletonData::findSlot(std::string_view n) const {
    for (const auto& s : slots)
        if (s.name == n) return s.index;
    return -1;
}

Skin* SkeletonData::findSkin(std::string_view n) const {
    for (const auto& s : skins)
        if (s->getName() == n) return s.get();
    return nullptr;
}

EventData* SkeletonData::findEvent(std::string_view n) const {
    for (const auto& e : events)
        if (e->name == n) return e.get();
    return nullptr;
}

Animation* SkeletonData::findAnimation(std::string_view n) const {
    for (const auto& a : animations)
        if (a->getName() == n) return a.get();
    return nullptr;
}

namespace {
// Returns the position in the vector, whereas findBone and findSlot return the stored index field.
template <class T>
int findNamed(const std::vector<T>& v, std::string_view n) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].name == n) return static_cast<int>(i);
    return -1;
}
}  // namespace

int SkeletonData::findIkConstraint(std::string_view n) const { return findNamed(ikConstraints, n); }
int SkeletonData::findTransformConstraint(std::string_view n) const { return findNamed(transformConstraints, n); }
int SkeletonData::findPathConstraint(std::string_view n) const { return findNamed(pathConstraints, n); }

}  // namespace engine::skel
