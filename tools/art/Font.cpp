/*
 * Renders each requested character to its own small image, packs the images onto one page and
 * writes a text description beside the PNG. Glyphs and pack items share the same index from
 * measuring to output, so neither list may be reordered on its own. Offsets are derived from the
 * same padding that enlarges the images, which keeps letters on a common baseline.
 */
#include "Font.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "Draw.h"
#include "Image.h"
#include "Packer.h"
#include "Source.h"

namespace art {

void bakeFont(const std::string& source, const std::string& resDir) {
  for (const Line& line : readSource(source)) {
    if (line.words[0] != "font") line.fail("unknown line \"" + line.words[0] + "\" (want font)");
    std::string out = line.word(1, "font path");
    double size = line.num("size");
    std::string chars = line.str("chars");
    Rgb fill = line.color("fill"), fill2 = line.color("fill2", "#ffffff"), outline = line.color("outline", "#2a1c26");
    // The default stroke is 12% of the size, rounded: size 44 gives 5.
    double strokeW = line.num("stroke", std::round(size * 0.12));
    if (size < 4 || size > 200) line.fail("size must be 4..200");
    if (chars.empty()) line.fail("chars= is empty");
    for (char& ch : chars)
      if (ch == '_') ch = ' ';  // '_' in the source stands for the space

    // Used for measuring only, so its size does not matter.
    Canvas probe(8, 8);
    useGameFont(probe.cr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(probe.cr, &fe);
    // Half of the stroke lies outside the letter, and one more pixel leaves room for
    // anti-aliasing. A stroke of 5 gives a pad of 4.
    int pad = int(std::ceil(strokeW / 2)) + 1;
    int base = int(std::ceil(fe.ascent)) + pad;
    int lineHeight = int(std::ceil(fe.ascent + fe.descent)) + pad * 2;

    struct Glyph {
      unsigned ch;
      Image img;
      int xoff, yoff, adv;
    };
    std::vector<Glyph> glyphs;
    // One byte is one glyph. The unsigned type keeps the id written to the .fnt from going
    // negative.
    for (unsigned char ch : chars) {
      char s[2] = {char(ch), 0};
      cairo_text_extents_t e;
      cairo_text_extents(probe.cr, s, &e);
      int gw = std::max(1, int(std::ceil(e.width)) + pad * 2), gh = std::max(1, int(std::ceil(e.height)) + pad * 2);
      Canvas c(gw, gh);
      useGameFont(c.cr, size);
      // Moves the pen so that the ink box begins exactly pad pixels from the left and top edges.
      cairo_move_to(c.cr, pad - e.x_bearing, pad - e.y_bearing);
      cairo_text_path(c.cr, s);
      setColor(c.cr, outline);
      cairo_set_line_width(c.cr, strokeW);
      cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(c.cr);
      // two-tone fill: bright top, the font colour below (one highlight, as the art asks)
      cairo_pattern_t* g = cairo_pattern_create_linear(0, pad, 0, gh - pad);
      cairo_pattern_add_color_stop_rgb(g, 0.0, fill2.r, fill2.g, fill2.b);
      cairo_pattern_add_color_stop_rgb(g, 0.45, fill2.r, fill2.g, fill2.b);
      // Stops at 0.45 and 0.46 make a nearly hard edge instead of a blend. In an image 40 high
      // with pad 4 the change falls at about y = 18.5.
      cairo_pattern_add_color_stop_rgb(g, 0.46, fill.r, fill.g, fill.b);
      cairo_pattern_add_color_stop_rgb(g, 1.0, fill.r, fill.g, fill.b);
      cairo_set_source(c.cr, g);
      cairo_fill(c.cr);
      cairo_pattern_destroy(g);
      // A space has no ink, so a 1 x 1 image stands in for it; its advance is still recorded.
      Image img = ch == ' ' ? Image(1, 1) : c.image();
      // The offsets take the padding back out. y_bearing is negative above the baseline, so base
      // 45, bearing -32.4 and pad 4 give yoffset 45 - 33 - 4 = 8. The advance is rounded up, plus
      // one pixel.
      glyphs.push_back({ch, std::move(img), int(std::floor(e.x_bearing)) - pad,
                        base + int(std::floor(e.y_bearing)) - pad, int(std::ceil(e.x_advance)) + 1});
    }
    std::vector<PackItem> items;
    for (auto& g : glyphs) items.push_back({g.img.w, g.img.h});
    // pack() fills in the x and y of the items, which the blit and the char lines below read.
    PackResult r = pack(items, 2, 1024);
    if (!r.ok) line.fail("glyphs do not fit a 1024 x 1024 page");
    Image page(r.width, r.height);
    for (size_t i = 0; i < glyphs.size(); ++i) blit(page, glyphs[i].img, items[i].x, items[i].y);
    // The .fnt names its page without a folder, so both files go into the same directory:
    // fonts/score gives fonts/score.fnt and fonts/score_0.png.
    std::string pageName = std::filesystem::path(out).filename().string() + "_0.png";
    std::ostringstream fnt;
    fnt << "info face=\"IronleapScore\" size=" << int(size) << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
        << "smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline=0\n"
        << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << r.width << " scaleH=" << r.height
        << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n"
        << "page id=0 file=\"" << pageName << "\"\n"
        << "chars count=" << glyphs.size() << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
      auto& g = glyphs[i];
      fnt << "char id=" << g.ch << " x=" << items[i].x << " y=" << items[i].y << " width=" << g.img.w
          << " height=" << g.img.h << " xoffset=" << g.xoff << " yoffset=" << g.yoff << " xadvance=" << g.adv
          << " page=0 chnl=15\n";
    }
    writeFile(resDir + "/" + out + ".fnt", fnt.str());
    writePng(resDir + "/" + std::filesystem::path(out).parent_path().string() + "/" + pageName, page);
  }
}

}  // namespace art
