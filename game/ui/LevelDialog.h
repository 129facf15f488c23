// What the dialogs over a running level share (pause, result, record-point restart): a modal node
// named after its class, put on the level's layer and built there, knowing that level and its own
// focus navigator.
#pragma once
#include "engine/scene/Node.h"

class FocusNavigator;
class LevelServices;

class LevelDialog : public engine::Node {
public:
    // Builds the pieces; the dialog is on the level's layer by then.
    virtual void initUis() = 0;

    LevelServices* level = nullptr;  // the level the dialog is open over
    FocusNavigator* navigator = nullptr;

protected:
    // The node, its name, and every touch swallowed (nothing under the dialog gets one).
    bool initDialog(const char* name);

    // A new `Dialog` on the level's layer at `z`, built; made but not placed without a level.
    template <class Dialog>
    static Dialog* openOn(LevelServices* level, int z) {
        Dialog* dialog = Dialog::create();
        if (dialog && level) place(dialog, level, z);
        return dialog;
    }

private:
    static void place(LevelDialog* dialog, LevelServices* level, int z);
};
