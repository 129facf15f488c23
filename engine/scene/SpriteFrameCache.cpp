/*
 * Keeps two maps: frames_ finds a frame by name or alias, and sheets_ records under each plist's
 * full path what that sheet added. The addSpriteFramesWithFile forms all go to load, which parses
 * the sheet and settles its texture before it registers anything, so a failed load leaves both
 * maps as they were. The pointers in sheets_ own nothing; they are compared with what frames_
 * holds now, never dereferenced, because the frame may be gone by then.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteSheetParser.h"
#include "engine/scene/NodeServices.h"

namespace engine {

namespace {

SpriteFrameCache* gInstance = nullptr;

// A dot counts only after the last slash: "ui.v2/menu" stays whole, while "ui.v2/menu.plist" gives
// "ui.v2/menu".
std::string withoutExtension(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    return (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? path : path.substr(0, dot);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gInstance) gInstance = new SpriteFrameCache();
    return gInstance;
}

// The next getInstance starts with empty maps and without the texture cache set on the old
// instance.
void SpriteFrameCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

TextureCache* SpriteFrameCache::textureCache() const {
    return textureCache_ ? textureCache_ : NodeServices::get()->getTextureCache();
}

std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // load files sheets under full paths only, so the fallback matches only when the caller passed
    // that very path.
    return full.empty() ? plist : full;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return load(plist, "", nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    return load(plist, textureFileName, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    return load(plist, "", texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return sheets_.count(sheetKey(plist)) != 0;
}

bool SpriteFrameCache::load(const std::string& plist, const std::string& textureFile, Texture2D* texture) {
    FileUtils* fu = FileUtils::getInstance();
    std::string key = fu->fullPathForFilename(plist);
    if (key.empty()) {
        logError("sheet", "cannot load \"%s\": file not found", plist.c_str());
        return false;
    }
    // This comes before the texture arguments are looked at, so asking again with another texture
    // changes nothing while the sheet is recorded.
    if (sheets_.count(key)) return true;

    std::vector<uint8_t> bytes;
    SpriteSheetData sheet;
    std::string error;
    if (!FileUtils::readFile(key, bytes, &error) ||
        !SpriteSheetParser::parseData(reinterpret_cast<const char*>(bytes.data()), bytes.size(), sheet, error)) {
        logError("sheet", "cannot load \"%s\": %s", plist.c_str(), error.empty() ? "cannot read" : error.c_str());
        return false;
    }

    // A texture passed in skips the search. Otherwise the caller's file name wins over the sheet's
    // own entry, and the names beside the plist are tried only when neither is given. A named
    // texture that is missing is an error, not a reason to try the next source.
    if (!texture) {
        std::vector<std::string> candidates;
        if (!textureFile.empty()) {
            candidates.push_back(textureFile);
        } else if (!sheet.textureFileName.empty()) {
            std::string why, inside = fu->resolveReference(FileUtils::dirname(plist), sheet.textureFileName, why);
            if (inside.empty()) {
                logError("sheet", "cannot load \"%s\": its texture \"%s\" %s", plist.c_str(),
                         sheet.textureFileName.c_str(), why.c_str());
                return false;
            }
            candidates.push_back(inside);
        } else candidates = {withoutExtension(plist) + ".png", withoutExtension(plist) + ".pvr.ccz"};
        std::string found;
        for (const auto& c : candidates)
            if (fu->isFileExist(c)) {
                found = c;
                break;
            }
        if (found.empty()) {
            // Without any named texture the message gives the first guess: for "ui/menu.plist"
            // that is "ui/menu.png", though the .pvr.ccz was tried too.
            const std::string& named =
                textureFile.empty() && !sheet.textureFileName.empty() ? sheet.textureFileName : candidates[0];
            logError("sheet", "cannot load \"%s\": its texture \"%s\" is missing", plist.c_str(), named.c_str());
            return false;
        }
        TextureCache* cache = textureCache();
        if (!cache) {
            logError("sheet", "cannot load \"%s\": no texture cache to load \"%s\" with", plist.c_str(), found.c_str());
            return false;
        }
        texture = cache->addImage(found);
        if (!texture) {
            logError("sheet", "cannot load \"%s\": its texture \"%s\" did not load", plist.c_str(), found.c_str());
            return false;
        }
    }

    const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    // The entry is made even if every frame is then skipped, so the sheet still counts as loaded.
    auto& added = sheets_[key];
    for (const SpriteSheetFrame& f : sheet.frames) {
        // A rotated frame occupies h x w in the texture.
        float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        // Touching the edge is allowed: a rotated 30x50 frame at x = 206 takes 50 columns, and 206
        // + 50 = 256 fits a texture 256 wide.
        if (f.rect.origin.x + w > texW || f.rect.origin.y + h > texH) {
            logError("sheet", "\"%s\": frame \"%s\" lies outside its %dx%d texture; skipped", plist.c_str(),
                     f.name.c_str(), int(texW), int(texH));
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
        if (!frame) continue;
        // A name already in use passes to this sheet; the earlier sheet's record stays but no
        // longer matches.
        frames_[f.name] = frame;
        added.emplace_back(f.name, frame);
        // Aliases share the one frame object and are recorded too, so that removing the sheet
        // finds them.
        for (const auto& alias : f.aliases) {
            frames_[alias] = frame;
            added.emplace_back(alias, frame);
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

// The sheet's record stays, so loading that sheet again does not bring the frame back while it
// still counts as loaded.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = sheets_.find(sheetKey(plist));
    if (sheet == sheets_.end()) return;
    for (const auto& [name, frame] : sheet->second) {
        auto it = frames_.find(name);
        // If sheets A and B both define "ok" and B was loaded last, removing A leaves B's frame in
        // place.
        if (it != frames_.end() && it->second.get() == frame) frames_.erase(it);
    }
    sheets_.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means this map entry holds the only reference.
        if (it->second->getReferenceCount() == 1) it = frames_.erase(it);
        else ++it;
    }
    // A sheet whose frames are all gone can be loaded again.
    for (auto it = sheets_.begin(); it != sheets_.end();) {
        // One surviving frame keeps the sheet recorded; a name since taken over by another frame
        // does not count.
        bool any = false;
        for (const auto& [name, frame] : it->second) {
            auto f = frames_.find(name);
            any = any || (f != frames_.end() && f->second.get() == frame);
        }
        it = any ? std::next(it) : sheets_.erase(it);
    }
}

}  // namespace engine
