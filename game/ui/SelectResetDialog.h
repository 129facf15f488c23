// Asks whether to play the lost level again from its record point, for a price in coins. Modal;
// the result dialog stays under it.
#pragma once
#include <string>

#include "game/ui/LevelDialog.h"

class SelectResetDialog : public LevelDialog {
public:
    static constexpr int kPrice = 200;
    static constexpr const char* kNoGoldMessage = "no enough gold, please go to shop to get";

    static SelectResetDialog* create();
    bool init() override;
    void initUis() override;
    void showMsg(const std::string& text);
    static SelectResetDialog* showOn(LevelServices* level);

    // "Yes": restarts at the record point when the coins exceed the price; the shop otherwise.
    void onYes();
    void onNo();

    int price = kPrice;
};
