#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/EngineRuntime.h"

namespace {

// Sets or clears an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// CI runners and `env -i` start the game without HOME; the save store must still land in the
// account's home, never in whatever directory the game was started from.
TEST(EngineRuntime, SaveDirectoryStaysAbsoluteWithoutHomeOrXdg) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    std::string dir = engine::EngineRuntime::defaultSaveDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/') << dir;
    EXPECT_NE(dir.find("/.local/share/ironleap/"), std::string::npos) << dir;
}

}  // namespace
