/*
 * Prepares the shared dialog node and adds it to the level's layer before `initUis`, which can
 * then read its parent.
 */
#include "game/ui/LevelDialog.h"

#include "game/core/LevelServices.h"
#include "game/ui/UiKit.h"

bool LevelDialog::initDialog(const char* name) {
    if (!Node::init()) return false;
    setName(name);
    UiKit::swallowTouches(this);
    return true;
}

void LevelDialog::place(LevelDialog* dialog, LevelServices* level, int z) {
    level->getLevelLayer()->addChild(dialog, z);
    dialog->initUis();
}
