#include "devtools/bot/SnapshotPool.h"

#include <cstring>

#include <sys/mman.h>

#include "engine/memory/MemorySnapshot.h"

namespace bot {

namespace {
// Each slot starts with the size of the snapshot in it; the first slot's header also keeps the
// largest snapshot written so far.
struct SlotHeader {
    uint64_t bytes;
    uint64_t largest;
};
}  // namespace

bool SnapshotPool::create(int slots, size_t slotBytes) {
    const size_t total = static_cast<size_t>(slots) * slotBytes;
    void* p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    base_ = static_cast<uint8_t*>(p);
    slotBytes_ = slotBytes;
    slotCount_ = static_cast<size_t>(slots);
    free_.clear();
    for (int i = slots - 1; i >= 0; --i) free_.push_back(i);  // the lowest first: pages stay warm
    return true;
}

SnapshotPool::~SnapshotPool() {
    if (base_) munmap(base_, slotBytes_ * slotCount_);
}

int SnapshotPool::acquire() {
    if (free_.empty()) return -1;
    const int slot = free_.back();
    free_.pop_back();
    return slot;
}

void SnapshotPool::release(int slot) {
    if (slot >= 0 && static_cast<size_t>(slot) < slotCount_) free_.push_back(slot);
}

bool SnapshotPool::capture(int slot) const {
    if (!base_ || slot < 0 || static_cast<size_t>(slot) >= slotCount_) return false;
    uint8_t* at = slotAt(slot);
    const size_t n = engine::MemorySnapshot::captureTo(at + sizeof(SlotHeader), slotBytes_ - sizeof(SlotHeader));
    reinterpret_cast<SlotHeader*>(at)->bytes = n;
    auto* first = reinterpret_cast<SlotHeader*>(base_);
    if (n > first->largest) first->largest = n;  // a figure only: a lost race costs nothing
    return n > 0;
}

bool SnapshotPool::restore(int slot) const {
    if (!base_ || slot < 0 || static_cast<size_t>(slot) >= slotCount_) return false;
    const uint8_t* at = slotAt(slot);
    const size_t n = reinterpret_cast<const SlotHeader*>(at)->bytes;
    return n > 0 && engine::MemorySnapshot::restoreFrom(at + sizeof(SlotHeader), n);
}

size_t SnapshotPool::largest() const { return base_ ? reinterpret_cast<const SlotHeader*>(base_)->largest : 0; }

}  // namespace bot
