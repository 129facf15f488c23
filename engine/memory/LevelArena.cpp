#include "engine/memory/LevelArena.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define IRONLEAP_ARENA 1
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/memory/KeptGlobals.h"

namespace engine {

#if IRONLEAP_ARENA

namespace {

// Where the block lives: far above the program, its libraries and the sanitizers' shadow memory,
// so the same level lands at the same addresses in every process of the game. Only touched pages
// take memory.
constexpr uintptr_t kFixedAddress = 0x600000000000ull;
#if defined(__SANITIZE_ADDRESS__)
// The leak checker reads the whole block at exit for pointers into malloc's heap.
constexpr size_t kCapacity = size_t{512} << 20;
#else
constexpr size_t kCapacity = size_t{8} << 30;
#endif

// Blocks are handed out in size classes: 16-byte steps up to 2 KiB, then four classes to each
// doubling. A freed block goes on its class's list; the used part only grows, so a copy of it
// holds every live block where it was.
constexpr size_t kSmallClasses = 128;
constexpr size_t kLargeClasses = 4 * 40;
constexpr size_t kClasses = kSmallClasses + kLargeClasses;
constexpr size_t kPrefix = 16;  // before each block handed out: its class and where it starts

struct Prefix {
    uint32_t sizeClass;  // kFreed once the block is back on its list
    uint32_t offset;     // from the block's start to the pointer handed out
    void* next;          // while free: the next block of the list
};
constexpr uint32_t kFreed = 0xFFFFFFFFu;

struct Header {
    uint8_t* top;  // the first byte never handed out
    size_t live;
    void* freeLists[kClasses];
};

size_t classSize(size_t c) {
    if (c < kSmallClasses) return (c + 1) * 16;
    const size_t k = c - kSmallClasses;
    const size_t level = size_t{1} << (k / 4 + 11);
    return level + (k % 4 + 1) * (level / 4);
}

size_t classOf(size_t total) {
    if (total <= 2048) return (total + 15) / 16 - 1;
    const int level = 63 - __builtin_clzll(total - 1);  // 2^level < total <= 2^(level+1)
    const size_t step = (size_t{1} << level) / 4;
    const size_t quarter = (total - (size_t{1} << level) + step - 1) / step - 1;
    return kSmallClasses + static_cast<size_t>(level - 11) * 4 + quarter;
}

// What does not roll back with a restored copy: where the block is and who may use it.
IRONLEAP_KEPT uint8_t* gBase = nullptr;
IRONLEAP_KEPT std::atomic<bool> gLock{false};
thread_local bool tActive = false;
thread_local uint64_t tAllocations = 0;
IRONLEAP_KEPT bool gCounting = false;

struct Lock {
    Lock() {
        while (gLock.exchange(true, std::memory_order_acquire)) {}
    }
    ~Lock() { gLock.store(false, std::memory_order_release); }
};

Header* header() { return reinterpret_cast<Header*>(gBase); }

bool reserve() {
    if (gBase) return true;
    void* p = mmap(reinterpret_cast<void*>(kFixedAddress), kCapacity, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    if (p == MAP_FAILED)  // taken (or an old kernel): anywhere will do within one process
        p = mmap(nullptr, kCapacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    gBase = static_cast<uint8_t*>(p);
    Header* h = header();
    h->top = gBase + ((sizeof(Header) + 63) & ~size_t{63});
    h->live = 0;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_register_root_region(gBase, kCapacity);
#endif
    return true;
}

void* arenaAllocate(size_t size, size_t align) {
    const size_t extra = align > kPrefix ? align : 0;
    if (size > kCapacity) return nullptr;
    const size_t total = size + kPrefix + extra;
    const size_t c = classOf(total);
    if (c >= kClasses) return nullptr;
    Lock lock;
    Header* h = header();
    uint8_t* block = static_cast<uint8_t*>(h->freeLists[c]);
    if (block) {
        h->freeLists[c] = reinterpret_cast<Prefix*>(block)->next;
    } else {
        const size_t bytes = classSize(c);
        if (h->top + bytes > gBase + kCapacity) return nullptr;
        block = h->top;
        h->top += bytes;
    }
    h->live += classSize(c);
    uintptr_t user = reinterpret_cast<uintptr_t>(block) + kPrefix;
    if (extra) user = (user + align - 1) & ~(uintptr_t{align} - 1);
    Prefix* prefix = reinterpret_cast<Prefix*>(user - kPrefix);
    prefix->sizeClass = static_cast<uint32_t>(c);
    prefix->offset = static_cast<uint32_t>(user - reinterpret_cast<uintptr_t>(block));
    return reinterpret_cast<void*>(user);
}

// A block freed twice is left alone the second time. That happens at exit to a function-local
// static first made after a level snapshot that was restored later: the restore rolled back its
// "made" flag, it was made again, and the C library, whose list of what to destroy at exit no
// snapshot holds, destroys it twice.
void arenaFree(void* p) {
    const Prefix* prefix = reinterpret_cast<const Prefix*>(static_cast<uint8_t*>(p) - kPrefix);
    const uint32_t c = prefix->sizeClass;
    if (c == kFreed) return;
    auto* block = reinterpret_cast<Prefix*>(static_cast<uint8_t*>(p) - prefix->offset);
    Lock lock;
    Header* h = header();
    block->sizeClass = kFreed;
    block->next = h->freeLists[c];
    h->freeLists[c] = block;
    h->live -= classSize(c);
}

bool inArena(const void* p) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return gBase && b >= gBase && b < gBase + kCapacity;
}

void* allocate(size_t size, size_t align, bool nothrow) {
    if (gCounting) ++tAllocations;
    if (size == 0) size = 1;
    void* p = nullptr;
    if (tActive) {
        p = arenaAllocate(size, align);
    } else if (align > alignof(std::max_align_t)) {
        p = std::aligned_alloc(align, (size + align - 1) & ~(align - 1));
    } else {
        p = std::malloc(size);
    }
    if (!p && !nothrow) throw std::bad_alloc();
    return p;
}

void release(void* p) {
    if (!p) return;
    if (inArena(p)) arenaFree(p);
    else std::free(p);
}

}  // namespace

bool LevelArena::supported() { return true; }

bool LevelArena::setActive(bool on) {
    const bool was = tActive;
    if (on && !reserve()) return was;
    tActive = on;
    return was;
}

bool LevelArena::active() { return tActive; }
uint8_t* LevelArena::base() { return gBase; }
size_t LevelArena::used() { return gBase ? static_cast<size_t>(header()->top - gBase) : 0; }
size_t LevelArena::liveBytes() { return gBase ? header()->live : 0; }
bool LevelArena::contains(const void* p) { return inArena(p); }

size_t LevelArena::freeSpans(Span* out, size_t max, size_t minBytes) {
    if (!gBase) return 0;
    Lock lock;
    size_t n = 0;
    for (size_t c = 0; c < kClasses && n < max; ++c) {
        const size_t bytes = classSize(c);
        if (bytes < minBytes) continue;
        for (void* b = header()->freeLists[c]; b && n < max; b = static_cast<Prefix*>(b)->next)
            out[n++] = {static_cast<uint8_t*>(b) + kPrefix, bytes - kPrefix};
    }
    return n;
}

void LevelArena::countAllocations(bool on) { gCounting = on; }
uint64_t LevelArena::allocationsOnThisThread() { return tAllocations; }

#else  // no arena: the browser build

bool LevelArena::supported() { return false; }
bool LevelArena::setActive(bool) { return false; }
bool LevelArena::active() { return false; }
uint8_t* LevelArena::base() { return nullptr; }
size_t LevelArena::used() { return 0; }
size_t LevelArena::liveBytes() { return 0; }
size_t LevelArena::freeSpans(Span*, size_t, size_t) { return 0; }
bool LevelArena::contains(const void*) { return false; }
void LevelArena::countAllocations(bool) {}
uint64_t LevelArena::allocationsOnThisThread() { return 0; }

#endif

}  // namespace engine

#if IRONLEAP_ARENA
// Every C++ allocation of the program goes through here: from the arena while it is on for the
// thread, from malloc otherwise; a delete sends each block back where it came from.
void* operator new(std::size_t n) { return engine::allocate(n, 0, false); }
void* operator new[](std::size_t n) { return engine::allocate(n, 0, false); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return engine::allocate(n, 0, true); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return engine::allocate(n, 0, true); }
void* operator new(std::size_t n, std::align_val_t a) { return engine::allocate(n, static_cast<size_t>(a), false); }
void* operator new[](std::size_t n, std::align_val_t a) { return engine::allocate(n, static_cast<size_t>(a), false); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return engine::allocate(n, static_cast<size_t>(a), true);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return engine::allocate(n, static_cast<size_t>(a), true);
}
void operator delete(void* p) noexcept { engine::release(p); }
void operator delete[](void* p) noexcept { engine::release(p); }
void operator delete(void* p, std::size_t) noexcept { engine::release(p); }
void operator delete[](void* p, std::size_t) noexcept { engine::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { engine::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { engine::release(p); }
void operator delete(void* p, std::align_val_t) noexcept { engine::release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { engine::release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { engine::release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { engine::release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { engine::release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { engine::release(p); }
#endif
