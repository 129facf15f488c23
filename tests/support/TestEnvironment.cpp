// Process-wide set-up of every test program (linked whole, so this registers itself): keeps the
// GL driver libraries loaded under the sanitizers, and at the end drains the autorelease pool and
// tears the engine singletons down, as the program does when it exits, and runs the leak check
// before static destructors (see EngineRuntime::checkLeaksNow). Objects a test left in the pool are
// not leaks (the game drains it every frame); anything unreachable after this is.
// HOME and XDG_DATA_HOME point at the suite's own home for every test and every program a test
// starts, so no test can reach the player's real save (see PlantedSave.cmake); TMPDIR points at the
// process's own temporary root in the build tree, removed at the end (see TestFiles.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/EngineRuntime.h"
#include "support/TestFiles.h"

namespace {

class EngineTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine::EngineRuntime::pinGLDriversForLeakReports();
        setenv("HOME", IRONLEAP_TEST_HOME, 1);
        setenv("XDG_DATA_HOME", (std::string(IRONLEAP_TEST_HOME) + "/.local/share").c_str(), 1);
        testsupport::processTempRoot();  // TMPDIR for everything the tests make or start
    }
    void TearDown() override {
        engine::AutoreleasePool::getInstance().clear();
        engine::EngineRuntime::shutdown();
        engine::EngineRuntime::checkLeaksNow();
        testsupport::removeProcessTempRoot();
    }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new EngineTestEnvironment);

}  // namespace
