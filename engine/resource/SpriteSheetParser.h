// SpriteSheetParser: the frame list of a sprite-sheet plist (formats 0 to 3) as plain data.
// Rects are in texture pixels, y down; offsets in pixels, y up; the rect's size is the upright
// (unrotated) trimmed size. Pure functions, no texture and no files: fuzz targets call parseData.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace engine {

struct SpriteSheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;  // stored turned 90 degrees clockwise: occupies h x w in the texture
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

struct SpriteSheetData {
    int format = 0;
    std::string textureFileName;           // from the metadata; relative to the plist; may be empty
    Size textureSize;                      // from the metadata; zero when absent
    std::vector<SpriteSheetFrame> frames;  // sorted by name, so loads are reproducible
};

class SpriteSheetParser {
public:
    static bool parse(const ValueMap& plist, SpriteSheetData& out, std::string& error);
    // Plist bytes straight to frames.
    static bool parseData(const char* data, size_t len, SpriteSheetData& out, std::string& error);

    // "{a,b}" and "{{x,y},{w,h}}", spaces allowed, numbers may be negative or fractional.
    static bool parseVec2(const std::string& s, Vec2& out);
    static bool parseSize(const std::string& s, Size& out);
    static bool parseRect(const std::string& s, Rect& out);
};

}  // namespace engine
