/*
 * Renders the game's sprite sheets and skeletons onto captioned grid pages and saves each page as
 * a PNG, so the art can be judged by eye. A headless one-frame run does the whole job in the
 * launch callback: resource files are found and sorted, each page is built as a scene of its own,
 * made the running scene, stepped by zero time, then drawn and captured. A failure on one item or
 * page does not stop the rest; it is carried in a flag that becomes the callback's result.
 */
#include "devtools/demo/ContactSheet.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/RunOptions.h"
#include "engine/render/Renderer.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteSheetParser.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kPage = ContactSheet::kPageSize;
constexpr float kTitle = 28;  // the page's heading strip
const char* kFont = "fonts/pro-b.ttf";

// Resource names of the files under `dir` (relative to the resource root) with this extension, sorted.
std::vector<std::string> resources(const std::string& dir, const std::string& ext) {
    std::vector<std::string> out;
    fs::path root = FileUtils::getInstance()->getDefaultResourceRootPath();
    std::error_code ec;
    // A missing directory sets ec and skips the loop, giving an empty list. An error midway ends
    // the walk quietly, and the names found until then are kept.
    for (auto it = fs::recursive_directory_iterator(root / dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ext) out.push_back(fs::relative(it->path(), root).lexically_normal().string());
    // Directory iteration has no guaranteed order; sorting keeps each item on the same page and
    // cell from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Expects the caller to keep its cells below the top kTitle points, where the heading stands.
// Without the font the page comes back with no heading.
Scene* freshPage(const std::string& title, const Color4B& ground) {
    Scene* page = Scene::create();
    page->addChild(LayerColor::create(ground, kPage, kPage));
    if (Label* l = Label::createWithTTF(title, kFont, 16)) {
        l->setAnchorPoint(Vec2(0, 0.5f));
        l->setPosition(8, kPage - kTitle / 2);
        page->addChild(l);
    }
    return page;
}

void caption(Node* parent, const std::string& text, float x, float y, float width) {
    if (Label* l = Label::createWithTTF(text, kFont, 10)) {
        // Long names are only shrunk, never enlarged: a label 240 wide in a width of 120 gets
        // scale 0.5.
        if (l->getContentSize().width > width) l->setScale(width / l->getContentSize().width);
        l->setPosition(x, y);
        parent->addChild(l);
    }
}

}  // namespace

int ContactSheet::run(const std::string& dir) {
    RunOptions o;
    o.headless = true;
    o.frames = 1;
    o.windowWidth = kPageSize;
    o.windowHeight = kPageSize;
    ContactSheet app(dir);
    return PlatformLoop::run(app, o);
}

bool ContactSheet::applicationDidFinishLaunching() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    FileUtils::getInstance()->setSearchPaths({"iphone5"});
    bool ok = drawSheets();
    // drawSkeletons() stands before && so that it runs even when a sheet has failed.
    ok = drawSkeletons() && ok;
    log("contact sheet: %d pages in %s", pages_, dir_.c_str());
    Director::getInstance()->end();
    return ok;
}

bool ContactSheet::capture(const std::string& name) {
    std::string path = (fs::absolute(fs::path(dir_)) / (name + ".png")).string();
    bool saved = false;
    Director* d = Director::getInstance();
    // The request comes before drawScene(), which draws the frame to be captured. The callback
    // writes to a local by reference, so it has to run before this function returns; if it has not
    // run by the check below, the page counts as not saved.
    d->getRenderer()->captureScreen([&](bool ok, const std::string&) { saved = ok; }, path);
    d->drawScene();
    if (!saved) logError("contact sheet", "could not write \"%s\"", path.c_str());
    ++pages_;
    return saved;
}

bool ContactSheet::drawSheets() {
    // Cells of 128 points: the frame scaled down to fit above its name, on a lighter tile so that
    // both dark fringes (alpha taken as premultiplied twice) and bright halos show.
    const float cell = 128, pad = 4, label = 12;
    // The casts drop partial cells, and rows leave out the heading strip. A page of 1024 points,
    // for example, would give 8 columns and 996 / 128 = 7 rows.
    const int cols = static_cast<int>(kPage / cell), rows = static_cast<int>((kPage - kTitle) / cell);
    bool ok = true;
    Director* d = Director::getInstance();
    for (const std::string& plist : resources(".", ".plist")) {
        std::string bytes = FileUtils::getInstance()->getStringFromFile(plist);
        SpriteSheetData data;
        std::string error;
        if (!SpriteSheetParser::parseData(bytes.data(), bytes.size(), data, error)) continue;  // not a sheet
        // The parse above supplies the frame names and their count for paging; this load puts the
        // frames in the cache, where the sprites below are looked up by name.
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist)) {
            ok = false;
            continue;
        }
        // Drops the 6 characters of ".plist". Turning slashes into underscores keeps the page a
        // single file in the output directory, with its folders still in the name.
        std::string stem = plist.substr(0, plist.size() - 6);
        std::replace(stem.begin(), stem.end(), '/', '_');
        size_t perPage = static_cast<size_t>(cols * rows);
        // Rounds up: 57 frames at 56 a page give (57 + 55) / 56 = 2 pages. A sheet without frames
        // gives none.
        size_t pages = (data.frames.size() + perPage - 1) / perPage;
        for (size_t p = 0; p < pages; ++p) {
            Scene* page = freshPage(plist + "  (" + std::to_string(data.frames.size()) + " frames, page " +
                                        std::to_string(p + 1) + "/" + std::to_string(pages) + ")",
                                    Color4B(72, 70, 86, 255));
            for (size_t i = p * perPage; i < std::min(data.frames.size(), (p + 1) * perPage); ++i) {
                size_t k = i - p * perPage;
                // Cells fill from the top left while y grows upwards, so the + 1 yields the cell's
                // bottom edge. With 8 columns, k = 9 lands in column 1, row 1: x = 128, y = kPage
                // - 28 - 256.
                float x = (k % cols) * cell, y = kPage - kTitle - (k / cols + 1) * cell;
                auto* tile = LayerColor::create(Color4B(200, 204, 214, 255), cell - 2 * pad, cell - 2 * pad);
                tile->setPosition(x + pad, y + pad);
                page->addChild(tile);
                const std::string& name = data.frames[i].name;
                if (Sprite* s = Sprite::createWithSpriteFrameName(name)) {
                    Size sz = s->getContentSize();
                    float room = cell - 4 * pad, roomH = cell - 4 * pad - label;
                    // The room is 112 x 100 points, so a 224 x 50 frame gets min(1, 0.5, 2) = 0.5.
                    // Small frames keep their size, and the floor of 1 avoids dividing by zero.
                    float scale = std::min({1.0f, room / std::max(sz.width, 1.0f), roomH / std::max(sz.height, 1.0f)});
                    s->setScale(scale);
                    s->setPosition(x + cell / 2, y + 2 * pad + label + roomH / 2);
                    page->addChild(s);
                }
                caption(page, name, x + cell / 2, y + pad + label / 2 + 1, cell - 2 * pad);
            }
            d->runWithScene(page);
            d->step(0);
            // capture() comes first so that an earlier failure does not skip it. Only sheets of
            // several pages get a number in the file name.
            ok = capture("sheet_" + stem + (pages > 1 ? "_" + std::to_string(p + 1) : "")) && ok;
        }
    }
    return ok;
}

bool ContactSheet::drawSkeletons() {
    // Cells of 256 points: the skeleton in the first frame of its idle animation, scaled to fit,
    // its feet (the origin) marked by a small cross so the root placement can be judged.
    const float cell = 256, pad = 4, label = 14;
    const int cols = static_cast<int>(kPage / cell), rows = static_cast<int>((kPage - kTitle) / cell);
    std::vector<std::string> files = resources("animations", ".json");
    size_t perPage = static_cast<size_t>(cols * rows);
    size_t pages = (files.size() + perPage - 1) / perPage;
    bool ok = true;
    Director* d = Director::getInstance();
    for (size_t p = 0; p < pages; ++p) {
        Scene* page = freshPage("skeletons in their idle pose (" + std::to_string(files.size()) + ", page " +
                                    std::to_string(p + 1) + "/" + std::to_string(pages) + ")",
                                Color4B(72, 70, 86, 255));
        for (size_t i = p * perPage; i < std::min(files.size(), (p + 1) * perPage); ++i) {
            size_t k = i - p * perPage;
            float x = (k % cols) * cell, y = kPage - kTitle - (k / cols + 1) * cell;
            auto* tile = LayerColor::create(Color4B(200, 204, 214, 255), cell - 2 * pad, cell - 2 * pad);
            tile->setPosition(x + pad, y + pad);
            page->addChild(tile);
            const std::string& json = files[i];
            std::string atlas = json.substr(0, json.size() - 5) + ".atlas";
            SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f);
            std::string shown = "(does not load)";
            if (node) {
                const skel::SkeletonData* data = node->getSkeletonData();
                // The first name found wins, so the order is the preference.
                for (const char* idle : {"idle", "Idle", "idle1", "Left", "dead_effect"})
                    if (data->findAnimation(idle)) {
                        shown = idle;
                        break;
                    }
                // A leading '(' means that none of those names matched; the skeleton's first
                // animation then stands in.
                if (shown[0] == '(' && !data->animations.empty()) shown = data->animations.front()->getName();
                if (data->findSkin("weapon")) node->setSkin("weapon");  // the heroes' look in a level
                node->setAnimation(0, shown, true);
                // Applies the first frame's pose without advancing time. The bounds have to be
                // read after this, and before the node is scaled or moved, since the placement
                // below is worked out from unscaled bounds.
                node->update(0);
                Rect b = node->getSkeletonBounds();
                float room = cell - 4 * pad, roomH = cell - 4 * pad - label;
                float scale =
                    std::min({1.0f, room / std::max(b.size.width, 1.0f), roomH / std::max(b.size.height, 1.0f)});
                node->setScale(scale);
                // Centre the posed bounds in the cell.
                float cx = b.origin.x + b.size.width / 2, cy = b.origin.y + b.size.height / 2;
                // The node is placed by its origin, so the scaled offset of the bounds' centre is
                // taken off the cell's centre. With cy = 100 and scale 0.5, the origin sits at y +
                // 8 + 14 + 113 - 50 = y + 85.
                Vec2 at(x + cell / 2 - cx * scale, y + 2 * pad + label + roomH / 2 - cy * scale);
                node->setPosition(at);
                page->addChild(node);
                // Each bar is 9 long and 1 thick; starting 4 before the origin leaves 4 on both
                // sides of it.
                auto* h = LayerColor::create(Color4B(220, 30, 60, 255), 9, 1);
                h->setPosition(at.x - 4, at.y);
                auto* v = LayerColor::create(Color4B(220, 30, 60, 255), 1, 9);
                v->setPosition(at.x, at.y - 4);
                page->addChild(h);
                page->addChild(v);
            } else {
                // The tile stays empty with "(does not load)" in its caption, and the run is
                // reported as failed.
                ok = false;
            }
            std::string name = fs::path(json).stem().string() + "  \"" + shown + "\"";
            caption(page, name, x + cell / 2, y + pad + label / 2 + 1, cell - 2 * pad);
        }
        d->runWithScene(page);
        d->step(0);
        ok = capture("skeletons_" + std::to_string(p + 1)) && ok;
    }
    return ok;
}
