/*
 * Builds the pause menu over a running level, with restart, home, continue and settings. The
 * continue button and the navigator's back action share one `resume` lambda, so both resume the
 * level and then remove the dialog. The three round buttons hang on the shrunk panel and move with
 * it, while the settings button and the key hint belong to the dialog itself.
 */
#include "game/ui/PauseDialog.h"

#include "engine/event/KeyCode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/LevelServices.h"
#include "game/core/SceneFlow.h"
#include "game/core/VisibleRect.h"
#include "game/data/GameSettings.h"
#include "game/data/KeyBindings.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/HudLayer.h"
#include "game/ui/LevelExits.h"
#include "game/ui/SettingsLayer.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

PauseDialog* PauseDialog::create() { return engine::createAutoreleased<PauseDialog>(); }

bool PauseDialog::init() { return initDialog("PauseDialog"); }

PauseDialog* PauseDialog::showOn(LevelServices* level) { return openOn<PauseDialog>(level, 999999); }

void PauseDialog::initUis() {
    // Null if the parent is not a `LevelServices`. The panel is built all the same, and both
    // `resume` and `goHome` check for it.
    level = dynamic_cast<LevelServices*>(getParent());
    const engine::Rect v = VisibleRect::getVisibleRect();
    const Vec2 c(v.getMidX(), v.getMidY());
    engine::Sprite* shade = UiKit::shade(v);
    shade->setOpacity(0);
    addChild(shade, 1000);

    engine::Sprite* panel = UiKit::sprite("over_bg.png");
    panel->setPosition(c);
    panel->setScale(0.7f);
    addChild(panel, 1001);

    auto click = [] { MyAudioManager::getInstance()->playEffect("click_02.wav"); };
    // Removal comes last because it can destroy the dialog, whose `level` is read just before.
    auto resume = [this, click] {
        click();
        if (level) level->resumeGame();
        removeFromParent();
    };
    // `offset` is measured from the middle of the visible area: `{110, 30}` puts continue 110
    // points right of it and 30 above.
    struct Button {
        const char* frame;
        Vec2 offset;
        float turn;
        std::function<void()> action;
    } buttons[] =
        {
            {"reset.png",
             {-140, 30},
             150,
             [click] {
        // Cleared before the new scene is created, so the restart does not begin at the record
        // point.
        isStartFromRecord = false;
        click();
        LevelExits::restartLevel();
             }},
            {"home.png",
             {-10, 30},
             -150,
             [this, click] {
        click();
        LevelExits::goHome(level);
             }},
      {"continue.png", {110, 30}, -150, resume},
      };
    navigator = FocusNavigator::attachTo(this, true);
    engine::MenuItemSprite* last = nullptr;
    for (const Button& b : buttons) {
        // Placed on the screen, then drawn at their own size inside the shrunk panel.
        const Vec2 at = panel->convertToNodeSpace(convertToWorldSpace(c + b.offset));
        engine::Sprite* gear = UiKit::gear(b.turn);
        gear->setPosition(at);
        // Undoes the panel's scale: 0.7 * (1 / 0.7) = 1. This factor must change together with the
        // panel's scale and the last one given to `popIn`.
        gear->setScale(1 / 0.7f);
        panel->addChild(gear, 1);
        std::string name(b.frame);
        auto action = b.action;
        engine::MenuItemSprite* item = UiKit::button(b.frame, b.frame, name.substr(0, name.size() - 4),
                                                     [action](engine::MenuItemSprite*) { action(); });
        item->setScale(1 / 0.7f);
        engine::Menu* menu = UiKit::menuOf(item);
        menu->setPosition(at);
        panel->addChild(menu, 2);
        navigator->add(item);
        // Ends as the continue button, the table's last row, which gets the first focus below.
        // Reordering the table would move that focus.
        last = item;
    }
    // The settings panel opens over the dialog; the level stays paused under both. Its button
    // sits inside the panel under the three round ones.
    engine::MenuItemSprite* settings =
        UiKit::button("settings_up.png", "settings_p.png", "settings", [this, click](engine::MenuItemSprite*) {
            click();
            // Looks for an open panel by its child name first, so a repeated press adds no second
            // one while a child of that name is there.
            if (!getChildByName("SettingsLayer")) addChild(SettingsLayer::create(), 2000);
        });
    engine::Menu* settingsMenu = UiKit::menuOf(settings);
    settingsMenu->setScale(0.75f);
    settingsMenu->setPosition(c.x - 10, c.y - 78);
    addChild(settingsMenu, 1002);
    navigator->add(settings);
    // A player on keys or a pad is told which of theirs continues.
    if (FocusNavigator::keyboardMode()) {
        const std::string key = KeyBindings::promptFor(static_cast<int>(HudLayer::Control::Pause),
                                                       GameSettings::current(), KeyBindings::padLastUsed());
        engine::Label* hint = UiKit::label(key + ": continue", 22);
        hint->setName("continueHint");
        hint->setPosition(c.x, c.y - 165);
        addChild(hint, 1002);
    }
    navigator->focus(last);
    navigator->setBack(resume);
    // The keys that paused the game close the dialog again.
    for (engine::KeyCode key : KeyBindings::keysOf(static_cast<int>(HudLayer::Control::Pause), GameSettings::current()))
        if (key != engine::KeyCode::KEY_ESCAPE) navigator->addBackKey(key);
    UiKit::popIn(panel, Vec2(0.8f, 0.5f), Vec2(0.5f, 0.8f), Vec2(0.7f, 0.7f));
}
