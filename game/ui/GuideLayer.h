// What the two one-time tutorials share: the screen dimmed but for a spotlight cut around one
// control at a time, a hand pointing at it and a caption explaining it. The owner hands it its
// points; the overlay walks them on a timer (showButtonsInfo) or is moved on by the owner
// (nextStep). One step past the last, it sets its flag in the save and removes itself, and its
// owner never shows it again.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class ClippingNode;
class Label;
class Sprite;
}  // namespace engine

class GuideLayer : public engine::Node {
public:
    static constexpr int kTag = 100001;
    static constexpr int kClipTag = 1000;

    // Tutorials can be turned off for a whole run: scripted and test plays start at once, as a
    // player who finished them would. On by default.
    static void setEnabled(bool enabled);
    static bool isEnabled();

    // Starts the timed walk over the owner's points, `waitStep` seconds apart, then once more to
    // the second point at `finalWait` seconds.
    void showButtonsInfo(const std::vector<engine::Vec2>& points);
    void nextStep(const engine::Vec2& point);
    void updateTouchPoint(const engine::Vec2& point);
    void updateTextLabel();

    int count = 0;
    engine::Vec2 currentPoint;
    engine::ClippingNode* clip = nullptr;
    engine::Sprite* spotlight = nullptr;
    engine::Sprite* hand = nullptr;
    engine::Label* caption = nullptr;
    engine::Sprite* captionPlate = nullptr;

protected:
    struct Style {
        uint8_t darkness;
        float spotlightScale;
        bool blinkingHand;
        float captionY;            // fraction of the visible height
        const char* firstCaption;  // shown until the first step
        const char* keyPrefix;     // "h" or "t"
        int steps;                 // steps before the end
        float waitStep;            // seconds between timed steps
        float finalWait;           // the last timed call
    };
    bool initGuide(const Style& style);
    // Whether a touch that begins at `world` is kept from what lies under the overlay.
    virtual bool claimsTouch(const engine::Vec2& world) const;
    virtual void markFinished() = 0;
    void placeCaption();

    Style style_{};
    std::vector<engine::Vec2> points_;
};
