// Globals a restored level snapshot must not roll back: where the level arena is, its lock, the
// snapshots' own bookkeeping. They live in a section of their own, which the snapshot leaves out
// of its copy of the program's writable globals.
#pragma once

#if defined(__EMSCRIPTEN__)
#define IRONLEAP_KEPT
#else
#define IRONLEAP_KEPT __attribute__((section("ironleap_kept")))
#endif
