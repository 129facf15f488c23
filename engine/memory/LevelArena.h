// The level arena: one block of memory, reserved once at a fixed address, that the game's heap
// comes from on the thread that switched it on. Because the whole simulation (the scene and its
// actors, the Director and its scheduler, actions and dispatcher, every container they hold) is
// allocated there, a copy of the block's used part, together with the program's own writable
// globals, is a complete picture of a running level: copying it back brings the level back,
// pointers and all (see LevelSnapshot). The allocator keeps its bookkeeping inside the block, so
// a restored copy also brings back which blocks were free.
//
// Memory allocated while the arena is off comes from malloc; a delete finds out from the address
// where a block came from, so objects may be made with the arena on and freed with it off (and
// the other way round). Other threads never allocate from it (a worker thread's buffers would
// otherwise be rolled back under it).
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

class LevelArena {
public:
    // Whether this platform has one (a desktop build; the browser's linear memory has no fixed
    // address to reserve).
    static bool supported();
    // Switches allocation from the arena on or off for the calling thread; returns what it was.
    // The first switch-on reserves the block.
    static bool setActive(bool on);
    static bool active();

    // The block and its used part [base, base + used) (the allocator's bookkeeping included).
    static uint8_t* base();
    static size_t used();
    // Bytes handed out and not freed yet.
    static size_t liveBytes();
    // The free blocks of at least `minBytes` in the used part, less the bytes at the start of
    // each that hold the allocator's own lists: what is in them matters to nobody, so a snapshot
    // need not copy them. At most `max` of them, in no order; returns how many.
    struct Span {
        uint8_t* begin;
        size_t bytes;
    };
    static size_t freeSpans(Span* out, size_t max, size_t minBytes);
    static bool contains(const void* p);
    // Heap allocations (operator new, arena or not) the calling thread has made while counting
    // was on: the benchmarks' count of allocations per frame. Off, nothing is written (a level
    // frame then writes no memory outside what a snapshot copies).
    static void countAllocations(bool on);
    static uint64_t allocationsOnThisThread();
};

// Switches the arena on (or off) for a scope and back to what it was.
class LevelArenaScope {
public:
    explicit LevelArenaScope(bool on = true) : was_(LevelArena::setActive(on)) {}
    ~LevelArenaScope() { LevelArena::setActive(was_); }
    LevelArenaScope(const LevelArenaScope&) = delete;
    LevelArenaScope& operator=(const LevelArenaScope&) = delete;

private:
    bool was_;
};

}  // namespace engine
