// A snapshot of a running level, restored, plays on exactly as the level did: every frame's hash
// (the hero's and the enemies' positions and hit points) equal to the original run's, on every
// kind of level (plain, platforms, water, lasers, each boss, the computer's tall hall). And the
// snapshot is complete: a level frame changes no memory outside what it copies.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "engine/memory/LevelArena.h"
#include "engine/memory/MemorySnapshot.h"
#include "support/ReplayedLevel.h"

namespace {

using testsupport::ReplayedLevel;

struct Kind {
    const char* what;
    int chapter, level;
};

const Kind kKinds[] = {
    {"plain", 1, 1},           {"platforms", 1, 10},      {"water", 1, 4},
    {"lasers", 3, 1},          {"ogre_chieftain", 1, 17}, {"spider", 2, 9},
    {"winged_monster", 2, 17}, {"guardian", 3, 8},        {"computer_hall", 3, 16},
};

class LevelSnapshot : public testing::TestWithParam<Kind> {};

TEST_P(LevelSnapshot, RestoredLevelPlaysOnWithTheSameHashEveryFrame) {
    const Kind k = GetParam();
    ReplayedLevel level(k.chapter, k.level);
    ASSERT_TRUE(level.ok()) << k.what << ": the level did not start";
    ASSERT_TRUE(engine::MemorySnapshot::available());
    while (level.frame() < 200) level.step();
    engine::MemorySnapshot snapshot;
    ASSERT_TRUE(snapshot.capture());
    std::vector<uint64_t> first;
    first.reserve(400);
    for (int i = 0; i < 400; ++i) {
        level.step();
        first.push_back(level.hash());
    }
    ASSERT_NE(first.front(), first.back()) << k.what << ": nothing moved in 400 frames";
    ASSERT_TRUE(snapshot.restore());
    ASSERT_EQ(level.frame(), 200);
    for (int i = 0; i < 400; ++i) {
        level.step();
        ASSERT_EQ(level.hash(), first[i]) << k.what << " (" << k.chapter << "-" << k.level
                                          << "): the restored level went another way at level frame " << 201 + i;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LevelSnapshot, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.what); });

// Two snapshots taken in turn and restored as A, B, A: each brings back its own moment, and
// restoring one does not spoil the other.
TEST(LevelSnapshotPair, RestoresInTurnEachBringBackItsOwnFrame) {
    ReplayedLevel level(3, 16);
    ASSERT_TRUE(level.ok());
    engine::MemorySnapshot a, b;
    while (level.frame() < 100) level.step();
    ASSERT_TRUE(a.capture());
    std::vector<uint64_t> run;  // hashes of level frames 101..400
    run.reserve(300);
    for (int i = 0; i < 300; ++i) {
        level.step();
        run.push_back(level.hash());
        if (level.frame() == 250) {
            ASSERT_TRUE(b.capture());
        }
    }
    struct Back {
        const char* name;
        const engine::MemorySnapshot* snapshot;
        long frame;
    };
    for (const Back& back : {Back{"A", &a, 100}, Back{"B", &b, 250}, Back{"A again", &a, 100}}) {
        ASSERT_TRUE(back.snapshot->restore());
        ASSERT_EQ(level.frame(), back.frame) << back.name;
        for (int i = 0; i < 100; ++i) {
            level.step();
            ASSERT_EQ(level.hash(), run[level.frame() - 101]) << back.name << ": level frame " << level.frame();
        }
    }
}

// Every writable mapping of the process that a snapshot does not copy, compared byte for byte
// across one level frame: what differs is state the level writes and a restore would not bring
// back.
struct Mapping {
    uintptr_t begin, end;
    std::string name;
};

TEST(LevelSnapshotCompleteness, ALevelFrameWritesNothingOutsideTheSnapshot) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer most of the address space is its shadow memory";
#endif
    ReplayedLevel level(3, 16);
    ASSERT_TRUE(level.ok());
    while (level.frame() < 300) level.step();

    // One frame's writes, compared against a copy of every writable mapping outside the arena.
    auto writesOutside = [&level]() {
        std::vector<Mapping> maps;
        {
            std::ifstream in("/proc/self/maps");
            std::string line;
            while (std::getline(in, line)) {
                std::istringstream fields(line);
                std::string range, perms, offset, dev, inode, name;
                fields >> range >> perms >> offset >> dev >> inode;
                std::getline(fields, name);
                name.erase(0, name.find_first_not_of(' '));
                if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w' || perms[3] != 'p') continue;
                if (name == "[stack]" || name == "[vvar]" || name == "[vsyscall]") continue;
                // The dynamic linker counts the calls it binds lazily (a function's first call).
                if (name.find("/ld-linux") != std::string::npos) continue;
                Mapping m{std::stoull(range.substr(0, range.find('-')), nullptr, 16),
                          std::stoull(range.substr(range.find('-') + 1), nullptr, 16), name};
                if (engine::LevelArena::contains(reinterpret_cast<void*>(m.begin))) continue;
                maps.push_back(m);
            }
        }
        std::string changed;       // made before the copy: the test's own writes stay out of it
        changed.reserve(1 << 20);  // large enough for a mapping of its own
        // The copies live in a mapping of their own, made after the list was read.
        size_t total = 0;
        for (const Mapping& m : maps) total += m.end - m.begin;
        void* copy = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (copy == MAP_FAILED) return std::string("no memory for the copy");
        auto* at = static_cast<uint8_t*>(copy);
        for (const Mapping& m : maps) {
            std::memcpy(at, reinterpret_cast<const void*>(m.begin), m.end - m.begin);
            at += m.end - m.begin;
        }
        level.step();

        at = static_cast<uint8_t*>(copy);
        for (const Mapping& m : maps) {
            const size_t n = m.end - m.begin;
            for (size_t i = 0; i < n; i += 64) {
                const size_t len = n - i < 64 ? n - i : 64;
                const auto* now = reinterpret_cast<const uint8_t*>(m.begin + i);
                if (std::memcmp(at + i, now, len) == 0 || engine::MemorySnapshot::covers(now)) continue;
                char where[200];
                std::snprintf(where, sizeof where, "\n  %s +0x%zx (mapping %lx-%lx)",
                              m.name.empty() ? "[anonymous]" : m.name.c_str(), i, static_cast<unsigned long>(m.begin),
                              static_cast<unsigned long>(m.end));
                changed += where;
            }
            at += n;
        }
        munmap(copy, total);
        return changed;
    };
    // Another thread of the process (the texture loader, the sound device) may write its own
    // stack or heap while a frame runs, at moments a loaded machine moves around; the level's own
    // writes happen on every frame, so a frame measured clean on any of three tries settles it.
    std::string changed;
    for (int attempt = 0; attempt < 3; ++attempt) {
        changed = writesOutside();
        if (changed.empty()) break;
    }
    EXPECT_TRUE(changed.empty()) << "a level frame wrote outside the snapshot:" << changed;
}

}  // namespace
