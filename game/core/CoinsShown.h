// A screen the shop may open over that shows the player's coins itself (the chapter menu): the
// shop hides that count while it is open and has it refreshed after a purchase, without knowing
// which screen it sits on.
#pragma once

class CoinsShown {
public:
    virtual void setCoinsMenuVisible(bool visible) = 0;
    virtual void updateCoins() = 0;

protected:
    ~CoinsShown() = default;
};
