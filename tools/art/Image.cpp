#include "Image.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace art {

Canvas::Canvas(int w, int h) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
  cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

Image Canvas::image() const {
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      uint8_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      uint8_t* o = img.at(x, y);
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
      } else {
        o[0] = uint8_t(std::min(255, (r * 255 + a / 2) / a));
        o[1] = uint8_t(std::min(255, (g * 255 + a / 2) / a));
        o[2] = uint8_t(std::min(255, (b * 255 + a / 2) / a));
        o[3] = a;
      }
    }
  }
  return img;
}

bool hasOpaquePixel(const Image& img) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.at(x, y)[3] > 0) return true;
  return false;
}

Trim opaqueBounds(const Image& img) {
  int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.at(x, y)[3] > 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {img.w / 2, img.h / 2, 1, 1};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image crop(const Image& img, Trim r) {
  Image out(r.w, r.h);
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      int sx = r.x + x, sy = r.y + y;
      if (sx >= 0 && sy >= 0 && sx < img.w && sy < img.h) std::memcpy(out.at(x, y), img.at(sx, sy), 4);
    }
  return out;
}

void blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      int dx = x + i, dy = y + j;
      if (dx >= 0 && dy >= 0 && dx < dst.w && dy < dst.h) std::memcpy(dst.at(dx, dy), src.at(i, j), 4);
    }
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
      row[i] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
    }
  }
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  cairo_set_source_surface(cr, s, x, y);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

void ensureParentDir(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
}

void writeFile(const std::string& path, const std::string& bytes) {
  ensureParentDir(path);
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

void writePng(const std::string& path, const Image& img) {
  ensureParentDir(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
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
  pi.format = PNG_FORMAT_RGBA;
  Image img(int(pi.width), int(pi.height));
  if (!png_image_finish_read(&pi, nullptr, img.px.data(), 0, nullptr)) throw std::runtime_error("cannot decode " + path);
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
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(img.w) * 3);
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

static void putLE32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 255));
}
static void putBE32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 255));
}

void writePvrCcz(const std::string& path, const Image& img) {
  std::string pvr;
  putLE32(pvr, 0x03525650);             // version
  putLE32(pvr, 0);                      // flags: straight alpha
  putLE32(pvr, 0x61626772);             // 'r','g','b','a'
  putLE32(pvr, 0x08080808);             // 8 bits each
  putLE32(pvr, 0);                      // colour space: linear
  putLE32(pvr, 0);                      // channel type: unsigned byte normalised
  putLE32(pvr, uint32_t(img.h));
  putLE32(pvr, uint32_t(img.w));
  putLE32(pvr, 1);                      // depth
  putLE32(pvr, 1);                      // surfaces
  putLE32(pvr, 1);                      // faces
  putLE32(pvr, 1);                      // MIP levels, top level included
  putLE32(pvr, 0);                      // metadata size
  pvr.append(reinterpret_cast<const char*>(img.px.data()), img.px.size());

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
  putBE32(out, uint32_t(pvr.size()));
  out += packed;
  writeFile(path, out);
}

Image readPvrCcz(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string s = ss.str();
  auto be32 = [&](size_t o) {
    return uint32_t(uint8_t(s[o])) << 24 | uint32_t(uint8_t(s[o + 1])) << 16 | uint32_t(uint8_t(s[o + 2])) << 8 |
           uint32_t(uint8_t(s[o + 3]));
  };
  if (s.size() < 16 || s.compare(0, 4, "CCZ!") != 0) throw std::runtime_error(path + ": not a CCZ file");
  uLongf len = be32(12);
  std::string pvr(len, '\0');
  if (uncompress(reinterpret_cast<Bytef*>(pvr.data()), &len, reinterpret_cast<const Bytef*>(s.data() + 16),
                 uLong(s.size() - 16)) != Z_OK || len != pvr.size())
    throw std::runtime_error(path + ": bad zlib payload");
  auto le32 = [&](size_t o) {
    return uint32_t(uint8_t(pvr[o])) | uint32_t(uint8_t(pvr[o + 1])) << 8 | uint32_t(uint8_t(pvr[o + 2])) << 16 |
           uint32_t(uint8_t(pvr[o + 3])) << 24;
  };
  if (le32(0) != 0x03525650 || le32(8) != 0x61626772 || le32(12) != 0x08080808)
    throw std::runtime_error(path + ": not an RGBA8888 PVR v3 texture");
  Image img(int(le32(28)), int(le32(24)));
  size_t data = 52 + le32(48);
  if (pvr.size() < data + img.px.size()) throw std::runtime_error(path + ": texture data too short");
  std::memcpy(img.px.data(), pvr.data() + data, img.px.size());
  return img;
}

}  // namespace art
