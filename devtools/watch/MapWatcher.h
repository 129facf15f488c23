// The designer's --watch: looks at the running level's map file and its external tile sets every
// few frames (by frame count in fixed steps, so a headless run stays repeatable; by the clock in a
// window) and, when one has changed on disk, lints the map and rebuilds the level in place
// (GameLayer::reloadMap). A save the linter finds errors in leaves the old level running and shows
// the first error on screen until a good save replaces it. One log line per change seen:
//   watch: reloaded <map> in <ms> ms[, <n> warnings]
//   watch: <map> not reloaded: <the linter's line>
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/level/LevelWatch.h"

namespace engine {
class Label;
}

class MapWatcher : public LevelWatch {
public:
    // Looked at every kPollFrames frames in fixed steps, or every kPollSeconds in a window.
    static constexpr int kPollFrames = 15;
    static constexpr double kPollSeconds = 0.25;

    // Starts watching the layer's map (currentMapName). `fixedSteps`: count frames, not time.
    void start(GameLayer* layer, const std::string& mapFile, bool fixedSteps) override;
    void stop() override;
    // After each frame of the level.
    void frame(GameLayer* layer) override;

    // What the last change led to (tests read it): rebuilds so far, and the message on screen.
    int reloads() const { return reloads_; }
    const std::string& shownMessage() const { return message_; }

private:
    struct Stamp {
        std::string path;
        std::filesystem::file_time_type time{};
        uintmax_t size = 0;
        bool operator==(const Stamp& o) const { return path == o.path && time == o.time && size == o.size; }
    };
    std::vector<Stamp> stamps() const;
    void show(GameLayer* layer, const std::string& text);

    GameLayer* layer_ = nullptr;
    std::string mapFile_;
    bool fixedSteps_ = true;
    long frames_ = 0;
    std::chrono::steady_clock::time_point lastPoll_{};
    std::vector<Stamp> seen_;
    int reloads_ = 0;
    std::string message_;
    engine::Label* label_ = nullptr;  // child of the level layer
};
