#include "engine/memory/MemorySnapshot.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/memory/KeptGlobals.h"
#include "engine/memory/LevelArena.h"

#if !defined(__EMSCRIPTEN__)
#include <link.h>

extern "C" {
extern char __start_ironleap_kept[] __attribute__((weak));
extern char __stop_ironleap_kept[] __attribute__((weak));
}
#endif

namespace engine {

namespace {

struct Region {
    uint8_t* begin;
    size_t bytes;
};

constexpr int kMaxRegions = 8;
IRONLEAP_KEPT Region gRegions[kMaxRegions];
IRONLEAP_KEPT int gRegionCount = -1;  // not looked up yet

#if !defined(__EMSCRIPTEN__)
void addRegion(uintptr_t begin, uintptr_t end) {
    if (end <= begin || gRegionCount >= kMaxRegions) return;
    gRegions[gRegionCount++] = {reinterpret_cast<uint8_t*>(begin), end - begin};
}

// The program's writable segments, without the part the loader made read-only after relocating
// (RELRO) and without the kept section.
int findProgramGlobals(dl_phdr_info* info, size_t, void*) {
    uintptr_t relroBegin = 0, relroEnd = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_GNU_RELRO) {
            relroBegin = info->dlpi_addr + ph.p_vaddr;
            relroEnd = relroBegin + ph.p_memsz;
        }
    }
    const uintptr_t keptBegin = reinterpret_cast<uintptr_t>(__start_ironleap_kept);
    const uintptr_t keptEnd = reinterpret_cast<uintptr_t>(__stop_ironleap_kept);
    gRegionCount = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_W)) continue;
        uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
        const uintptr_t end = begin + ph.p_memsz;
        if (relroEnd > begin && relroBegin < end) begin = relroEnd > begin ? relroEnd : begin;
        if (keptBegin && keptEnd > begin && keptBegin < end) {
            addRegion(begin, keptBegin);
            addRegion(keptEnd, end);
        } else {
            addRegion(begin, end);
        }
    }
    return 1;  // the first entry is the program itself
}
#endif

void findRegions() {
    if (gRegionCount >= 0) return;
#if !defined(__EMSCRIPTEN__)
    dl_iterate_phdr(findProgramGlobals, nullptr);
#endif
    if (gRegionCount < 0) gRegionCount = 0;
}

size_t globalsBytes() {
    size_t n = 0;
    for (int i = 0; i < gRegionCount; ++i) n += gRegions[i].bytes;
    return n;
}

}  // namespace

// A copy in the caller's memory starts with how many bytes of the arena it holds.
struct CopyHeader {
    uint64_t arenaBytes;
    uint64_t globalsBytes;
};

MemorySnapshot::~MemorySnapshot() { std::free(buffer_); }

MemorySnapshot::MemorySnapshot(MemorySnapshot&& o) noexcept
    : buffer_(std::exchange(o.buffer_, nullptr)),
      capacity_(std::exchange(o.capacity_, 0)),
      arenaBytes_(std::exchange(o.arenaBytes_, 0)),
      globalsBytes_(std::exchange(o.globalsBytes_, 0)) {}

MemorySnapshot& MemorySnapshot::operator=(MemorySnapshot&& o) noexcept {
    if (this != &o) {
        std::free(buffer_);
        buffer_ = std::exchange(o.buffer_, nullptr);
        capacity_ = std::exchange(o.capacity_, 0);
        arenaBytes_ = std::exchange(o.arenaBytes_, 0);
        globalsBytes_ = std::exchange(o.globalsBytes_, 0);
    }
    return *this;
}

bool MemorySnapshot::available() { return LevelArena::supported() && LevelArena::base() != nullptr; }

bool MemorySnapshot::covers(const void* p) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    if (LevelArena::base() && b >= LevelArena::base() && b < LevelArena::base() + LevelArena::used()) return true;
    findRegions();
    for (int i = 0; i < gRegionCount; ++i)
        if (b >= gRegions[i].begin && b < gRegions[i].begin + gRegions[i].bytes) return true;
    return false;
}

size_t MemorySnapshot::captureTo(void* buffer, size_t capacity) {
    if (!available()) return 0;
    findRegions();
    const CopyHeader h{LevelArena::used(), globalsBytes()};
    const size_t need = sizeof h + h.arenaBytes + h.globalsBytes;
    if (need > capacity) return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    std::memcpy(out, &h, sizeof h);
    out += sizeof h;
    std::memcpy(out, LevelArena::base(), h.arenaBytes);
    out += h.arenaBytes;
    for (int i = 0; i < gRegionCount; ++i) {
        std::memcpy(out, gRegions[i].begin, gRegions[i].bytes);
        out += gRegions[i].bytes;
    }
    return need;
}

bool MemorySnapshot::restoreFrom(const void* buffer, size_t bytes) {
    if (!available() || bytes < sizeof(CopyHeader)) return false;
    findRegions();
    CopyHeader h;
    std::memcpy(&h, buffer, sizeof h);
    if (h.globalsBytes != globalsBytes() || sizeof h + h.arenaBytes + h.globalsBytes != bytes || h.arenaBytes == 0)
        return false;
    const uint8_t* in = static_cast<const uint8_t*>(buffer) + sizeof h;
    std::memcpy(LevelArena::base(), in, h.arenaBytes);
    in += h.arenaBytes;
    for (int i = 0; i < gRegionCount; ++i) {
        std::memcpy(gRegions[i].begin, in, gRegions[i].bytes);
        in += gRegions[i].bytes;
    }
    return true;
}

bool MemorySnapshot::capture() {
    if (!available()) return false;
    findRegions();
    const size_t arena = LevelArena::used();
    const size_t globals = globalsBytes();
    const size_t need = arena + globals;
    if (need > capacity_) {
        // Some room to grow, so a ring of snapshots of one level reallocates rarely.
        const size_t want = need + need / 8;
        void* grown = std::malloc(want);
        if (!grown) return false;
        std::free(buffer_);
        buffer_ = static_cast<uint8_t*>(grown);
        capacity_ = want;
    }
    std::memcpy(buffer_, LevelArena::base(), arena);
    uint8_t* out = buffer_ + arena;
    for (int i = 0; i < gRegionCount; ++i) {
        std::memcpy(out, gRegions[i].begin, gRegions[i].bytes);
        out += gRegions[i].bytes;
    }
    arenaBytes_ = arena;
    globalsBytes_ = globals;
    return true;
}

bool MemorySnapshot::restore() const {
    if (arenaBytes_ == 0 || !available()) return false;
    std::memcpy(LevelArena::base(), buffer_, arenaBytes_);
    const uint8_t* in = buffer_ + arenaBytes_;
    for (int i = 0; i < gRegionCount; ++i) {
        std::memcpy(gRegions[i].begin, in, gRegions[i].bytes);
        in += gRegions[i].bytes;
    }
    return true;
}

}  // namespace engine
