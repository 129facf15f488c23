/*
 * Lays out text and draws it in one of two ways, chosen by ttf_. A TTF label renders its lines
 * with SDL_ttf, composites them into one texture and draws a single quad, while a bitmap-font
 * label builds one quad per visible glyph over the font's page textures. Both share breakLines()
 * for wrapping, and changes to text, alignment or width go through updateContent(), which rebuilds
 * everything. Node colour and opacity are cheaper: they are applied at draw time for TTF and
 * written into the vertices by updateColors() for bitmap fonts.
 */
#include "engine/scene/Label.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "engine/memory/KeptGlobals.h"
#include "engine/memory/LevelArena.h"
#include "engine/render/TextureCache.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/Image.h"
#include "engine/scene/NodeServices.h"

namespace engine {

namespace {

// Fonts stay open for the process: labels of one font and size share one TTF_Font. (Never
// destroyed: labels may outlive static destruction order.) The cache is kept out of the level's
// memory, so a font opened after a level snapshot stays known (and open) when it is restored.
IRONLEAP_KEPT std::map<std::pair<std::string, int>, TTF_Font*>* gFonts = nullptr;

TTF_Font* openFont(const std::string& fullPath, int size) {
    // Declared first so that it covers the map, its entries and the font that is opened, all of
    // which live until the function returns and beyond.
    const LevelArenaScope outside(false);
    if (!gFonts) gFonts = new std::map<std::pair<std::string, int>, TTF_Font*>();
    auto& fonts = *gFonts;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logError("font", "cannot start SDL_ttf: %s", TTF_GetError());
        return nullptr;
    }
    // Size is part of the key because a TTF_Font is opened at one size: the same file at 18 and at
    // 24 makes two entries.
    auto key = std::make_pair(fullPath, size);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fullPath.c_str(), size);
    // A failure is not stored, so a later call for the same font tries the file again.
    if (!f) return nullptr;
    fonts[key] = f;
    return f;
}

// Next code point of UTF-8 text (invalid bytes read as themselves).
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // The lead byte tells how many bytes follow. C3 A9 has one: 3 from the lead shifted by six,
    // plus 29 hex, gives E9 hex, which is é.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the text is read as a single byte, which keeps the loop
    // below inside the string.
    if (extra && i + extra >= s.size()) extra = 0;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            // Moves on by just one byte, so the byte that broke the sequence is read again as a
            // start of its own. i grows on every path, which callers need for their loops to end.
            ++i;
            return c;
        }
        cp = cp << 6 | (b(i + k) & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

Texture2D* loadPage(const std::string& path) {
    // Through the cache, labels using the same font can share a page; without one, each call loads
    // its own texture.
    if (TextureCache* cache = NodeServices::get()->getTextureCache()) return cache->addImage(path);
    Image img;
    if (!img.initWithImageFile(path)) {
        logError("font", "cannot load page \"%s\": %s", path.c_str(), img.getError().c_str());
        return nullptr;
    }
    Texture2D* t = Texture2D::create();
    return t->initWithImage(img) ? t : nullptr;
}

Color4B premultiply(const Color4B& c, const Color3B& node, uint8_t opacity) {
    // The text's own alpha is scaled by the node's opacity first, and the result then scales the
    // colours. Red 200 with alpha 255 on a white node at opacity 128 gives a = 128 and red 100, as
    // the divisions round down.
    unsigned a = unsigned(c.a) * opacity / 255;
    return Color4B(static_cast<uint8_t>(unsigned(c.r) * node.r / 255 * a / 255),
                   static_cast<uint8_t>(unsigned(c.g) * node.g / 255 * a / 255),
                   static_cast<uint8_t>(unsigned(c.b) * node.b / 255 * a / 255), static_cast<uint8_t>(a));
}

// Straight-alpha "over" of an RGBA32 surface onto an RGBA canvas at (x, y).
void compositeOver(std::vector<uint8_t>& canvas, int cw, int ch, SDL_Surface* src, int x, int y) {
    // RGBA32 puts the bytes in memory as R, G, B, A on any platform, matching the canvas. The
    // converted copy belongs to this function and is freed at the end; src stays with the caller.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int row = 0; row < s->h; ++row) {
        int cy = y + row;
        if (cy < 0 || cy >= ch) continue;
        // Rows are stepped by pitch, not by width times four, because SDL may pad them.
        const auto* sp = static_cast<const uint8_t*>(s->pixels) + size_t(row) * size_t(s->pitch);
        for (int col = 0; col < s->w; ++col) {
            int cx = x + col;
            if (cx < 0 || cx >= cw) continue;
            const uint8_t* p = sp + col * 4;
            uint8_t* d = canvas.data() + (size_t(cy) * size_t(cw) + size_t(cx)) * 4;
            float sa = p[3] / 255.f, da = d[3] / 255.f;
            // The combined alpha also divides the colours below, since the canvas holds them
            // unmultiplied. White at alpha 128 over opaque black gives oa = 1 and a grey of 128.
            // Where both are fully transparent the pixel is skipped, which avoids a division by
            // zero.
            float oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((p[k] * sa + d[k] * da * (1 - sa)) / oa + 0.5f);
            d[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, float maxLineWidth,
                            TextHAlignment align) {
    auto* l = new Label();
    if (l->initWithTTF(text, fontFile, fontSize, maxLineWidth, align)) {
        l->autorelease();
        return l;
    }
    // The label has not been handed to the autorelease pool yet, so it is deleted directly.
    delete l;
    return nullptr;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment align,
                               float maxLineWidth) {
    auto* l = new Label();
    if (l->initWithBMFont(fntFile, text, align, maxLineWidth)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

Label::~Label() = default;

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, float maxLineWidth,
                        TextHAlignment align) {
    if (!Node::init()) return false;
    std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (full.empty()) {
        logError("font", "cannot load \"%s\": file not found", fontFile.c_str());
        return false;
    }
    // Rounded to the nearest whole size and never below 1: 17.6 opens the font at 18, and 0.2 at
    // 1. fontSize_ keeps the value that was asked for.
    int size = std::max(1, int(fontSize + 0.5f));
    TTF_Font* f = openFont(full, size);
    if (!f) {
        logError("font", "cannot load \"%s\": %s", fontFile.c_str(), TTF_GetError());
        return false;
    }
    // The mode and font must be in place before setUpText(), which runs the layout straight away.
    ttf_ = true;
    font_ = f;
    fontPath_ = full;
    fontSize_ = fontSize;
    setUpText(text, align, maxLineWidth);
    return true;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment align,
                           float maxLineWidth) {
    if (!Node::init()) return false;
    BMFontConfiguration* cfg = BMFontConfiguration::create(fntFile);
    if (!cfg) return false;
    bmfont_ = cfg;
    // Pages are kept in the order of the configuration, because a glyph's page number is used as
    // an index into pages_. One page that fails to load fails the whole label, so no index is
    // shifted.
    for (const std::string& page : cfg->getPages()) {
        Texture2D* t = page.empty() ? nullptr : loadPage(page);
        if (!t) {
            logError("font", "cannot load \"%s\": page \"%s\" missing", fntFile.c_str(), page.c_str());
            return false;
        }
        pages_.emplace_back(t);
    }
    ttf_ = false;
    setUpText(text, align, maxLineWidth);
    return true;
}

void Label::setUpText(const std::string& text, TextHAlignment align, float maxLineWidth) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The fields are set directly instead of through the setters, so the text is laid out once and
    // not once per property.
    text_ = text;
    align_ = align;
    maxLineWidth_ = maxLineWidth;
    updateContent();
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs only this comparison, so callers may do it every frame.
    if (text == text_) return;
    text_ = text;
    updateContent();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    // A TTF label has the text colour in its pixels and must be rendered again; for a bitmap font
    // the glyph positions stay valid and just the vertex colours change.
    if (ttf_) updateContent();
    else updateColors();
}

void Label::enableOutline(const Color4B& color, int px) {
    outlineColor_ = color;
    // A negative width counts as none. Only the TTF layout reads the outline, so a bitmap-font
    // label merely stores it.
    outlinePx_ = std::max(0, px);
    if (ttf_) updateContent();
}

void Label::setAlignment(TextHAlignment align) {
    if (align == align_) return;
    align_ = align;
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    updateContent();
}

void Label::updateContent() {
    if (ttf_) layoutTTF();
    else if (bmfont_) layoutBMFont();
}

// Splits at newlines, then wraps at spaces if a maximum width is set. measure returns the width of
// a string in the font in use, so both layouts share this code. At least one line always comes
// back: empty text gives one empty line, and "a\n\nb" gives three.
template <class Measure>
std::vector<std::string> Label::breakLines(Measure measure) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text_.find('\n', start);
        std::string para = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Drops the carriage return of a CR LF line ending, which would otherwise be measured and
        // drawn as a character.
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (maxLineWidth_ <= 0) {
            lines.push_back(para);
        } else {
            // Greedy: as many words as fit; a word wider than the line keeps a line of its own.
            std::string current;
            size_t p = 0;
            bool any = false;
            // p may equal the length: after a trailing space there is one more, empty word, and
            // for an empty paragraph that is the only one.
            while (p <= para.size()) {
                size_t sp = para.find(' ', p);
                std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
                // any tells an empty first word from no word yet, so leading and repeated spaces
                // survive: "a  b" is rebuilt with both of its spaces.
                std::string candidate = current.empty() && !any ? word : current + " " + word;
                // The first word is taken without measuring. If "aa bb" fits and "aa bb cc" does
                // not, the lines are "aa bb" and "cc".
                if (!any || measure(candidate) <= maxLineWidth_) {
                    current = candidate;
                } else {
                    lines.push_back(current);
                    current = word;
                }
                any = true;
                if (sp == std::string::npos) break;
                p = sp + 1;
            }
            lines.push_back(current);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

void Label::layoutTTF() {
    auto* font = static_cast<TTF_Font*>(font_);
    // Dropped first, so if nothing is rendered or the texture cannot be made, draw() finds none
    // and shows no stale text.
    texture_.reset();
    auto measure = [&](const std::string& s) {
        int w = 0, h = 0;
        if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return float(w);
    };
    std::vector<std::string> lines = breakLines(measure);
    lineCount_ = lines.size();
    int skip = TTF_FontLineSkip(font);
    int o = outlinePx_;
    std::vector<SDL_Surface*> rendered(lines.size(), nullptr), outlines(lines.size(), nullptr);
    int width = 0;
    SDL_Color fg{textColor_.r, textColor_.g, textColor_.b, textColor_.a};
    SDL_Color oc{outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        rendered[i] = TTF_RenderUTF8_Blended(font, lines[i].c_str(), fg);
        if (o > 0) {
            // The outline is a setting of the TTF_Font itself, which other labels share. It has to
            // go back to 0, or their text and the next line's fill would be rendered as outlines
            // too.
            TTF_SetFontOutline(font, o);
            outlines[i] = TTF_RenderUTF8_Blended(font, lines[i].c_str(), oc);
            TTF_SetFontOutline(font, 0);
        }
        // The plain text is widened by the outline on both sides; the larger of this and the
        // outline's real width is used so that neither is cut off.
        int w = rendered[i] ? rendered[i]->w + 2 * o : 0;
        if (outlines[i]) w = std::max(w, outlines[i]->w);
        width = std::max(width, w);
    }
    int height = int(lines.size()) * skip + 2 * o;
    // Centred and right-aligned text is placed within the full maximum width, even when all lines
    // are shorter. Left-aligned text keeps its natural width.
    if (maxLineWidth_ > 0 && align_ != TextHAlignment::LEFT) width = std::max(width, int(maxLineWidth_));
    // Reached when no line has any width, as with empty text: there is no texture, but the content
    // size keeps its height.
    if (width <= 0 || lines.empty()) {
        setContentSize(Size(0, lines.empty() ? 0 : float(height)));
    } else {
        std::vector<uint8_t> canvas(size_t(width) * size_t(height) * 4, 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!rendered[i]) continue;
            // In a canvas 100 wide, a line of 60 starts at x = 20 when centred and at 40 when
            // right-aligned.
            int lw = rendered[i]->w + 2 * o;
            int x = align_ == TextHAlignment::LEFT     ? 0
                    : align_ == TextHAlignment::CENTER ? (width - lw) / 2
                                                       : width - lw;
            int y = int(i) * skip;
            // The outline goes down first and the fill over it, moved in by the outline's width so
            // that the two are concentric. Anything reaching past the canvas is clipped.
            if (outlines[i]) compositeOver(canvas, width, height, outlines[i], x, y);
            compositeOver(canvas, width, height, rendered[i], x + o, y + o);
        }
        Texture2D* t = Texture2D::create();
        if (t->initWithData(canvas.data(), width, height, false)) texture_ = t;
        setContentSize(Size(float(width), float(height)));
    }
    // Surfaces are freed here for both branches above, so neither may return early.
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
    for (SDL_Surface* s : outlines)
        if (s) SDL_FreeSurface(s);
}

void Label::layoutBMFont() {
    const BMFontConfiguration& cfg = *bmfont_;
    // Must advance exactly as the placement loop further down does, including kerning and skipped
    // characters, or wrapping and alignment would not match what is drawn.
    auto lineWidth = [&](const std::string& s) {
        int x = 0;
        uint32_t prev = 0;
        for (size_t i = 0; i < s.size();) {
            uint32_t id = nextCodePoint(s, i);
            const BMFontGlyph* g = cfg.getGlyph(id);
            if (!g) continue;
            if (prev) x += cfg.getKerning(prev, id);
            x += g->xAdvance;
            prev = id;
        }
        return float(x);
    };
    std::vector<std::string> lines = breakLines(lineWidth);
    lineCount_ = lines.size();
    float width = 0;
    for (const std::string& l : lines) width = std::max(width, lineWidth(l));
    if (maxLineWidth_ > 0 && align_ != TextHAlignment::LEFT) width = std::max(width, maxLineWidth_);
    float lh = float(cfg.getLineHeight());
    // Empty text still yields one line, but here it is given no height.
    float height = text_.empty() ? 0 : lh * float(lines.size());
    quads_.clear();
    quadPages_.clear();
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::string& s = lines[li];
        float lw = lineWidth(s);
        float ox = align_ == TextHAlignment::LEFT     ? 0
                   : align_ == TextHAlignment::CENTER ? (width - lw) * 0.5f
                                                      : width - lw;
        float lineTop = lh * float(li);
        int cursor = 0;
        uint32_t prev = 0;
        for (size_t i = 0; i < s.size();) {
            uint32_t id = nextCodePoint(s, i);
            const BMFontGlyph* g = cfg.getGlyph(id);
            if (!g) continue;  // a character the font lacks takes no room
            if (prev) cursor += cfg.getKerning(prev, id);
            prev = id;
            // A glyph without an area, such as a space, adds no quad and only moves the cursor.
            if (g->rect.size.width > 0 && g->rect.size.height > 0) {
                Texture2D* page = pages_[size_t(g->page)].get();
                float tw = float(page->getPixelsWide()), th = float(page->getPixelsHigh());
                float x1 = ox + float(cursor + g->xOffset);
                // The font measures down from the top of the line, the node up from its bottom.
                // With height 40, the second line at 20, an offset of 3 and a glyph 12 high, y1 is
                // 5 and y2 is 17.
                float y1 = height - (lineTop + float(g->yOffset) + g->rect.size.height);  // y up
                float x2 = x1 + g->rect.size.width, y2 = y1 + g->rect.size.height;
                float l = g->rect.origin.x / tw, r = g->rect.getMaxX() / tw;
                float t = g->rect.origin.y / th, b = g->rect.getMaxY() / th;
                // Corners go bottom left, bottom right, top left, top right, with b as the lower
                // texture edge. draw() counts on four vertices here for each entry in quadPages_.
                // White is a filler that updateColors() replaces.
                quads_.push_back({Vec2(x1, y1), Color4B::WHITE, l, b});
                quads_.push_back({Vec2(x2, y1), Color4B::WHITE, r, b});
                quads_.push_back({Vec2(x1, y2), Color4B::WHITE, l, t});
                quads_.push_back({Vec2(x2, y2), Color4B::WHITE, r, t});
                quadPages_.push_back(g->page);
            }
            cursor += g->xAdvance;
        }
    }
    setContentSize(Size(width, height));
    // Comes last because it colours the quads just built.
    updateColors();
}

void Label::updateColors() {
    if (ttf_) return;  // the colour is in the texture; draw() applies the node colour
    Color4B c = premultiply(textColor_, displayedColor_, displayedOpacity_);
    for (auto& v : quads_) v.colors = c;
}

void Label::setOpacity(uint8_t opacity) {
    // The base class goes first, as the colours are worked out from the displayed values it
    // maintains; the three overrides below keep the same order.
    Node::setOpacity(opacity);
    updateColors();
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColors();
}

void Label::setColor(const Color3B& color) {
    Node::setColor(color);
    updateColors();
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateColors();
}

void Label::draw(Renderer* renderer, const AffineTransform& m, uint32_t flags) {
    if (!renderer || !renderer->checkVisibility(m, contentSize_)) return;
    RenderState st;
    st.blend = blend_;
    if (ttf_) {
        if (!texture_) return;
        // White stands in for the text colour, which is already in the texture and would otherwise
        // be applied twice.
        Color4B c = premultiply(Color4B::WHITE, displayedColor_, displayedOpacity_);
        float w = contentSize_.width, h = contentSize_.height;
        // The first row of pixels is the top of the text, so v is 1 at the bottom corners and 0 at
        // the top ones.
        V2F_C4B_T2F q[4] = {{m.apply(Vec2(0, 0)), c, 0, 1},
                            {m.apply(Vec2(w, 0)), c, 1, 1},
                            {m.apply(Vec2(0, h)), c, 0, 0},
                            {m.apply(Vec2(w, h)), c, 1, 0}};
        st.texture = texture_.get();
        renderer->addQuads(globalZOrder_, st, q, 1);
        return;
    }
    if (quads_.empty()) return;
    // quads_ stays in node space, so moving the label needs no new layout; the transformed copy is
    // made here on each draw.
    scratch_.resize(quads_.size());
    for (size_t i = 0; i < quads_.size(); ++i) {
        scratch_[i] = quads_[i];
        scratch_[i].vertices = m.apply(quads_[i].vertices);
    }
    // One command per run of glyphs on the same page (one command for single-page fonts).
    size_t n = quadPages_.size();
    // Pages 0, 0, 1 give two commands: two quads from vertex 0, then one from vertex 8. Glyph
    // order is kept, so a page that comes up again later starts another command.
    for (size_t start = 0; start < n;) {
        size_t end = start + 1;
        while (end < n && quadPages_[end] == quadPages_[start]) ++end;
        st.texture = pages_[size_t(quadPages_[start])].get();
        renderer->addQuads(globalZOrder_, st, scratch_.data() + start * 4, end - start);
        start = end;
    }
}

}  // namespace engine
