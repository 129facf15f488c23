// Label: text drawn either from a TrueType font (SDL2_ttf renders the whole text into one texture,
// with an optional outline) or from a bitmap font (.fnt: one quad per glyph, batched, kerned).
// Lines break at '\n' and, when a maximum line width is set, between words; each line is aligned
// left, centre or right inside the label. The content size is the text's size, so the anchor
// (centre by default) places the text block.
#pragma once
#include <string>
#include <vector>

#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

class Label : public Node {
public:
    // Null (and a log line naming the font file) when the font cannot be loaded.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                float maxLineWidth = 0, TextHAlignment align = TextHAlignment::LEFT);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment align = TextHAlignment::LEFT, float maxLineWidth = 0);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, float maxLineWidth,
                     TextHAlignment align);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment align, float maxLineWidth);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The glyphs' own colour (TTF: baked into the text texture; BMFont: multiplies the vertex
    // colour). The node colour and opacity apply on top, as for any node.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // TTF only: an outline of `px` pixels around the glyphs.
    void enableOutline(const Color4B& color, int px);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    void setAlignment(TextHAlignment align);
    TextHAlignment getAlignment() const { return align_; }
    // 0: lines break only at '\n'.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    bool isTTF() const { return ttf_; }
    size_t getLineCount() const { return lineCount_; }
    // BMFont: the glyph quads in node space (bl, br, tl, tr each).
    const std::vector<V2F_C4B_T2F>& getGlyphQuads() const { return quads_; }
    // TTF: the rendered text texture.
    Texture2D* getTexture() const { return texture_.get(); }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

private:
    // What both kinds of font do once the font is loaded: centre anchor, the text laid out.
    void setUpText(const std::string& text, TextHAlignment align, float maxLineWidth);
    void updateContent();
    void layoutTTF();
    void layoutBMFont();
    void updateColors();
    // Splits the text into lines that fit maxLineWidth_ under `measure` (width of a string).
    template <class Measure>
    std::vector<std::string> breakLines(Measure measure) const;

    bool ttf_ = false;
    std::string text_;
    std::string fontPath_;
    float fontSize_ = 12;
    void* font_ = nullptr;  // TTF_Font, shared through a cache
    RefPtr<BMFontConfiguration> bmfont_;
    std::vector<RefPtr<Texture2D>> pages_;
    TextHAlignment align_ = TextHAlignment::LEFT;
    float maxLineWidth_ = 0;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    int outlinePx_ = 0;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    size_t lineCount_ = 0;

    RefPtr<Texture2D> texture_;       // TTF
    std::vector<V2F_C4B_T2F> quads_;  // BMFont, node space
    std::vector<int> quadPages_;      // page of each quad
    std::vector<V2F_C4B_T2F> scratch_;
};

}  // namespace engine
