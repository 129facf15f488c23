// Contact sheets: every frame of every baked sprite sheet on a grid with its name, and every
// skeleton in its idle pose, so the whole set can be looked at side by side.
#pragma once
#include <string>

namespace art {
void writeContactSheets(const std::string& contentDir, const std::string& resDir, const std::string& outDir);
}
