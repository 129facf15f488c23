/*
 * Draws one layer of a tile map as textured quads and lets single tiles be read and changed. init
 * copies the layer's cells and builds one set per tileset, with its texture or its pictures; draw
 * then works from these alone. Each draw finds the block of cells in view, sorts their quads into
 * the sets' vertex lists and hands every filled list to the renderer with its texture. Cells hold
 * the tile id and the flip flags in one number, so lookups mask the flags off first.
 */
#include "engine/tilemap/TMXLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/tilemap/ColourKeyedTexture.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace engine {

TMXLayer* TMXLayer::create(const TMXMapInfo& map, const TMXLayerInfo& layer) {
    return createAutoreleased<TMXLayer>(map, layer);
}

bool TMXLayer::init(const TMXMapInfo& map, const TMXLayerInfo& layer) {
    if (!Node::init()) return false;
    float scale = Director::getInstance()->getContentScaleFactor();
    // Map sizes are in pixels: at a content scale of 2, a tile of 32 pixels measures 16 points. A
    // scale of 0 or below counts as 1.
    pixelsToPoints_ = scale > 0 ? 1 / scale : 1;
    name_ = layer.name;
    width_ = layer.width;
    height_ = layer.height;
    tileSize_ = map.getTileSize() * pixelsToPoints_;
    tiles_ = layer.tiles;
    properties_ = layer.properties;
    layerOpacity_ = layer.opacity;
    setVisible(layer.visible);
    setPosition(layer.offset * pixelsToPoints_);
    setContentSize(Size(width_ * tileSize_.width, height_ * tileSize_.height));

    // Only the tilesets this layer uses get a texture.
    const auto& all = map.getTilesets();
    std::vector<char> used(all.size(), 0);
    std::vector<uint32_t> collectionGids;
    for (uint32_t gid : tiles_) {
        const TMXTilesetInfo* ts = map.getTilesetForGID(gid);
        if (!ts) continue;
        // The lookup's pointer is turned into an index by subtraction, which needs it to point
        // into this same vector.
        used[static_cast<size_t>(ts - all.data())] = 1;
        // Without the flags, a flipped tile and its plain twin count as one picture.
        if (ts->isImageCollection()) collectionGids.push_back(gid & kTileGIDMask);
    }
    std::sort(collectionGids.begin(), collectionGids.end());
    // unique drops only neighbouring duplicates, hence the sort. Each picture is then fetched
    // once, however many cells show it.
    collectionGids.erase(std::unique(collectionGids.begin(), collectionGids.end()), collectionGids.end());
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (size_t i = 0; i < all.size(); ++i) {
        // Unused tilesets get a set too, without a texture, so sets_ keeps the order and the full
        // list of the map's tilesets that setForGID searches.
        Set s;
        s.info = all[i];
        if (used[i] && s.info.isImageCollection()) {
            // Both lists run parallel to tileImages, so one index finds a picture, its texture and
            // its vertices.
            s.images.resize(s.info.tileImages.size());
            s.imageVerts.resize(s.info.tileImages.size());
            for (uint32_t gid : collectionGids) {
                const TMXTileImage* ti = s.info.getTileImage(gid);
                // collectionGids mixes the tiles of all collections, so those outside this
                // tileset's range are passed over.
                if (!ti || !cache || gid < s.info.firstGid || gid >= s.info.endGid()) continue;
                RefPtr<Texture2D>& tex = s.images[static_cast<size_t>(ti - s.info.tileImages.data())];
                tex = colourKeyedTexture(*cache, ti->source, ti->transColor);
                if (!tex)
                    logError("tmx", "layer \"%s\": cannot load tile image \"%s\"", name_.c_str(), ti->source.c_str());
                float th = std::max(ti->rect.size.height, s.info.tileSize.height),
                      tw = std::max(ti->rect.size.width, s.info.tileSize.width);
                // The reach is in cells beyond the tile's own: a picture 100 wide on a grid of 32
                // gives ceil(3.125) - 1 = 3.
                reachLeft_ = std::max(reachLeft_, static_cast<int>(std::ceil(tw / map.getTileSize().width)) - 1);
                reachDown_ = std::max(reachDown_, static_cast<int>(std::ceil(th / map.getTileSize().height)) - 1);
            }
        }
        if (used[i] && !s.info.imageSource.empty() && cache) {
            s.texture = colourKeyedTexture(*cache, s.info.imageSource, s.info.transColor);
            if (!s.texture)
                logError("tmx", "layer \"%s\": cannot load tileset image \"%s\"", name_.c_str(),
                         s.info.imageSource.c_str());
        }
        if (s.texture) {
            // The width also serves the column count below: 265 pixels with tiles of 32, margin 1
            // and spacing 1 give (265 - 2 + 1) / 33 = 8. It is stored in the set's copy of the
            // tileset, not in the map.
            s.texW = static_cast<float>(s.texture->getPixelsWide());
            s.texH = static_cast<float>(s.texture->getPixelsHigh());
            // Older tilesets give neither columns nor the image size: count them on the image.
            if (s.info.columns == 0 && s.info.tileSize.width + s.info.spacing > 0)
                s.info.columns = std::max(1, static_cast<int>((s.texW - 2 * s.info.margin + s.info.spacing) /
                                                              (s.info.tileSize.width + s.info.spacing)));
        } else {
            s.texW = s.info.imageSize.width;
            s.texH = s.info.imageSize.height;
        }
        // Tiles larger than the grid stick out to the right and upwards from their cell, so cells
        // just left of or below the view can still show.
        reachLeft_ =
            std::max(reachLeft_, static_cast<int>(std::ceil(s.info.tileSize.width / map.getTileSize().width)) - 1);
        reachDown_ =
            std::max(reachDown_, static_cast<int>(std::ceil(s.info.tileSize.height / map.getTileSize().height)) - 1);
        sets_.push_back(std::move(s));
    }
    return true;
}

Value TMXLayer::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value() : it->second;
}

bool TMXLayer::index(const Vec2& c, size_t& out) const {
    // Written as a negated test so that a NaN coordinate, which fails every comparison, is turned
    // away before the casts.
    if (!(c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_)) return false;
    // Cells are stored row by row and fractions are dropped: (2.7, 1.2) in a layer 10 wide is 1 *
    // 10 + 2 = 12.
    out = static_cast<size_t>(static_cast<int>(c.y)) * static_cast<size_t>(width_) +
          static_cast<size_t>(static_cast<int>(c.x));
    return true;
}

// A coordinate outside the layer reads like an empty cell: id 0 and no flags.
uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoord, uint32_t* flags) const {
    size_t i;
    if (!index(tileCoord, i)) {
        if (flags) *flags = 0;
        return 0;
    }
    if (flags) *flags = tiles_[i] & kTileFlagsMask;
    return tiles_[i] & kTileGIDMask;
}

// Stores the number whole, so flip flags inside gid count. No texture is loaded here: a tile whose
// tileset or picture init did not load is stored but not drawn.
void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoord) {
    size_t i;
    if (index(tileCoord, i)) tiles_[i] = gid;
}

// Flag bits in gid are dropped; only those in flags are kept.
void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoord, uint32_t flags) {
    setTileGID((gid & kTileGIDMask) | (flags & kTileFlagsMask), tileCoord);
}

// The cell's own opacity stays, and a tile put here later takes it over.
void TMXLayer::removeTileAt(const Vec2& tileCoord) { setTileGID(0, tileCoord); }

// Rows count down from the top while y goes up, and the result is the cell's bottom-left corner.
// With 10 rows of 32 points, row 0 lies at y = 288 and row 9 at 0.
Vec2 TMXLayer::getPositionAt(const Vec2& c) const {
    return Vec2(std::floor(c.x) * tileSize_.width, (height_ - std::floor(c.y) - 1) * tileSize_.height);
}

void TMXLayer::setTileOpacity(const Vec2& tileCoord, uint8_t opacity) {
    size_t i;
    if (!index(tileCoord, i)) return;
    // The table is made at the first opacity other than 255; until then an empty table stands for
    // all opaque, and draw skips the lookup.
    if (tileOpacity_.empty()) {
        if (opacity == 255) return;
        tileOpacity_.assign(tiles_.size(), 255);
    }
    tileOpacity_[i] = opacity;
}

uint8_t TMXLayer::getTileOpacity(const Vec2& tileCoord) const {
    size_t i;
    if (!index(tileCoord, i) || tileOpacity_.empty()) return 255;
    return tileOpacity_[i];
}

// Searches from the back for the last tileset that starts at or before gid, which needs them in
// ascending order. With first ids 1 and 101, gid 150 gives set 1 and gid 50 gives set 0. Flags
// must be masked off beforehand, as they would make the number too large.
int TMXLayer::setForGID(uint32_t gid) const {
    for (size_t i = sets_.size(); i-- > 0;)
        if (sets_[i].info.firstGid <= gid) return static_cast<int>(i);
    return -1;
}

void TMXLayer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    // Reset ahead of the early returns, so a layer that draws nothing reports 0.
    lastQuads_ = 0;
    if (!renderer || tiles_.empty()) return;
    const float tw = tileSize_.width, th = tileSize_.height;
    // The visible rectangle in the layer's space gives the block of cells worth looking at.
    int c0 = 0, c1 = width_ - 1, r0 = 0, r1 = height_ - 1;
    const Rect& vis = renderer->getVisibleRect();
    // An empty visible rectangle sets no limit, and the whole layer is gone through.
    if (vis.size.width > 0 && vis.size.height > 0) {
        // The inverse below needs a determinant other than 0; the negated test also catches NaN.
        const float det = transform.a * transform.d - transform.b * transform.c;
        if (!(std::fabs(det) > 1e-12f)) return;  // squashed flat (scale 0): nothing to see
        Rect local = transform.inverse().apply(vis);
        // Clamp in floats before converting: a far-away view must not overflow an int.
        auto cell = [](float v, float size, int hi) {
            float c = std::floor(v / size);
            // The limits -1 and hi lie one cell outside the layer on either side. A view wholly to
            // the left gives c1 = -1, below c0 = 0, and draw returns.
            return static_cast<int>(std::clamp(c, -1.0f, static_cast<float>(hi)));
        };
        c0 = std::max(0, cell(local.getMinX(), tw, width_) - reachLeft_);
        c1 = std::min(width_ - 1, cell(local.getMaxX(), tw, width_));
        // Rows count from the top: y up in points becomes row = height - 1 - floor(y / th).
        r0 = std::max(0, height_ - 1 - cell(local.getMaxY(), th, height_));
        // The lower edge of the view gives the last row. With 10 rows of 32 points and a view from
        // y = 64, the cell is 2 and the row 7; a reach of 1 makes it 8, whose tall tiles stick up
        // into view.
        r1 = std::min(height_ - 1, height_ - 1 - cell(local.getMinY(), th, height_) + reachDown_);
        if (c0 > c1 || r0 > r1) return;
    }
    // Both opacities run to 255 and multiply: 255 and 102 give 0.4.
    const float alpha = getDisplayedOpacity() / 255.0f * layerOpacity_ / 255.0f;
    const Color3B& tint = getDisplayedColor();
    for (auto& s : sets_) {
        // clear keeps the vectors' memory, so later frames can refill them without allocating.
        s.verts.clear();
        for (auto& v : s.imageVerts) v.clear();
    }

    const AffineTransform& m = transform;
    for (int row = r0; row <= r1; ++row) {
        const uint32_t* line = &tiles_[static_cast<size_t>(row) * static_cast<size_t>(width_)];
        const float y = (height_ - row - 1) * th;
        for (int col = c0; col <= c1; ++col) {
            // raw keeps the flags for the texture corners below; gid is what the lookups need.
            const uint32_t raw = line[col];
            const uint32_t gid = raw & kTileGIDMask;
            if (!gid) continue;
            const int si = setForGID(gid);
            if (si < 0) continue;
            Set& s = sets_[static_cast<size_t>(si)];
            std::vector<V2F_C4B_T2F>* out = &s.verts;
            Rect r;
            float w, h, texW = s.texW, texH = s.texH;
            if (!s.images.empty()) {
                // An image collection: the tile's own picture at its own size.
                const TMXTileImage* ti = s.info.getTileImage(gid);
                if (!ti) continue;
                size_t k = static_cast<size_t>(ti - s.info.tileImages.data());
                Texture2D* tex = s.images[k].get();
                // Null when the picture failed to load, or when its tile first came into the layer
                // after init.
                if (!tex) continue;
                out = &s.imageVerts[k];
                r = ti->rect;
                texW = static_cast<float>(tex->getPixelsWide());
                texH = static_cast<float>(tex->getPixelsHigh());
                w = r.size.width * pixelsToPoints_;
                h = r.size.height * pixelsToPoints_;
            } else {
                if (!s.texture) continue;
                // r stays in the texture's pixels, for the texture coordinates; w and h are in
                // points, for the place on screen.
                r = s.info.getRectForGID(gid);
                w = s.info.tileSize.width * pixelsToPoints_;
                h = s.info.tileSize.height * pixelsToPoints_;
            }
            float a = alpha;
            if (!tileOpacity_.empty()) {
                uint8_t o =
                    tileOpacity_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(col)];
                if (!o) continue;
                a *= o / 255.0f;
            }
            if (a <= 0) continue;
            // The colour is multiplied by the opacity as premultiplied blending expects, and 0.5
            // is added to round: at a = 0.5 a tint of 200 becomes 100 and the alpha 128.
            const Color4B color(static_cast<uint8_t>(tint.r * a + 0.5f), static_cast<uint8_t>(tint.g * a + 0.5f),
                                static_cast<uint8_t>(tint.b * a + 0.5f), static_cast<uint8_t>(255 * a + 0.5f));
            // Anchored bottom-left on the cell; the tileset's offset is written y down.
            const float x0 = col * tw + s.info.tileOffset.x * pixelsToPoints_;
            // Subtracted because y goes up here: an offset of 8 pixels at 0.5 points per pixel
            // lowers the tile by 4 points.
            const float y0 = y - s.info.tileOffset.y * pixelsToPoints_;
            // A filtered sheet blends each texel with its neighbours: at a scale that is not whole, a
            // tile's edge sampled exactly on its border takes in half a texel of the tile beside it
            // in the sheet, a faint line between cells. Sampling from half a texel inside keeps every
            // cell to its own picture (one texel less in 32 is invisible).
            // (A tile of an image collection is a texture of its own: nothing lies beside it.)
            const bool filtered = s.images.empty() && s.texture && s.texture->isAntiAlias();
            const float inset = filtered ? 0.5f : 0.0f;
            const float u0 = (r.getMinX() + inset) / texW, u1 = (r.getMaxX() - inset) / texW;
            const float v0 = (r.getMinY() + inset) / texH, v1 = (r.getMaxY() - inset) / texH;
            // Corners bl, br, tl, tr; a flipped tile shows, at each corner, the texture of another.
            float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
            if (raw & kTileFlagsMask) {
                float src[4][2];
                // uv is overwritten corner by corner, so the unflipped values are read from a
                // copy.
                std::copy(&uv[0][0], &uv[0][0] + 8, &src[0][0]);
                // In a corner's number, bit 0 means right and bit 1 means top, so a flip toggles
                // one bit. The diagonal swap has to come last: with the horizontal flag, bl takes
                // br, br takes tr, tr takes tl and tl takes bl, a quarter turn clockwise. Swapping
                // first would turn it the other way.
                for (int k = 0; k < 4; ++k) {
                    int p = k;
                    if (raw & kTileFlippedVertically) p ^= 2;                               // bl <-> tl, br <-> tr
                    if (raw & kTileFlippedHorizontally) p ^= 1;                             // bl <-> br, tl <-> tr
                    if (raw & kTileFlippedAntiDiagonally) p = p == 0 ? 3 : p == 3 ? 0 : p;  // bl <-> tr
                    uv[k][0] = src[p][0];
                    uv[k][1] = src[p][1];
                }
            }
            // Same corner order as uv: bl, br, tl, tr.
            const float px[4] = {x0, x0 + w, x0, x0 + w}, py[4] = {y0, y0, y0 + h, y0 + h};
            for (int k = 0; k < 4; ++k) {
                V2F_C4B_T2F v;
                // Vertices are transformed here, so all quads of one texture can go out in a
                // single call.
                v.vertices = Vec2(m.a * px[k] + m.c * py[k] + m.tx, m.b * px[k] + m.d * py[k] + m.ty);
                v.colors = color;
                v.u = uv[k][0];
                v.v = uv[k][1];
                out->push_back(v);
            }
        }
    }
    for (auto& s : sets_) {
        if (s.verts.empty()) continue;
        RenderState st;
        st.texture = s.texture.get();
        // One call per tileset, so quads are handed over set by set, not in the order of the
        // cells. Four vertices make a quad.
        renderer->addQuads(globalZOrder_, st, s.verts.data(), s.verts.size() / 4);
        lastQuads_ += s.verts.size() / 4;
    }
    // Collections follow the sheets, with a call for each picture in use, since a render state
    // carries one texture.
    for (auto& s : sets_)
        for (size_t k = 0; k < s.imageVerts.size(); ++k) {
            if (s.imageVerts[k].empty()) continue;
            RenderState st;
            st.texture = s.images[k].get();
            renderer->addQuads(globalZOrder_, st, s.imageVerts[k].data(), s.imageVerts[k].size() / 4);
            lastQuads_ += s.imageVerts[k].size() / 4;
        }
}

}  // namespace engine
