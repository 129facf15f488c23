// The layout audit: every screen the game can show, at the screen sizes of the phones, tablets and
// windows it runs on, checked the way a player's eye would: no label or button lies over another
// (unless the screen means it), none leaves the visible view, and no text runs out of its box or
// past the plate or button it is written on. A failure names the screen, the size and the nodes.
//
// One driver per size, every screen opened in turn on it, so the sheets, fonts and tables load
// once per size; the null renderer draws each frame (the geometry is the same as on screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/render/gles2/GLSurface.h"
#include "engine/resource/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"
#include "game/app/AppDelegate.h"
#include "game/core/SceneFlow.h"
#include "game/core/SceneTable.h"
#include "game/data/UserData.h"
#include "game/house/HouseLayer.h"
#include "game/house/MyAchievement.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "game/shop/CustomTableViewCell.h"
#include "game/shop/ShopLayer.h"
#include "game/shop/TableViewLayer.h"
#include "game/ui/GuideLayer.h"
#include "game/ui/HudLayer.h"
#include "game/ui/OverDialog.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/MenuEntry.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;
using testsupport::GameDriver;

namespace {

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize kSizes[] = {{568, 320}, {1136, 640}, {2340, 1080}, {2400, 1080}, {1024, 768}, {2272, 640}};

GameDriver::Options optionsFor(const ScreenSize& s) {
    GameDriver::Options o;
    o.offscreenGL = std::getenv("IRONLEAP_AUDIT_SHOTS") != nullptr;
    o.frame = engine::Size(float(s.width), float(s.height));
    o.design = AppDelegate::designResolutionFor(o.frame);  // as start-up chooses it
    o.policy = engine::ResolutionPolicy::FIXED_HEIGHT;
    return o;
}

// Boxes closer than this (points) are taken as touching, not overlapping: outlines and rounding.
constexpr float kSlack = 2;

Rect worldBoxOf(const Node* n, const Rect& local) {
    const Vec2 corners[] = {{local.getMinX(), local.getMinY()},
                            {local.getMaxX(), local.getMinY()},
                            {local.getMinX(), local.getMaxY()},
                            {local.getMaxX(), local.getMaxY()}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2& c : corners) {
        const Vec2 w = n->convertToWorldSpace(c);
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
Rect worldBox(const Node* n) { return worldBoxOf(n, Rect(Vec2::ZERO, n->getContentSize())); }

bool intersects(const Rect& a, const Rect& b, float slack) {
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > slack &&
           std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > slack;
}
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
bool inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

std::string nameOf(const Node* n) {
    std::string what = n->getName();
    if (auto* l = dynamic_cast<const engine::Label*>(n)) {
        std::string text = l->getString();
        std::replace(text.begin(), text.end(), '\n', ' ');
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        what = "label \"" + text + "\"" + (what.empty() ? "" : " (" + what + ")");
    } else {
        what = "button " + (what.empty() ? std::string(typeid(*n).name()) : what);
    }
    // The nearest named holder tells which part of the screen it is in.
    for (const Node* p = n->getParent(); p; p = p->getParent())
        if (!p->getName().empty()) return what + " in " + p->getName();
    return what;
}

// What a player sees of a screen: its labels and buttons, where they are drawn.
struct Piece {
    enum Kind { Button, Label, ButtonText } kind;
    const Node* node;
    Rect box;           // in world points, cut to the list or page view that shows it
    const Node* plate;  // what a label is written on: its button, or the sprite it is a child of
};

void collect(const Node* n, Rect clip, const Node* item, std::vector<Piece>& out) {
    if (!n->isVisible() || n->getDisplayedOpacity() == 0) return;
    // Lists and pages show their content through a window: what is outside it is not on screen.
    if (auto* table = dynamic_cast<const engine::TableView*>(n))
        clip = intersection(clip, worldBoxOf(n, Rect(Vec2::ZERO, table->getViewSize())));
    else if (auto* pages = dynamic_cast<const engine::PageView*>(n); pages && pages->isClippingEnabled())
        clip = intersection(clip, worldBox(n));
    auto* menuItem = dynamic_cast<const engine::MenuItem*>(n);
    auto* label = dynamic_cast<const engine::Label*>(n);
    const Rect box = worldBox(n);
    if (menuItem && !item && intersects(box, clip, 0))
        out.push_back({Piece::Button, n, intersection(box, clip), nullptr});
    if (label && !label->getString().empty() && intersects(box, clip, 0)) {
        if (item) out.push_back({Piece::ButtonText, n, intersection(box, clip), item});
        else
            out.push_back(
                {Piece::Label, n, intersection(box, clip), dynamic_cast<const engine::Sprite*>(n->getParent())});
    }
    for (const Node* child : n->getChildren()) collect(child, clip, item ? item : menuItem, out);
}

struct Screen {
    std::string name;
    // Builds the screen on the driver (from whatever ran before) and names the layers to audit:
    // the front-most ones, since what a modal panel shades is not read.
    std::function<std::vector<Node*>(GameDriver&)> open;
    // Pairs of node names the screen puts over each other on purpose.
    std::set<std::pair<std::string, std::string>> intended = {};
};

class Auditor {
public:
    Auditor(std::string size, GameDriver& d) : size_(std::move(size)), d_(d) {}

    void audit(const Screen& s) {
        std::vector<Node*> roots = s.open(d_);
        d_.step(30);  // pop-ins and fades settle
        roots.erase(std::remove(roots.begin(), roots.end(), nullptr), roots.end());
        if (roots.empty()) {
            fail(s.name, "nothing to audit: the screen did not open");
            return;
        }
        shoot(s.name);
        const Rect view(d_.director()->getVisibleOrigin(), d_.director()->getVisibleSize());
        std::vector<Piece> pieces;
        for (Node* r : roots) collect(r, view, nullptr, pieces);
        // IRONLEAP_AUDIT_LIST=1 lists what each screen was checked on.
        if (std::getenv("IRONLEAP_AUDIT_LIST")) {
            std::printf("%s at %s: %zu pieces\n", s.name.c_str(), size_.c_str(), pieces.size());
            for (const Piece& p : pieces)
                std::printf("  %s [%.0f %.0f %.0f %.0f]\n", nameOf(p.node).c_str(), p.box.getMinX(), p.box.getMinY(),
                            p.box.size.width, p.box.size.height);
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece& a = pieces[i];
            if (!inside(a.box, view, kSlack)) fail(s.name, nameOf(a.node) + " leaves the visible view");
            if (auto* l = dynamic_cast<const engine::Label*>(a.node)) {
                if (l->getMaxLineWidth() > 0 &&
                    l->getContentSize().width * l->getScaleX() > l->getMaxLineWidth() * l->getScaleX() + 1)
                    fail(s.name, nameOf(a.node) + " is wider than its box");
                if (a.plate) {
                    const Rect plate = worldBox(a.plate);
                    if (a.box.getMinX() < plate.getMinX() - kSlack || a.box.getMaxX() > plate.getMaxX() + kSlack)
                        fail(s.name, nameOf(a.node) + " runs past " + nameOf(a.plate));
                }
            }
            if (a.kind == Piece::ButtonText) continue;  // part of its button
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const Piece& b = pieces[j];
                if (b.kind == Piece::ButtonText || !intersects(a.box, b.box, kSlack)) continue;
                if (s.intended.count({a.node->getName(), b.node->getName()}) ||
                    s.intended.count({b.node->getName(), a.node->getName()}))
                    continue;
                fail(s.name, nameOf(a.node) + " overlaps " + nameOf(b.node));
            }
        }
    }

    const std::vector<std::string>& faults() const { return faults_; }

    // IRONLEAP_AUDIT_SHOTS=DIR: each screen is also drawn (on the GL renderer) into
    // DIR/<screen>-<size>.png, to look at what the audit passed.
    static const char* shotsDir() { return std::getenv("IRONLEAP_AUDIT_SHOTS"); }
    void shoot(const std::string& screen) {
        engine::GLSurface* surface = d_.surface();
        if (!shotsDir() || !surface) return;
        d_.director()->drawScene();
        const int w = surface->getDrawableWidth(), h = surface->getDrawableHeight();
        std::vector<uint8_t> px = surface->readPixels(0, 0, w, h);  // top row first
        engine::Image image;
        std::string file = screen + "-" + size_ + ".png";
        std::replace(file.begin(), file.end(), ' ', '_');
        if (image.initWithRawData(px.data(), w, h, true)) image.saveToFile(std::string(shotsDir()) + "/" + file);
    }

private:
    void fail(const std::string& screen, const std::string& what) {
        faults_.push_back(screen + " at " + size_ + ": " + what);
    }
    std::string size_;
    GameDriver& d_;
    std::vector<std::string> faults_;
};

Node* named(GameDriver& d, const std::string& name) { return d.findByName(name); }

// The scene a --scene name starts, run and past its first frames.
std::function<std::vector<Node*>(GameDriver&)> sceneNamed(const std::string& row, int arg,
                                                          std::vector<std::string> roots) {
    return [row, arg, roots](GameDriver& d) {
        d.run(SceneTable::find(row)->scene(arg));
        d.step(2);
        std::vector<Node*> out;
        for (const std::string& r : roots) out.push_back(named(d, r));
        return out;
    };
}

std::vector<Screen> menuScreens() {
    std::vector<Screen> s =
        {
            {"title", sceneNamed("GameMainMenu", 0, {"GameMainMenu"})},
            // The chapters are islands drawn in a cascade: their boxes meet where the islands do not.
            {"chapter menu",
             sceneNamed("GameWorldMenu", 0, {"GameWorldMenu"}),
             {{"chapter1", "chapter2"}, {"chapter2", "chapter3"}}},
            {"hero choice", sceneNamed("HeroSelectLayer", 0, {"HeroSelectLayer"})},
            {"weapon choice", sceneNamed("WeaponSelectLayer", 0, {"WeaponSelectLayer"})},
            {"settings", sceneNamed("Settings", 0, {"SettingsLayer"})},
            {"touch layout editor", sceneNamed("TouchLayoutEditor", 0, {"TouchLayoutEditor"})},
            {"house", sceneNamed("HouseLayer", 0, {"HouseLayer"})},
            {"house with a trophy's card",
             [](GameDriver& d) {
        d.run(SceneTable::find("HouseLayer")->scene(0));
        d.step(2);
        auto* house = dynamic_cast<HouseLayer*>(named(d, "HouseLayer"));
        if (!house || house->achievementsInHouse.empty()) return std::vector<Node*>{};
        // Where the hero stands at the first trophy: the map scrolled so it is in view.
        MyAchievement* first = house->achievementsInHouse.front().get();
        testsupport::placeHero(house->myHero, first->getPosition());
        return std::vector<Node*>{house};
             }},
    };
    for (int c = 1; c <= 3; ++c)
        s.push_back({"level panel " + std::to_string(c), sceneNamed("GameLevelMenu", c, {"GameLevelMenu"})});
    for (int t = 1; t <= 3; ++t)
        s.push_back({"shop tab " + std::to_string(t), sceneNamed("ShopLayer", t, {"ShopLayer"})});
    s.push_back({"purchase confirmation",
                 [](GameDriver& d) {
        d.run(SceneTable::find("ShopLayer")->scene(1));
        d.step(2);
        auto* shop = dynamic_cast<ShopLayer*>(named(d, "ShopLayer"));
        if (!shop) return std::vector<Node*>{};
        shop->list(1)->onBuy(
            shop->list(1)->cardAt(1)->getChildByTag(2 + TableViewLayer::kBuyMenuTagBase)->getChildren()[0]);
        return std::vector<Node*>{named(d, "EnsureDialog")};
                 }});
    return s;
}

// The level's own screens, on the level that is running: its HUD, then each dialog in turn.
std::vector<Screen> levelScreens(int chapter) {
    const std::string c = " (chapter " + std::to_string(chapter) + ")";
    auto closing = [](const char* dialog) {
        return [dialog](GameDriver& d) {
            if (Node* n = named(d, dialog)) n->removeFromParent();
        };
    };
    auto closePause = closing("PauseDialog");
    auto closeOver = closing("OverDialog");
    return {
        {"level HUD" + c, [](GameDriver&) { return std::vector<Node*>{gameLayer->hud}; }},
        {"pause dialog" + c,
         [](GameDriver& d) {
        gameLayer->showPauseDialog();
        return std::vector<Node*>{named(d, "PauseDialog")};
         }},
        {"won result" + c,
         [closePause](GameDriver& d) {
        closePause(d);
        gameLayer->resumeGame();
        gameLayer->isWin = true;
        OverDialog::showOn(gameLayer);
        return std::vector<Node*>{named(d, "OverDialog")};
         }},
        {"lost result with a record point" + c,
         [closeOver](GameDriver& d) {
        closeOver(d);
        gameLayer->isWin = false;
        UserData::getInstance()->setRecordLevel(currentMapName);
        OverDialog::showOn(gameLayer);
        return std::vector<Node*>{named(d, "OverDialog")};
         }},
        {"record point restart" + c,
         [](GameDriver& d) {
        gameLayer->showSelectResetDialog();
        return std::vector<Node*>{named(d, "SelectResetDialog")};
         }},
        {"shop from the result" + c,
         [](GameDriver& d) {
        if (Node* n = named(d, "SelectResetDialog")) n->removeFromParent();
        gameLayer->showShopLayer();
        return std::vector<Node*>{named(d, "ShopLayer")};
         }},
        };
}

// Every step of both tutorials, on a save that has not seen them.
void auditTutorials(GameDriver& d, Auditor& auditor) {
    GuideLayer::setEnabled(true);
    UserData::getInstance()->setGuideHud(false);
    UserData::getInstance()->setGuideShop(false);
    LevelSession::reset();
    testsupport::enterNextLevel(d, 1, 1);
    for (int step = 1; step <= 6; ++step)
        auditor.audit({"level tutorial step " + std::to_string(step), [step](GameDriver& drv) {
                           if (step > 1) drv.step(120 - 30);  // two seconds a step (the audit steps 30 frames)
                           return std::vector<Node*>{named(drv, "HudGuideLayer")};
                       }});
    LevelSession::reset();
    testsupport::enterWorldMenu(d);
    for (int step = 1; step <= 5; ++step)
        auditor.audit({"shop tutorial step " + std::to_string(step), [step](GameDriver& drv) {
                           drv.step(step == 5 ? 180 - 30 + 2 : step > 1 ? 180 - 30 : 0);
                           return std::vector<Node*>{named(drv, "ShopGuideLayer")};
                       }});
    GuideLayer::setEnabled(false);
}

}  // namespace

TEST(LayoutAudit, EveryScreenAtEverySizeKeepsItsLabelsAndButtonsApartAndInView) {
    std::vector<std::string> faults;
    // IRONLEAP_AUDIT_SIZES=568x320,... keeps to those sizes (with IRONLEAP_AUDIT_SHOTS, a quicker look).
    const char* only = std::getenv("IRONLEAP_AUDIT_SIZES");
    for (const ScreenSize& size : kSizes) {
        const std::string sizeName = std::to_string(size.width) + "x" + std::to_string(size.height);
        if (only && std::string(only).find(sizeName) == std::string::npos) continue;
        GameDriver d(optionsFor(size));
        Auditor auditor(sizeName, d);
        UserData::getInstance()->setGuideShop(true);  // as after the tutorial: purchases ask first
        testsupport::enterWorldMenu(d);               // loads what the title loads on the way
        for (const Screen& s : menuScreens()) auditor.audit(s);
        for (int chapter = 1; chapter <= 3; ++chapter) {
            LevelSession::reset();
            if (!testsupport::enterNextLevel(d, chapter, 1)) {
                faults.push_back("chapter " + std::to_string(chapter) + " at " + sizeName +
                                 ": the level did not start");
                continue;
            }
            d.step(2);
            for (const Screen& s : levelScreens(chapter)) auditor.audit(s);
        }
        auditTutorials(d, auditor);
        LevelSession::reset();
        faults.insert(faults.end(), auditor.faults().begin(), auditor.faults().end());
    }
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
}
