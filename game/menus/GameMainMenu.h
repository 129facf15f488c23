// The title screen: the title art, the start button into chapter selection, and three round
// buttons (more games, rate, share) that hand over to the host activity. The back key asks the
// host to exit. It loads the sheets the rest of the game uses; only its own "startRes" sheet goes
// again when it is destroyed.
#pragma once
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine
class FocusNavigator;

class GameMainMenu : public engine::Layer {
public:
    static engine::Scene* createScene();
    static GameMainMenu* create();
    bool init() override;
    ~GameMainMenu() override;

    void onPressStartBtn(engine::Ref* sender);
    // The settings panel over the title; the title's buttons come back when it closes.
    void openSettings();
    void openTouchEditor();  // the settings' touch-controls editor, over the panel
    void share();
    void capture(bool succeeded, const std::string& path);
    void showAd(const std::string& methodName);

    // The sheets the title loads, in its order; the level scene and the menus rely on them.
    static void loadSharedSheets();

    FocusNavigator* navigator = nullptr;
};
