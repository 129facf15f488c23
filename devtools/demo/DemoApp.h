// DemoApp: runs one demo scene (--demo NAME) instead of the game: the game's design resolution
// (1136 x 640, fixed height), then the scene. Demo scenes show one engine facility each; the table
// of them is kDemos.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"

namespace engine {
class Scene;
}

class DemoApp : public engine::Application {
public:
    struct Demo {
        std::string name;
        std::string what;
        std::function<engine::Scene*()> createScene;
    };
    static const std::vector<Demo>& demos();
    static const Demo* find(const std::string& name);
    // "engine, ..." for help texts and error messages.
    static std::string names();

    explicit DemoApp(const Demo& demo) : demo_(demo) {}
    bool applicationDidFinishLaunching() override;

private:
    const Demo& demo_;
};
