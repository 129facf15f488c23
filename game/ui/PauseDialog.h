// The pause dialog over a level: restart, home, continue. Modal: nothing under it gets a touch.
#pragma once
#include "engine/scene/Node.h"

class FocusNavigator;
class LevelServices;

class PauseDialog : public engine::Node {
public:
    static PauseDialog* create();
    bool init() override;
    void initUis();
    // What the level's pause does: the dialog on top of the level, built.
    static PauseDialog* showOn(LevelServices* level);

    LevelServices* level = nullptr;  // the level the dialog is open over
    FocusNavigator* navigator = nullptr;
};
