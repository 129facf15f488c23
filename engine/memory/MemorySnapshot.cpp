#include "engine/memory/MemorySnapshot.h"

#include <algorithm>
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

// The program's globals are copied whole, the gaps between them included: under
// AddressSanitizer those gaps are its red zones, which a checked copy would report.
#if defined(__SANITIZE_ADDRESS__)
__attribute__((no_sanitize_address)) void copyGlobals(uint8_t* to, const uint8_t* from, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
}
#else
void copyGlobals(uint8_t* to, const uint8_t* from, size_t n) { std::memcpy(to, from, n); }
#endif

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

namespace {

// A copy is a header, the runs of the arena it holds (offset and length: the used part less its
// large free blocks, which nobody reads), their bytes, then the program's globals.
struct CopyHeader {
    uint64_t arenaUsed;
    uint64_t runs;
    uint64_t arenaBytes;  // of the runs together
    uint64_t globalsBytes;
};
struct Run {
    uint64_t offset, bytes;
};

// Free blocks smaller than this are copied with the rest: skipping them would cost more runs
// than it saves bytes.
constexpr size_t kSkipFreeFrom = 4096;
constexpr size_t kMaxSkipped = 4096;
IRONLEAP_KEPT LevelArena::Span gSpans[kMaxSkipped];
IRONLEAP_KEPT Run gRuns[kMaxSkipped + 1];

// The runs of the arena's used part to copy; returns how many, and their bytes in `bytes`.
size_t arenaRuns(size_t used, size_t& bytes) {
    size_t holes = LevelArena::freeSpans(gSpans, kMaxSkipped, kSkipFreeFrom);
    std::sort(gSpans, gSpans + holes,
              [](const LevelArena::Span& a, const LevelArena::Span& b) { return a.begin < b.begin; });
    uint8_t* const base = LevelArena::base();
    size_t runs = 0, at = 0;
    bytes = 0;
    for (size_t i = 0; i < holes; ++i) {
        const size_t begin = static_cast<size_t>(gSpans[i].begin - base);
        if (begin >= used) break;
        if (begin > at) {
            gRuns[runs++] = {at, begin - at};
            bytes += begin - at;
        }
        at = begin + gSpans[i].bytes;
    }
    if (at < used) {
        gRuns[runs++] = {at, used - at};
        bytes += used - at;
    }
    return runs;
}

size_t imageBytes(size_t& runs, size_t& arenaBytes) {
    runs = arenaRuns(LevelArena::used(), arenaBytes);
    return sizeof(CopyHeader) + runs * sizeof(Run) + arenaBytes + globalsBytes();
}

// Writes the image whose runs arenaRuns just found; `out` has room for it.
void writeImage(uint8_t* out, size_t runs, size_t arenaBytes) {
    const CopyHeader h{LevelArena::used(), runs, arenaBytes, globalsBytes()};
    std::memcpy(out, &h, sizeof h);
    out += sizeof h;
    std::memcpy(out, gRuns, runs * sizeof(Run));
    out += runs * sizeof(Run);
    const uint8_t* base = LevelArena::base();
    for (size_t i = 0; i < runs; ++i) {
        std::memcpy(out, base + gRuns[i].offset, gRuns[i].bytes);
        out += gRuns[i].bytes;
    }
    for (int i = 0; i < gRegionCount; ++i) {
        copyGlobals(out, gRegions[i].begin, gRegions[i].bytes);
        out += gRegions[i].bytes;
    }
}

bool readImage(const uint8_t* in, size_t bytes) {
    CopyHeader h;
    if (bytes < sizeof h) return false;
    std::memcpy(&h, in, sizeof h);
    if (h.globalsBytes != globalsBytes() || h.arenaUsed == 0 ||
        sizeof h + h.runs * sizeof(Run) + h.arenaBytes + h.globalsBytes != bytes)
        return false;
    const uint8_t* runs = in + sizeof h;
    const uint8_t* data = runs + h.runs * sizeof(Run);
    uint8_t* base = LevelArena::base();
    for (size_t i = 0; i < h.runs; ++i) {
        Run r;
        std::memcpy(&r, runs + i * sizeof(Run), sizeof r);
        std::memcpy(base + r.offset, data, r.bytes);
        data += r.bytes;
    }
    for (int i = 0; i < gRegionCount; ++i) {
        copyGlobals(gRegions[i].begin, data, gRegions[i].bytes);
        data += gRegions[i].bytes;
    }
    return true;
}

}  // namespace

MemorySnapshot::~MemorySnapshot() { std::free(buffer_); }

MemorySnapshot::MemorySnapshot(MemorySnapshot&& o) noexcept
    : buffer_(std::exchange(o.buffer_, nullptr)),
      capacity_(std::exchange(o.capacity_, 0)),
      bytes_(std::exchange(o.bytes_, 0)) {}

MemorySnapshot& MemorySnapshot::operator=(MemorySnapshot&& o) noexcept {
    if (this != &o) {
        std::free(buffer_);
        buffer_ = std::exchange(o.buffer_, nullptr);
        capacity_ = std::exchange(o.capacity_, 0);
        bytes_ = std::exchange(o.bytes_, 0);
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
    size_t runs = 0, arenaBytes = 0;
    const size_t need = imageBytes(runs, arenaBytes);
    if (need > capacity) return 0;
    writeImage(static_cast<uint8_t*>(buffer), runs, arenaBytes);
    return need;
}

bool MemorySnapshot::restoreFrom(const void* buffer, size_t bytes) {
    if (!available()) return false;
    findRegions();
    return readImage(static_cast<const uint8_t*>(buffer), bytes);
}

bool MemorySnapshot::capture() {
    if (!available()) return false;
    findRegions();
    size_t runs = 0, arenaBytes = 0;
    const size_t need = imageBytes(runs, arenaBytes);
    if (need > capacity_) {
        // Some room to grow, so a ring of snapshots of one level reallocates rarely.
        const size_t want = need + need / 8;
        void* grown = std::malloc(want);
        if (!grown) return false;
        std::free(buffer_);
        buffer_ = static_cast<uint8_t*>(grown);
        capacity_ = want;
    }
    writeImage(buffer_, runs, arenaBytes);
    bytes_ = need;
    return true;
}

bool MemorySnapshot::restore() const { return bytes_ > 0 && available() && readImage(buffer_, bytes_); }

}  // namespace engine
