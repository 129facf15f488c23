// A placeholder screen for the parts of the flow whose real scenes come later (the level menu, the
// result and pause dialogs): it shows a title and a line under it, swallows every touch, and runs
// its action on a tap (or, if asked, on a key).
#pragma once
#include <functional>
#include <string>

#include "game/app/PlaceholderLayer.h"

class TapPlaceholder : public PlaceholderLayer {
public:
    static TapPlaceholder* create(const std::string& title, const std::string& hint, std::function<void()> onTap,
                                  bool keysToo);
    bool init(const std::string& title, const std::string& hint, std::function<void()> onTap, bool keysToo);
    // The level menu: a tap plays level 1-1; with --level the asked-for level starts at once.
    static engine::Scene* createMenuScene();
    // The outcome of a level; a tap returns to the menu.
    static engine::Scene* createResultScene(bool won, int stars, int coins);

private:
    std::function<void()> onTap_;
};
