// A group file (content/art/*.art) bakes one group of resources: sprite sheets and standalone
// pictures.
//
//   sheet game_ui/game_ui                 starts a sheet: game_ui/game_ui.plist + .pvr.ccz
//   sheet backgrounds/sky pixels=RGB565    ... whose texture holds 16-bit texels (RGBA4444, RGB565),
//                                          dithered unless dither=0; rotate=0 keeps frames upright
//   frame left.png arrow w=110 h=110 dir=left
//   frames hurt%d.png 1 4 spark w=64 h=64   a numbered run; the kind sees i (number) and n (count)
//   alias hero2.png hero_2.png            a second name for a frame already in the sheet
//   image maps/beijing.jpg housewall w=1152 h=640   a standalone picture (.png or .jpg)
#pragma once
#include <string>
#include <vector>

#include "Image.h"
#include "Source.h"

namespace art {

struct SheetFrame {
  std::string name;
  Image full;  // untrimmed picture, sourceSize
  Trim trim;
  int x = 0, y = 0;      // on the texture
  bool rotated = false;  // stored turned 90 degrees clockwise
  std::string aliasOf;
};

struct Sheet {
  std::string path;  // relative to the resource root, without extension
  int format = 2;
  PixelFormat pixels = PixelFormat::RGBA8888;
  bool dither = true;    // ordered dither when rounding to a 16-bit format
  bool rotation = true;  // frames may be stored turned to pack tighter
  std::vector<SheetFrame> frames;
  Image texture;
};

// The largest side of a sheet's texture: many phones' GL refuses anything bigger.
constexpr int kMaxSheetSide = 2048;

// Packs the frames (trimmed) and writes <res>/<path>.plist and .pvr.ccz, then reads both back to
// check them. Throws std::runtime_error when the frames do not fit, or when an RGB565 sheet holds
// a frame that is not opaque.
void writeSheet(Sheet& sheet, const std::string& resDir);
std::string plistText(const Sheet& sheet);

// Bakes every sheet and image of a group file into resDir; returns a one-line summary.
std::string bakeGroup(const std::string& groupFile, const std::string& resDir);

}  // namespace art
