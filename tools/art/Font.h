// Bitmap fonts (BMFont text format) rendered from the game's TTF with our own fill and outline.
//
//   font fonts/score size=44 chars=0123456789... fill=gold.main outline=#2a1c26 stroke=5
#pragma once
#include <string>

namespace art {
void bakeFont(const std::string& source, const std::string& resDir);
}
