// The pause dialog over a level: restart, home, continue. Modal: nothing under it gets a touch.
#pragma once
#include "game/ui/LevelDialog.h"

class PauseDialog : public LevelDialog {
public:
    static PauseDialog* create();
    bool init() override;
    void initUis() override;
    // What the level's pause does: the dialog on top of the level, built.
    static PauseDialog* showOn(LevelServices* level);
};
