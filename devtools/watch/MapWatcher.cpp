/*
 * Polls a level's map by comparing file stamps and reloads the level when they differ. start()
 * takes the baseline stamps, and frame() then compares fresh ones against it at each poll. A
 * difference goes through the linter first and reaches the layer's reloadMap() only without
 * errors; either way show() updates or clears the message on screen. frame() does nothing before
 * start() or after stop().
 */
#include "devtools/watch/MapWatcher.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "devtools/lint/LevelLint.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "game/level/GameLayer.h"

namespace fs = std::filesystem;

void MapWatcher::start(GameLayer* layer, const std::string& mapFile, bool fixedSteps) {
    layer_ = layer;
    mapFile_ = mapFile;
    fixedSteps_ = fixedSteps;
    frames_ = 0;
    lastPoll_ = std::chrono::steady_clock::now();
    // Only the pointer is dropped: the label is a child of the layer it was added to.
    label_ = nullptr;
    message_.clear();
    seen_ = stamps();
}

void MapWatcher::stop() {
    layer_ = nullptr;
    label_ = nullptr;
}

// The map file and the external tile sets it names (written as source="....tsx").
std::vector<MapWatcher::Stamp> MapWatcher::stamps() const {
    // Map first, then tile sets in the order they are named, so adding, removing or reordering a
    // reference also counts as a change.
    std::vector<Stamp> out;
    auto stamp = [&](const fs::path& p) {
        std::error_code ec;
        Stamp s;
        s.path = p.string();
        s.time = fs::last_write_time(p, ec);
        // A file that cannot be read still gets an entry, with size 0, so its later appearance
        // makes the stamps differ.
        s.size = ec ? 0 : fs::file_size(p, ec);
        out.push_back(s);
    };
    const fs::path map(mapFile_);
    stamp(map);
    std::ifstream in(map);
    std::stringstream text;
    text << in.rdbuf();
    static const std::regex tsx("source=\"([^\"]+\\.tsx)\"");
    const std::string s = text.str();
    for (auto it = std::sregex_iterator(s.begin(), s.end(), tsx); it != std::sregex_iterator(); ++it)
        stamp(map.parent_path() / (*it)[1].str());
    return out;
}

void MapWatcher::show(GameLayer* layer, const std::string& text) {
    message_ = text;
    if (text.empty()) {
        if (label_) label_->removeFromParent();
        label_ = nullptr;
        return;
    }
    const engine::Size size = layer->visibleSize;
    if (!label_) {
        label_ = engine::Label::createWithTTF(text, "fonts/pro-b.ttf", 16, size.width * 0.9f,
                                              engine::TextHAlignment::CENTER);
        // message_ is already set here, and the next non-empty text tries to create the label
        // again.
        if (!label_) return;
        label_->setTextColor(engine::Color4B(255, 90, 70, 255));
        label_->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        layer->addChild(label_, 1000000);
    } else {
        label_->setString(text);
    }
    label_->setPosition(size.width * 0.5f, size.height * 0.68f);
}

void MapWatcher::frame(GameLayer* layer) {
    // An ended level waits for its dialog; the next play of it reads the file as it is then.
    if (!layer_ || layer != layer_ || layer->isOver) return;
    if (fixedSteps_) {
        // With kPollFrames at 15, this polls on frames 15, 30, 45 and so on.
        if (++frames_ % kPollFrames != 0) return;
    } else {
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - lastPoll_).count() < kPollSeconds) return;
        lastPoll_ = now;
    }
    std::vector<Stamp> now = stamps();
    if (now == seen_) return;
    // Stored before linting, so a bad save is reported once and not tried again until the files
    // change once more.
    seen_ = now;
    const auto began = std::chrono::steady_clock::now();
    const std::string shown = fs::path(mapFile_).filename().string();
    std::string first;
    int errors = 0;
    // Warnings never block a reload. With three errors, first keeps the first one's text and the
    // message ends "(and 2 more: see --lint)".
    for (const LintProblem& p : LevelLint::lintMap(mapFile_, shown))
        if (p.error && errors++ == 0) first = p.text;
    if (errors) {
        engine::log("watch: %s not reloaded: %s", shown.c_str(), first.c_str());
        show(layer, errors > 1 ? first + " (and " + std::to_string(errors - 1) + " more: see --lint)" : first);
        return;
    }
    if (!layer->reloadMap()) {
        engine::log("watch: %s not reloaded: the map cannot be loaded", shown.c_str());
        show(layer, shown + ": the map cannot be loaded");
        return;
    }
    ++reloads_;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    engine::log("watch: reloaded %s in %.0f ms", shown.c_str(), ms);
    show(layer, "");
}
