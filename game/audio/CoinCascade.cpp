/*
 * Turns pickup times into chime names; a dropped request leaves the state untouched, so a steady
 * stream still rings.
 */
#include "game/audio/CoinCascade.h"

#include <algorithm>

std::string CoinCascade::noteName(int i) { return i <= 0 ? "gold.wav" : "gold_" + std::to_string(i + 1) + ".wav"; }

std::string CoinCascade::next(double now) {
    if (now - last_ < kGap) return {};
    note_ = now - last_ >= kRestart ? 0 : std::min(note_ + 1, kNotes - 1);
    last_ = now;
    return noteName(note_);
}
