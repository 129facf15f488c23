// Straight-alpha RGBA pictures and the file writers of the resource tree: PNG, JPEG and the
// zlib-wrapped PVR texture (".pvr.ccz") the sprite sheets use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

namespace art {

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // RGBA, straight (not premultiplied) alpha, top row first

  Image() = default;
  Image(int width, int height) : w(width), h(height), px(size_t(width) * height * 4, 0) {}
  uint8_t* at(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
};

// A drawing surface of w x h points (1 pixel per point).
struct Canvas {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  Image image() const;  // un-premultiplied copy
};

struct Trim {
  int x = 0, y = 0, w = 0, h = 0;  // opaque bounds inside the source, y-down
};
Trim opaqueBounds(const Image& img);  // an empty picture gives a 1 x 1 box at its centre
bool hasOpaquePixel(const Image& img);
Image crop(const Image& img, Trim r);
void blit(Image& dst, const Image& src, int x, int y);
// A quarter turn clockwise (a w x h picture becomes h x w: its bottom-left corner goes to the top
// left), as a sheet stores a "rotated" frame; and back.
Image turnClockwise(const Image& img);
Image turnBack(const Image& img);
// Draws a straight-alpha picture onto a cairo context at (x, y) in its user space.
void paintImage(cairo_t* cr, const Image& img, double x, double y, double alpha = 1.0);

void ensureParentDir(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
void writePng(const std::string& path, const Image& img);
Image readPng(const std::string& path);  // for the contact sheets; throws if unreadable
void writeJpeg(const std::string& path, const Image& img, int quality = 92);
// Texel layouts of the sheets' textures: RGBA8888, or the 16-bit RGBA4444 (pictures with soft
// edges) and RGB565 (opaque pictures).
enum class PixelFormat { RGBA8888, RGBA4444, RGB565 };
const char* pixelFormatName(PixelFormat f);
bool parsePixelFormat(const std::string& name, PixelFormat& out);

// Rounds every texel to what `f` can hold; the result is the 8-bit picture the texture will hold.
// With `dither` an 8 x 8 ordered dither keeps gradients smooth instead of breaking into bands (a
// flat fill between two steps turns into a fine pattern, so flat art is better rounded plainly).
// For RGB565 alpha becomes 255. RGBA8888 leaves the picture as it is.
void quantize(Image& img, PixelFormat f, bool dither);

// CCZ ("CCZ!", zlib) around a PVR v3 texture in `f`, straight alpha (flags 0), top row first. A 16-bit
// format stores the picture as quantize() leaves it.
void writePvrCcz(const std::string& path, const Image& img, PixelFormat f = PixelFormat::RGBA8888);
// Reads back what writePvrCcz wrote (the self-check after writing a sheet; the contact sheets),
// widening 16-bit texels to 8 bits. Throws on anything else.
Image readPvrCcz(const std::string& path, PixelFormat* format = nullptr);

}  // namespace art
