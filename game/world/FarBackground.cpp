/*
 * Fills one parallax layer with randomly picked scenery. The type has to be set first, by
 * initFarBackground, because initBackgroundChildren chooses by it how wide the layer is and what
 * goes in. Some types are bands of tiles laid edge to edge; the others spread loose pieces page by
 * page, a page being as wide as the visible view. Whole-number rolls come from one generator and
 * fractions from another, so adding, dropping or reordering a roll changes the ones after it. A
 * missing frame is logged and its piece left out.
 */
#include "game/world/FarBackground.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "game/core/VisibleRect.h"

using engine::Sprite;
using engine::Vec2;

FarBackground* FarBackground::createWithType(FarBackgroundType type) {
    return engine::createAutoreleased<FarBackground>(type);
}

bool FarBackground::initFarBackground(FarBackgroundType type) {
    if (!engine::Node::init()) return false;
    setMyFarBackgroundType(type);
    return true;
}

int FarBackground::pageCount(float coverWidth, float pageWidth) {
    int whole = static_cast<int>(coverWidth), page = static_cast<int>(pageWidth);
    if (page <= 0) return 0;
    // Both widths have lost their fraction by now: 2500.9 over 960.5 counts as 2500 / 960, 2 pages
    // and a remainder, so 3, while 1920 over 960 is exactly 2. A page narrower than 1 has returned
    // 0 above, which avoids dividing by zero and leaves the callers' loops empty.
    return whole / page + (whole % page ? 1 : 0);
}

namespace {

// Gives 0 to n - 1, and 0 without a roll when n is 0 or less. With randMod(100), "> 70" holds for
// 71 to 99, which is 29 in 100, and "<= 29" for 0 to 29, which is 30 in 100.
int randMod(int n) { return n > 0 ? engine::gameRandom().rand31() % n : 0; }
float rand01() { return engine::engineRandom().random01(); }

Sprite* piece(const std::string& frame) {
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    // The null is passed on after the log line, so callers have to test the result before they use
    // it.
    if (!s) engine::logError("backdrop", "no sprite frame \"%s\"", frame.c_str());
    return s;
}

std::string numbered(const char* pattern, int n) {
    char buf[64];
    // `pattern` must take exactly one int; a name longer than 63 characters is cut to fit the
    // buffer.
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

std::string treeFrame(int chapter) {
    if (chapter == 1) return numbered("l1_tree_%d.png", 1 + randMod(4));
    // Later chapters borrow a tree of the l1 set in 29 of 100 cases, from numbers 1 to 6, where
    // chapter 1 itself draws from 1 to 4.
    if (randMod(100) > 70) return numbered("l1_tree_%d.png", 1 + randMod(6));
    return numbered("l2_tree_%d.png", 1 + randMod(4));
}

std::string stoneFrame(int chapter) {
    if (chapter == 1) return numbered("l1_stone_%d.png", 1 + randMod(2));
    return numbered("l2_stone_%d.png", 1 + randMod(5));
}

// A scenery piece of a page: anchor bottom-left, scaled, at a random x of page p.
void scatter(engine::Node* layer, const std::string& frame, float scaleBase, float scaleSpread, int page, float wv,
             const engine::Color3B* tint) {
    Sprite* s = piece(frame);
    float scale = rand01() * scaleSpread + scaleBase;
    // Scale and place are rolled before the null test, so a missing frame uses up the same rolls
    // as a present one and later pieces stay where they were. With a view of 1000, page 2 and a
    // roll of 0.25, x is 2250; a piece near a page's end may reach into the next.
    float x = wv * rand01() + page * wv;
    if (!s) return;
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setScale(scale);
    s->setPosition(x, 0);
    if (tint) s->setColor(*tint);
    layer->addChild(s, 0);
}

// A row of tiles of one frame covering `width`, sharp-edged so their seams do not show.
void tileBand(engine::Node* layer, const std::string& frame, float width) {
    Sprite* first = piece(frame);
    if (!first) return;
    float fw = first->getContentSize().width;
    int n = FarBackground::pageCount(width, fw);
    for (int i = 0; i < n; ++i) {
        // The sprite made to measure the frame serves as the first tile.
        Sprite* s = i == 0 ? first : piece(frame);
        if (!s) continue;
        s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        // The setting belongs to the texture, so other sprites cut from the same sheet are drawn
        // sharp-edged too.
        if (s->getTexture()) s->getTexture()->setAliasTexParameters();
        s->setPosition(i * fw, 0);
        layer->addChild(s, 0);
    }
}

}  // namespace

void FarBackground::initBackgroundChildren(float mapWidth, float f, int chapter) {
    factor = f;
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    const float wv = visible.width, vh = visible.height;
    const int type = getMyFarBackgroundType();
    const bool c1 = chapter == 1;

    switch (type) {
    case Far_Layer_0:
    case Far_Layer_2: {
        // Half a view more than the map's width times the factor: a map of 10000, a factor of 0.2
        // and a view of 1000 give 2500.
        width = mapWidth * factor + wv * 0.5f;
        const char* frame = type == Far_Layer_0 ? (c1 ? "l1_1.png" : "l2_1.png") : (c1 ? "l1_2.png" : "l2_2.png");
        tileBand(this, frame, width);
        break;
    }
    case Far_Layer_1: {
        width = mapWidth * factor;
        int pages = pageCount(width, wv);
        for (int p = 0; p < pages; ++p) {
            for (int b = 0; b < 2; ++b) {
                std::string frame;
                if (c1) {
                    int k = randMod(3);
                    // Makes the first building rarer: 30 of 100 times it is swapped for one of the
                    // other two, which leaves it about 23 percent and gives them about 38 each.
                    if (k == 0 && randMod(100) <= 29) k = 1 + randMod(2);
                    frame = numbered("l1_building_%d.png", k + 1);
                } else {
                    frame = numbered("l2_building_%d.png", 1 + randMod(4));
                }
                scatter(this, frame, 0.7f, 0.3f, p, wv, nullptr);
            }
            int trees = 2 + randMod(3);
            for (int t = 0; t < trees; ++t) scatter(this, treeFrame(chapter), 0.7f, 0.3f, p, wv, nullptr);
            for (int s = 0; s < 2; ++s) scatter(this, stoneFrame(chapter), 0.7f, 0.3f, p, wv, nullptr);
        }
        break;
    }
    case Far_Layer_3: {
        width = mapWidth * factor;
        int pages = pageCount(width, wv);
        // A sprite's colour multiplies its picture, so about 84, 76 and 75 percent of red, green
        // and blue are left on these buildings; trees and stones keep their own colours.
        const engine::Color3B townTint(215, 195, 191);
        for (int p = 0; p < pages; ++p) {
            int buildings = 3 + randMod(3);
            for (int b = 0; b < buildings; ++b) {
                // Chapter 1 uses 4 to 8 here: 1 to 3 belong to Far_Layer_1, and 9 is the landmark
                // below.
                std::string frame = c1 ? numbered("l1_building_%d.png", 4 + randMod(5))
                                       : numbered("l2_building_%d.png", 1 + randMod(4));
                scatter(this, frame, 0.8f, 0.2f, p, wv, &townTint);
            }
            int trees = 2 + randMod(3);
            for (int t = 0; t < trees; ++t) scatter(this, treeFrame(chapter), 0.5f, 0.2f, p, wv, nullptr);
            for (int s = 0; s < 2; ++s) scatter(this, stoneFrame(chapter), 0.5f, 0.2f, p, wv, nullptr);
        }
        if (Sprite* landmark = piece(c1 ? "l1_building_9.png" : "l2_building_5.png")) {
            float w = landmark->getContentSize().width;
            landmark->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            // The left edge lands between one picture width and the layer's end: 300 to 3000 for a
            // picture of 300 and a layer of 3000. Added at z -1, it stands behind the scattered
            // pieces.
            landmark->setPosition(w + (width - w) * rand01(), -5);
            landmark->setColor(engine::Color3B(196, 178, 174));
            addChild(landmark, -1);
        }
        break;
    }
    case Far_Layer_4: {
        width = mapWidth * factor + wv * 0.5f;
        // Only measures the tile width and is not added to the layer. Without it the number of
        // tiles is unknown, so the layer stays empty.
        Sprite* probe = piece("l3_2.png");
        if (!probe) break;
        float fw = probe->getContentSize().width;
        int n = pageCount(width, fw);
        // One plain tile among the decorated ones; a wall of a single tile has none.
        int plain = n >= 2 ? randMod(n - 1) : -1;
        for (int i = 0; i < n; ++i) {
            Sprite* tile = nullptr;
            // `plain` lies between 0 and n - 2, so the last tile is not the plain one: with 4
            // tiles it is 0, 1 or 2. At -1 it matches no tile.
            if (i == plain) {
                tile = piece("l3_2.png");
            } else {
                tile = piece("l3_1.jpg");
                if (!tile) continue;
                if (randMod(100) > 0) {
                    if (Sprite* dn1 = piece("l3_dn1.png")) {
                        bool high = randMod(100) > 50;
                        float x = high ? 309.0f + randMod(50) : 993.0f - randMod(50);
                        float y = high ? 670.0f - randMod(50) : 276.0f + randMod(50);
                        // One of two spots in the tile's own coordinates: x 309 to 358 with y 621
                        // to 670, or x 944 to 993 with y 276 to 325.
                        dn1->setPosition(x, y);
                        tile->addChild(dn1);
                    }
                    // Kind 0 puts on l3_dn2 alone, kind 1 l3_dn3 alone, and 2 to 7 both, so 6
                    // tiles in 8 get the pair.
                    int kind = randMod(8);
                    if (kind == 0) {
                        if (Sprite* s = piece("l3_dn2.png")) {
                            // x is rolled in a statement of its own, since C++ does not fix the
                            // order in which arguments are evaluated and the two rolls could
                            // change places.
                            float x = 100.0f + randMod(100);
                            s->setPosition(x, 50.0f + randMod(200));
                            tile->addChild(s);
                        }
                    } else if (kind == 1) {
                        if (Sprite* s = piece("l3_dn3.png")) {
                            float x = 50.0f + randMod(200);
                            s->setPosition(x, 50.0f + randMod(160));
                            tile->addChild(s);
                        }
                    } else {
                        if (Sprite* s = piece("l3_dn2.png")) {
                            float x = 50.0f + randMod(300);
                            float y = 50.0f + randMod(200);
                            s->setPosition(x, y);
                            // A random z of 0 or 1 for each of the pair decides which one lies in
                            // front; on a tie it is the one added later.
                            tile->addChild(s, randMod(2));
                        }
                        if (Sprite* s = piece("l3_dn3.png")) {
                            float x = 50.0f + randMod(200);
                            float y = 50.0f + randMod(200);
                            s->setPosition(x, y);
                            tile->addChild(s, randMod(2));
                        }
                    }
                }
                if (randMod(100) > 50) {
                    int count = randMod(100) > 50 ? 1 : 2;
                    for (int h = 0; h < count; ++h) {
                        Sprite* hand = piece(h == 0 ? "l3_behand1.png" : "l3_behand2.png");
                        if (!hand) continue;
                        float w = hand->getContentSize().width;
                        hand->setAnchorPoint(Vec2(0.5f, 1));
                        // Hangs by its top edge from the tile's height. It is a child of the
                        // layer, not of the tile, so z 5 puts it in front of the neighbouring
                        // tiles as well.
                        hand->setPosition(w / 2 + (wv - w) * rand01() + i * wv, tile->getContentSize().height);
                        addChild(hand, 5);
                    }
                }
            }
            if (!tile) continue;
            tile->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            tile->setPosition(i * fw, 0);
            addChild(tile, 0);
        }
        break;
    }
    case Far_Layer_5: {
        width = mapWidth * factor;
        int pages = pageCount(width, wv);
        for (int p = 0; p < pages; ++p) {
            if (randMod(100) <= 50) continue;
            Sprite* tower = piece("l3_building2.png");
            if (!tower) continue;
            float w = tower->getContentSize().width;
            tower->setAnchorPoint(Vec2(0.5f, 0));
            // Keeps the tower inside its page: 300 wide in a view of 1000, on page 2, its centre
            // falls between 2150 and 2849. For a tower wider than the view the range is negative,
            // randMod returns 0 and the tower starts at the page's left edge.
            tower->setPosition(w / 2 + randMod(static_cast<int>(wv - w)) + p * wv, 0);
            addChild(tower, 1);
            if (randMod(100) > 60) {
                if (Sprite* second = piece("l3_building1.png")) {
                    float x = tower->getPosition().x;
                    second->setAnchorPoint(Vec2(0.5f, 0));
                    // The second building's centre falls within the first one's width, and z 2
                    // puts it in front.
                    second->setPosition(x - w / 2 + randMod(static_cast<int>(w)), 0);
                    addChild(second, 2);
                }
            }
        }
        break;
    }
    case Far_Layer_6: {
        width = mapWidth * factor;
        int pages = pageCount(width, wv);
        for (int p = 0; p < pages; ++p) {
            if (randMod(100) <= 20) continue;
            Sprite* front = piece("l3_front1.png");
            if (!front) continue;
            float w = front->getContentSize().width;
            front->setAnchorPoint(Vec2(0.5f, 1));
            front->setPosition(w / 2 + randMod(static_cast<int>(wv - w)) + p * wv, vh);
            front->setScale(0.6f);
            addChild(front, 1);
            if (randMod(100) > 50) {
                if (Sprite* second = piece("l3_front2.png")) {
                    float x = front->getPosition().x;
                    // The bounding box includes the scale of 0.6, so it has to be read after
                    // setScale: content 500 wide gives 300, and the second piece is centred from
                    // 150 left to 149 right of the first.
                    float w2 = front->getBoundingBox().size.width;
                    second->setAnchorPoint(Vec2(0.5f, 1));
                    second->setPosition(x - w2 / 2 + randMod(static_cast<int>(w2)), vh);
                    second->setScale(0.6f);
                    addChild(second, 2);
                }
            }
        }
        break;
    }
    // Any other type keeps its factor but gets no pieces and no new width.
    default: break;
    }
}
