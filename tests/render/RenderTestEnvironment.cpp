// What every render test shares:
// - the autorelease pool is drained after each test, as the Director does after each frame;
// - the GL driver stays loaded for the whole run, and the leak checker ignores the allocations of
//   the system's GL, font and SDL libraries (they keep process-wide caches; our own objects are
//   still checked). When the driver is unloaded at exit its allocations lose their module names
//   and could not be told apart from ours.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "engine/base/Ref.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libSDL2\n"
           "leak:libharfbuzz\n"
           "leak:libfreetype\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libX11\n";
}

namespace {

struct DrainPool : ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::getInstance().clear(); }
};

const bool kRegistered = [] {
    for (const char* lib :
         {"libEGL.so.1", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPool);
    return true;
}();

}  // namespace
