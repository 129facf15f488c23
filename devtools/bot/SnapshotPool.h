// The level bot's states: snapshots of a level (engine::MemorySnapshot) in slots of one block of
// memory shared by the search and its level processes. The level processes are copies of one
// process that booted the level, so a snapshot one of them wrote restores in any other: whichever
// process is free plays the next move of any state. The search hands out the slots (acquire,
// release); a level process writes and reads them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bot {

class SnapshotPool {
public:
    // Reserves `slots` slots of `slotBytes` each (only the pages written take memory), shared
    // with the processes forked after. False when the system refuses.
    bool create(int slots, size_t slotBytes);
    ~SnapshotPool();

    // The search's bookkeeping: a free slot (-1 when none is left) and giving one back.
    int acquire();
    void release(int slot);
    int inUse() const { return static_cast<int>(slotCount_ - free_.size()); }

    // In a level process: the running level into `slot` / the level from `slot`.
    bool capture(int slot) const;
    bool restore(int slot) const;
    // The bytes of the latest snapshot in any slot (the largest so far).
    size_t largest() const;

private:
    uint8_t* slotAt(int slot) const { return base_ + static_cast<size_t>(slot) * slotBytes_; }
    uint8_t* base_ = nullptr;
    size_t slotBytes_ = 0, slotCount_ = 0;
    std::vector<int> free_;
};

}  // namespace bot
