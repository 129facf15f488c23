/*
 * Does the pixel work for the sheets and reads and writes the picture files. Canvas::image turns
 * Cairo's premultiplied pixels into straight alpha and paintImage goes the other way; the
 * functions between them work on plain RGBA bytes. For a 16-bit texture, quantize comes first and
 * rounds the picture in place, then writePvrCcz packs it without any dither of its own. readPvrCcz
 * widens texels with the same function as quantize, so a quantized picture reads back byte for
 * byte.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace art {

Canvas::Canvas(int w, int h) {
  // Cairo gets at least 1 x 1, so a zero or negative size still gives a usable surface, and
  // image() then returns that larger size.
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
  cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}

// The canvas owns both handles, and since it cannot be copied they are released once.
Canvas::~Canvas() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

Image Canvas::image() const {
  // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by the stride Cairo reports, which may be more than 4 * w bytes. A pixel is
    // one 32-bit word in the machine's byte order with alpha on top, hence the shifts below
    // instead of byte indexes.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      uint8_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      uint8_t* o = img.at(x, y);
      // A clear pixel has no colour to recover, and dividing by its alpha would be a division by
      // zero.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
      } else {
        // Adding a / 2 rounds to the nearest value: a stored red of 64 at alpha 128 gives (64 *
        // 255 + 64) / 128 = 128. The min keeps a colour larger than its alpha from wrapping round
        // in the byte.
        o[0] = uint8_t(std::min(255, (r * 255 + a / 2) / a));
        o[1] = uint8_t(std::min(255, (g * 255 + a / 2) / a));
        o[2] = uint8_t(std::min(255, (b * 255 + a / 2) / a));
        o[3] = a;
      }
    }
  }
  return img;
}

// Any alpha above 0 counts, not just 255, the same test that opaqueBounds uses.
bool hasOpaquePixel(const Image& img) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.at(x, y)[3] > 0) return true;
  return false;
}

Trim opaqueBounds(const Image& img) {
  // The limits start inside out, so the first visible pixel sets all four, and x1 stays at -1 when
  // there is none.
  int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.at(x, y)[3] > 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {img.w / 2, img.h / 2, 1, 1};
  // Both ends are included, hence the + 1: columns 3 to 7 make a width of 5.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The result has the size of r even where r reaches past the source; the pixels out there stay
// transparent black.
Image crop(const Image& img, Trim r) {
  Image out(r.w, r.h);
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      int sx = r.x + x, sy = r.y + y;
      if (sx >= 0 && sy >= 0 && sx < img.w && sy < img.h) std::memcpy(out.at(x, y), img.at(sx, sy), 4);
    }
  return out;
}

// Copies all four bytes without blending, so clear source pixels overwrite what was there.
// Whatever falls outside dst is dropped.
void blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      int dx = x + i, dy = y + j;
      if (dx >= 0 && dy >= 0 && dx < dst.w && dy < dst.h) std::memcpy(dst.at(dx, dy), src.at(i, j), 4);
    }
}

// Row y becomes column h - 1 - y. In a picture 3 wide and 2 high, the bottom-left pixel (0, 1)
// goes to (0, 0) and the top-left (0, 0) to (1, 0).
Image turnClockwise(const Image& img) {
  Image out(img.h, img.w);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) std::memcpy(out.at(img.h - 1 - y, x), img.at(x, y), 4);
  return out;
}

// Reads each pixel from the spot where turnClockwise put it. out.h is the upright height, which is
// the width of the turned picture.
Image turnBack(const Image& img) {
  Image out(img.h, img.w);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) std::memcpy(out.at(x, y), img.at(out.h - 1 - y, x), 4);
  return out;
}

void paintImage(cairo_t* cr, const Image& img, double x, double y, double alpha) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.w, img.h);
  int stride = cairo_image_surface_get_stride(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  for (int j = 0; j < img.h; ++j) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(j) * stride);
    for (int i = 0; i < img.w; ++i) {
      const uint8_t* p = img.at(i, j);
      uint32_t a = p[3];
      // Cairo's ARGB32 wants colours multiplied by alpha. Dividing downwards keeps each colour no
      // larger than its alpha: 200 at alpha 128 gives 25600 / 255 = 100.
      row[i] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
    }
  }
  // Cairo has to be told that the pixels were changed behind its back before the surface is used
  // as a source.
  cairo_surface_mark_dirty(s);
  // Save and restore give the caller back the source that was set on the context before.
  cairo_save(cr);
  cairo_set_source_surface(cr, s, x, y);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

void ensureParentDir(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent and needs no directory. Directories that already exist are no
  // error.
  if (!parent.empty()) std::filesystem::create_directories(parent);
}

void writeFile(const std::string& path, const std::string& bytes) {
  ensureParentDir(path);
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  // A failed open leaves the stream in a failed state, so this one test covers the open as well as
  // the write.
  if (!f) throw std::runtime_error("cannot write " + path);
}

void writePng(const std::string& path, const Image& img) {
  ensureParentDir(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, where setjmp then returns non-zero. The
  // block frees the structs and closes the file before throwing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw std::runtime_error("cannot encode " + path);
  }
  png_init_io(png, f);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, img.w, img.h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < img.h; ++y) png_write_row(png, const_cast<png_bytep>(img.at(0, y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

Image readPng(const std::string& path) {
  png_image pi;
  std::memset(&pi, 0, sizeof pi);
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, path.c_str())) throw std::runtime_error("cannot read " + path);
  // Setting the format between the two read calls makes libpng convert whatever the file holds to
  // 8-bit RGBA. The row stride of 0 passed below means rows without padding, as px stores them.
  pi.format = PNG_FORMAT_RGBA;
  Image img(int(pi.width), int(pi.height));
  if (!png_image_finish_read(&pi, nullptr, img.px.data(), 0, nullptr))
    throw std::runtime_error("cannot decode " + path);
  return img;
}

void writeJpeg(const std::string& path, const Image& img, int quality) {
  ensureParentDir(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = img.w;
  c.image_height = img.h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. The quality comes afterwards,
  // because the defaults would replace it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(img.w) * 3);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (c.next_scanline < c.image_height) {
    const uint8_t* p = img.at(0, int(c.next_scanline));
    for (int x = 0; x < img.w; ++x) {
      // JPEG has no alpha: composite over black (callers give opaque pictures)
      for (int k = 0; k < 3; ++k) row[size_t(x) * 3 + k] = uint8_t(p[x * 4 + k] * p[x * 4 + 3] / 255);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

// The PVR header is little-endian: 0x03525650 goes out as the bytes 50 56 52 03.
static void putLE32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 255));
}
// The CCZ header around the texture is big-endian, unlike the PVR header inside it.
static void putBE32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 255));
}

namespace {

struct Layout {
  uint32_t order, bits;  // PVR v3 channel names and bit counts, low byte first
  int bytes;
};

// The writer and the reader both use this table, so they agree on how a format is marked. RGB565
// has 0 as its fourth name and bit count because it stores no alpha.
Layout layoutOf(PixelFormat f) {
  switch (f) {
  case PixelFormat::RGBA4444: return {0x61626772, 0x04040404, 2};
  case PixelFormat::RGB565: return {0x00626772, 0x00050605, 2};
  default: return {0x61626772, 0x08080808, 4};
  }
}

// Bits per channel, r g b a.
void channelBits(PixelFormat f, int bits[4]) {
  // The 8 for alpha in RGB565 takes no room in the texel; it makes quantize pass over that
  // channel, which it then sets to 255 itself.
  int b4[4] = {4, 4, 4, 4}, b565[4] = {5, 6, 5, 8}, b8[4] = {8, 8, 8, 8};
  const int* b = f == PixelFormat::RGBA4444 ? b4 : f == PixelFormat::RGB565 ? b565 : b8;
  for (int i = 0; i < 4; ++i) bits[i] = b[i];
}

// Rounds to the nearest step and undoes widen exactly: 200 in 5 bits is (200 * 31 + 127) / 255 =
// 24, which widens to 192 | 6 = 198, and 198 narrows to 24 again. widen needs at least 4 bits, or
// its right shift would be negative.
unsigned narrow(unsigned v, int bits) { return (v * ((1u << bits) - 1) + 127) / 255; }
// bit replication, as the engine's texture reader widens
unsigned widen(unsigned v, int bits) { return (v << (8 - bits)) | (v >> (2 * bits - 8)); }

}  // namespace

const char* pixelFormatName(PixelFormat f) {
  switch (f) {
  case PixelFormat::RGBA4444: return "RGBA4444";
  case PixelFormat::RGB565: return "RGB565";
  default: return "RGBA8888";
  }
}

// The name must match exactly, capitals included. When nothing matches, out keeps its value.
bool parsePixelFormat(const std::string& name, PixelFormat& out) {
  for (PixelFormat f : {PixelFormat::RGBA8888, PixelFormat::RGBA4444, PixelFormat::RGB565})
    if (name == pixelFormatName(f)) return out = f, true;
  return false;
}

void quantize(Image& img, PixelFormat f, bool dither) {
  if (f == PixelFormat::RGBA8888) return;
  // Bayer 8 x 8 thresholds (64 levels between two steps, so a slow gradient changes its pattern in
  // steps too fine to see), centred on zero, in units of one output step
  static const int bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                  {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                  {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                  {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
  int bits[4];
  channelBits(f, bits);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      uint8_t* p = img.at(x, y);
      // The shift runs from -0.492 to 0.492 of a step, always short of half, so a value already on
      // a step stays there. A value of 200 in 5 bits lies at 24.31 and becomes 24 or 25 depending
      // on the cell, which averages out close to the original.
      double t = dither ? (bayer[y & 7][x & 7] + 0.5) / 64.0 - 0.5 : 0;
      for (int c = 0; c < 4; ++c) {
        if (bits[c] == 8) continue;
        double steps = (1 << bits[c]) - 1;
        // a fully transparent or fully opaque alpha stays exact: no speckles round the pictures
        double d = (c == 3 && (p[3] == 0 || p[3] == 255)) ? 0 : t;
        long q = std::lround(p[c] / 255.0 * steps + d);
        q = std::clamp(q, 0L, long(steps));
        p[c] = uint8_t(widen(unsigned(q), bits[c]));
      }
      // This applies to the whole texture, so gaps between frames become opaque too.
      if (f == PixelFormat::RGB565) p[3] = 255;
    }
}

void writePvrCcz(const std::string& path, const Image& img, PixelFormat f) {
  Layout l = layoutOf(f);
  std::string pvr;
  // The header is 13 words of 4 bytes, 52 in all. readPvrCcz finds its fields by their byte
  // offsets, so their order must not change; height stands before width.
  putLE32(pvr, 0x03525650);                          // version
  putLE32(pvr, 0);                                   // flags: straight alpha
  putLE32(pvr, l.order);                             // channel names
  putLE32(pvr, l.bits);                              // bits per channel
  putLE32(pvr, 0);                                   // colour space: linear
  putLE32(pvr, f == PixelFormat::RGBA8888 ? 0 : 4);  // unsigned byte / unsigned short, normalised
  putLE32(pvr, uint32_t(img.h));
  putLE32(pvr, uint32_t(img.w));
  putLE32(pvr, 1);  // depth
  putLE32(pvr, 1);  // surfaces
  putLE32(pvr, 1);  // faces
  putLE32(pvr, 1);  // MIP levels, top level included
  putLE32(pvr, 0);  // metadata size
  if (f == PixelFormat::RGBA8888) {
    pvr.append(reinterpret_cast<const char*>(img.px.data()), img.px.size());
  } else {
    // little-endian words, the first channel in the high bits (GL's packed 16-bit types)
    int bits[4];
    channelBits(f, bits);
    pvr.reserve(pvr.size() + size_t(img.w) * img.h * 2);
    for (size_t i = 0; i < img.px.size(); i += 4) {
      const uint8_t* p = &img.px[i];
      // Opaque red in RGBA4444 becomes 0xF00F and is stored as the bytes 0F F0. RGB565 leaves
      // alpha out.
      unsigned v = f == PixelFormat::RGBA4444
                       ? narrow(p[0], 4) << 12 | narrow(p[1], 4) << 8 | narrow(p[2], 4) << 4 | narrow(p[3], 4)
                       : narrow(p[0], 5) << 11 | narrow(p[1], 6) << 5 | narrow(p[2], 5);
      pvr.push_back(char(v & 255));
      pvr.push_back(char(v >> 8));
    }
  }

  // compressBound gives the largest size the result can need. compress2 then puts the real size
  // into packedSize, and the buffer is cut down to it.
  uLongf packedSize = compressBound(uLong(pvr.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(pvr.data()),
                uLong(pvr.size()), 6) != Z_OK)
    throw std::runtime_error("cannot compress " + path);
  packed.resize(packedSize);
  std::string out = "CCZ!";
  out.push_back(0), out.push_back(0);  // compression: zlib
  out.push_back(0), out.push_back(2);  // version 2
  putBE32(out, 0);
  // The uncompressed size closes the 16-byte CCZ header; the reader sizes its buffer by it.
  putBE32(out, uint32_t(pvr.size()));
  out += packed;
  writeFile(path, out);
}

Image readPvrCcz(const std::string& path, PixelFormat* format) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  // A file that cannot be opened leaves the string empty and is then reported as not being a CCZ
  // file.
  ss << f.rdbuf();
  std::string s = ss.str();
  auto be32 = [&](size_t o) {
    // The cast to uint8_t matters where char is signed: bytes from 0x80 up would otherwise be
    // extended with ones and spoil the other bits.
    return uint32_t(uint8_t(s[o])) << 24 | uint32_t(uint8_t(s[o + 1])) << 16 | uint32_t(uint8_t(s[o + 2])) << 8 |
           uint32_t(uint8_t(s[o + 3]));
  };
  if (s.size() < 16 || s.compare(0, 4, "CCZ!") != 0) throw std::runtime_error(path + ": not a CCZ file");
  // len goes into uncompress as the room available and comes back as the bytes produced, so a
  // payload shorter than the header says is refused as well.
  uLongf len = be32(12);
  std::string pvr(len, '\0');
  if (uncompress(reinterpret_cast<Bytef*>(pvr.data()), &len, reinterpret_cast<const Bytef*>(s.data() + 16),
                 uLong(s.size() - 16)) != Z_OK ||
      len != pvr.size())
    throw std::runtime_error(path + ": bad zlib payload");
  auto le32 = [&](size_t o) {
    return uint32_t(uint8_t(pvr[o])) | uint32_t(uint8_t(pvr[o + 1])) << 8 | uint32_t(uint8_t(pvr[o + 2])) << 16 |
           uint32_t(uint8_t(pvr[o + 3])) << 24;
  };
  if (pvr.size() < 52 || le32(0) != 0x03525650) throw std::runtime_error(path + ": not a PVR v3 texture");
  PixelFormat pf = PixelFormat::RGBA8888;
  bool known = false;
  for (PixelFormat c : {PixelFormat::RGBA8888, PixelFormat::RGBA4444, PixelFormat::RGB565})
    if (le32(8) == layoutOf(c).order && le32(12) == layoutOf(c).bits) pf = c, known = true;
  if (!known) throw std::runtime_error(path + ": not an RGBA8888, RGBA4444 or RGB565 PVR v3 texture");
  if (format) *format = pf;
  Image img(int(le32(28)), int(le32(24)));
  // Texels start after the 52-byte header and any metadata. writePvrCcz writes none, so its data
  // starts at 52.
  size_t data = 52 + le32(48);
  size_t texels = size_t(img.w) * img.h;
  if (pvr.size() < data + texels * size_t(layoutOf(pf).bytes))
    throw std::runtime_error(path + ": texture data too short");
  if (pf == PixelFormat::RGBA8888) {
    std::memcpy(img.px.data(), pvr.data() + data, img.px.size());
    return img;
  }
  for (size_t i = 0; i < texels; ++i) {
    // The low byte comes first, as writePvrCcz stored it: 0F F0 gives 0xF00F again, and its four
    // nibbles widen to 255, 0, 0, 255.
    unsigned v = unsigned(uint8_t(pvr[data + 2 * i])) | unsigned(uint8_t(pvr[data + 2 * i + 1])) << 8;
    uint8_t* p = &img.px[4 * i];
    if (pf == PixelFormat::RGBA4444) {
      p[0] = uint8_t(widen(v >> 12, 4)), p[1] = uint8_t(widen((v >> 8) & 15, 4));
      p[2] = uint8_t(widen((v >> 4) & 15, 4)), p[3] = uint8_t(widen(v & 15, 4));
    } else {
      p[0] = uint8_t(widen(v >> 11, 5)), p[1] = uint8_t(widen((v >> 5) & 63, 6));
      p[2] = uint8_t(widen(v & 31, 5)), p[3] = 255;
    }
  }
  return img;
}

}  // namespace art
