// The result of a level, won or lost: the outcome, the level's counts and score, on a win the
// stars (stored, with the next level opened), and the ways on: more games, rate, retry, the
// record-point restart, home, share, next level and shop. Modal.
#pragma once
#include <string>

#include "game/ui/LevelDialog.h"

class OverDialog : public LevelDialog {
public:
    static constexpr const char* kNoLifeMessage = "no enough life, please go to shop to get";

    static OverDialog* create();
    bool init() override;
    void initUis() override;
    void showMsg(const std::string& text);
    // What the level does when it ends: the dialog on top of the level, built (and its stars stored).
    static OverDialog* showOn(LevelServices* level);

    // What a won level stores: the stars when they beat the stored count, and the next level(s).
    static void storeWin(int chapter, int level, int stars);
    // The score and the coins line of the info board.
    static int scoreOf(LevelServices* level);
    static int coinsShown(LevelServices* level);

private:
    void retry();
};
