// One parallax layer of a chapter's backdrop: pieces picked at random from the chapter's sheets when
// the level is built, laid out over the width the layer must cover, and slid by the camera more
// slowly than the map (`factor` times as far), so that far things seem far.
#pragma once
#include "engine/scene/Node.h"
#include "game/core/GameTypes.h"

class FarBackground : public engine::Node {
public:
    FarBackgroundType myFarBackgroundType = Far_Layer_0;
    float factor = 0;          // moves factor times as far as the map
    float verticalFactor = 0;  // chapter 3: hero height in the map -> the layer's 1000-point height
    float width = 0;           // the width the pieces must cover

    static FarBackground* create(FarBackgroundType type) { return createWithType(type); }
    static FarBackground* createWithType(FarBackgroundType type);
    bool init(FarBackgroundType type) { return initFarBackground(type); }
    bool initFarBackground(FarBackgroundType type);

    virtual FarBackgroundType getMyFarBackgroundType() const { return myFarBackgroundType; }
    virtual void setMyFarBackgroundType(FarBackgroundType type) { myFarBackgroundType = type; }

    // Stores the factor and fills the layer with its pieces (chapter 1 to 3).
    void initBackgroundChildren(float mapWidth, float factor, int chapter);

    // Pages (or tiles) of `pageWidth` needed to cover `coverWidth`: whole parts divided, one more
    // for a remainder.
    static int pageCount(float coverWidth, float pageWidth);
};
