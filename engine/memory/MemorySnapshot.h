// A copy of a running level in memory: the used part of the level arena (see LevelArena) and the
// program's own writable globals (the random sources, the scene pointers the game keeps, the
// engine's singletons' pointers). restore() writes both back, so the program then goes on exactly
// as it did from the moment of capture(). Neither may be called during a frame, and objects made
// with the arena off (which a restore neither keeps nor frees) must not be handed to the level in
// between.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

class MemorySnapshot {
public:
    MemorySnapshot() = default;
    ~MemorySnapshot();
    MemorySnapshot(const MemorySnapshot&) = delete;
    MemorySnapshot& operator=(const MemorySnapshot&) = delete;
    MemorySnapshot(MemorySnapshot&& o) noexcept;
    MemorySnapshot& operator=(MemorySnapshot&& o) noexcept;

    // Whether this build can take one (the arena exists and has been switched on).
    static bool available();
    // Whether `p` lies in what a snapshot copies (the arena's used part or the globals).
    static bool covers(const void* p);
    // Copies the level's memory; false when not available or out of memory. Reuses the buffer
    // of an earlier capture when it is large enough.
    bool capture();
    // Writes the copy back. False (and nothing written) when nothing was captured.
    bool restore() const;
    bool empty() const { return bytes_ == 0; }

    // The same into memory the caller owns (the level bot's pool shared by its processes, which
    // are copies of one booted process and so have the same addresses): returns the bytes
    // written, 0 when they do not fit. A copy written by one such process restores in another.
    static size_t captureTo(void* buffer, size_t capacity);
    static bool restoreFrom(const void* buffer, size_t bytes);
    // Bytes the copy holds (the arena's used part less its large free blocks, and the globals).
    size_t size() const { return bytes_; }

private:
    uint8_t* buffer_ = nullptr;  // from malloc: never in the arena it copies
    size_t capacity_ = 0;
    size_t bytes_ = 0;
};

}  // namespace engine
