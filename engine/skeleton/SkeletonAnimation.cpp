/*
 * Plays a skeleton as a scene node: it loads the files, advances the animation tracks, passes on
 * their events and draws the result. load() shares parsed data and textures between nodes through
 * a cache of weak references. update() moves the tracks on and applies them to the local pose, but
 * only marks the world matrices as stale; settleWorld() brings them up to date when drawing, a
 * bounds query or a pose change needs them. draw() then builds a vertex list in skeleton space,
 * transforms it and hands it to the renderer in runs.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resource/FileUtils.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

using namespace skel;

// The callbacks set for a single track entry. They live outside the entry so that each can be
// replaced without touching the others.
struct SkeletonAnimation::TrackListeners {
    EntryListener start, end, complete;
    EventListener event;
};

// What nodes using the same files share. Each node holds a reference, and the page textures stay
// referenced as long as this does.
struct SkeletonAnimation::Loaded {
    std::shared_ptr<const SkeletonData> data;
    std::vector<RefPtr<Texture2D>> pages;
    std::vector<std::string> warnings;
};

namespace {

// Loaded files by "json|atlas|scale": enemies of one kind share their data and textures.
std::unordered_map<std::string, std::weak_ptr<SkeletonAnimation::Loaded>>& loadedCache() {
    // Weak references let the data go with its last user; an expired entry stays in the map until
    // the same key is loaded again and overwrites it.
    static std::unordered_map<std::string, std::weak_ptr<SkeletonAnimation::Loaded>> cache;
    return cache;
}

// Returns the shared data for a pair of files, or null with the reason in error. Only a complete
// load reaches the cache, so a failed one is tried afresh next time.
std::shared_ptr<SkeletonAnimation::Loaded> load(const std::string& jsonFile, const std::string& atlasFile, float scale,
                                                bool withTextures, std::string& error) {
    // Loads without textures get a key of their own; otherwise a node could be handed a cached
    // result that has no page images to draw with.
    std::string key = jsonFile + "|" + atlasFile + "|" + std::to_string(scale) + (withTextures ? "" : "|data");
    auto& cache = loadedCache();
    if (auto it = cache.find(key); it != cache.end())
        if (auto hit = it->second.lock()) return hit;

    FileUtils* fu = FileUtils::getInstance();
    std::string atlasPath = fu->fullPathForFilename(atlasFile);
    if (atlasPath.empty()) {
        error = atlasFile + ": file not found";
        return nullptr;
    }
    std::string jsonPath = fu->fullPathForFilename(jsonFile);
    if (jsonPath.empty()) {
        error = jsonFile + ": file not found";
        return nullptr;
    }
    auto atlas = std::make_shared<Atlas>();
    if (!atlas->parse(fu->getStringFromFile(atlasPath), FileUtils::dirname(atlasPath), atlasFile)) {
        error = atlas->getError();
        return nullptr;
    }
    auto out = std::make_shared<SkeletonAnimation::Loaded>();
    TextureCache* textures = withTextures ? Director::getInstance()->getTextureCache() : nullptr;
    // This runs before the skeleton is read, so that the reader is given an atlas whose missing
    // page sizes have already been filled in from the images.
    for (size_t i = 0; i < atlas->getPages().size(); ++i) {
        const AtlasPage& page = atlas->getPages()[i];
        Texture2D* tex = textures ? textures->addImage(page.path) : nullptr;
        if (withTextures && !tex)
            logError("skeleton", "%s: cannot load page image \"%s\"", atlasFile.c_str(), page.name.c_str());
        if (tex) {
            if (page.linear) tex->setAntiAliasTexParameters();
            else tex->setAliasTexParameters();
            // Pages whose size the atlas leaves out take it from the image.
            if (page.width <= 0 || page.height <= 0)
                atlas->setPageSize(static_cast<int>(i), tex->getPixelsWide(), tex->getPixelsHigh());
        }
        // A null texture is stored as well: draw() looks pages up by their atlas number, and
        // leaving one out would shift all that follow. Its runs are then skipped.
        out->pages.emplace_back(tex);
    }
    SkeletonJson reader(atlas);
    reader.setScale(scale);
    auto data = reader.readSkeletonData(fu->getStringFromFile(jsonPath), jsonFile);
    if (!data) {
        error = reader.getError();
        return nullptr;
    }
    for (const auto& w : reader.getWarnings()) log("skeleton: %s", w.c_str());
    out->warnings = reader.getWarnings();
    out->data = std::move(data);
    cache[key] = out;
    return out;
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

// Reads the data without loading images. On success error is set to an empty string; warnings is
// written on success only. The returned pointer refers to the data but shares ownership of the
// whole loaded record.
std::shared_ptr<const SkeletonData> SkeletonAnimation::loadData(const std::string& jsonFile,
                                                                const std::string& atlasFile, float scale,
                                                                std::string* error,
                                                                std::vector<std::string>* warnings) {
    std::string e;
    auto l = load(jsonFile, atlasFile, scale, false, e);
    if (error) *error = e;
    if (!l) return nullptr;
    if (warnings) *warnings = l->warnings;
    // Keep the data alive without the cache entry holding it.
    return std::shared_ptr<const SkeletonData>(l, l->data.get());
}

// Looks for an atlas that fits a skeleton file and returns its path, or an empty string. One with
// the same base name is taken at once without being tried; any other has to load together with the
// skeleton first.
std::string SkeletonAnimation::findAtlasFor(const std::string& jsonFile) {
    namespace fs = std::filesystem;
    FileUtils* fu = FileUtils::getInstance();
    std::string json = fu->fullPathForFilename(jsonFile);
    if (json.empty()) return {};
    fs::path p(json);
    fs::path same = p;
    same.replace_extension(".atlas");
    std::error_code ec;
    if (fs::exists(same, ec)) return same.string();
    // Every atlas in the folder, those sharing the longest start with the skeleton's name first.
    const std::string stem = p.stem().string();
    std::vector<std::pair<size_t, std::string>> candidates;
    // A folder that cannot be opened gives an empty range here, thanks to the error code, and so
    // no candidates.
    for (const auto& entry : fs::directory_iterator(p.parent_path(), ec)) {
        if (entry.path().extension() != ".atlas") continue;
        std::string s = entry.path().stem().string();
        size_t common = 0;
        while (common < s.size() && common < stem.size() && s[common] == stem[common]) ++common;
        candidates.emplace_back(common, entry.path().string());
    }
    // For a skeleton called "hero_boss", "hero_b" shares six characters and is tried before
    // "hero", which shares four. Ties go by path, so the result does not depend on the order in
    // which the folder is listed.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (const auto& c : candidates) {
        std::string error;
        // The loaded result is dropped at once and its cache entry expires with it, unless someone
        // else already holds the same data.
        if (load(json, c.second, 1, false, error)) return c.second;
    }
    return {};
}

// Returns an autoreleased node, or null when loading fails. The failed node is deleted directly
// because it was never handed to the autorelease pool.
SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
    auto* n = new SkeletonAnimation();
    if (n->initWithJsonFile(jsonFile, atlasFile, scale)) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

bool SkeletonAnimation::initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    if (!Node::init()) return false;
    std::string error;
    loaded_ = load(jsonFile, atlasFile, scale, true, error);
    if (!loaded_) {
        logError("skeleton", "%s", error.c_str());
        return false;
    }
    // Skeleton, mix settings and animation state are all built on the same shared data, which
    // loaded_ keeps alive for them.
    skeleton_ = std::make_unique<Skeleton>(loaded_->data);
    stateData_ = std::make_shared<AnimationStateData>(loaded_->data);
    state_ = std::make_unique<AnimationState>(stateData_);
    state_->setListener(
        [this](AnimationState&, EventType type, TrackEntry* e, const Event* ev) { onStateEvent(type, e, ev); });
    const SkeletonData& d = *loaded_->data;
    setContentSize(Size(d.width, d.height));
    skeleton_->updateWorldTransform();
    scheduleUpdate();
    return true;
}

const SkeletonData* SkeletonAnimation::getSkeletonData() const { return loaded_ ? loaded_->data.get() : nullptr; }

// --- animation --------------------------------------------------------------------------------

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    // Null before a successful init. A name that is not found is logged and gives null too, which
    // the per-entry listener setters below accept and ignore.
    if (!state_) return nullptr;
    TrackEntry* e = state_->setAnimation(track, name, loop);
    if (!e) logError("skeleton", "%s: no animation \"%s\"", loaded_->data->name.c_str(), name.c_str());
    return e;
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!state_) return nullptr;
    TrackEntry* e = state_->addAnimation(track, name, loop, delay);
    if (!e) logError("skeleton", "%s: no animation \"%s\"", loaded_->data->name.c_str(), name.c_str());
    return e;
}

TrackEntry* SkeletonAnimation::setEmptyAnimation(int track, float mixDuration) {
    return state_ ? state_->setEmptyAnimation(track, mixDuration) : nullptr;
}

TrackEntry* SkeletonAnimation::getCurrent(int track) const { return state_ ? state_->getCurrent(track) : nullptr; }
void SkeletonAnimation::clearTracks() {
    if (state_) state_->clearTracks();
}
void SkeletonAnimation::clearTrack(int track) {
    if (state_) state_->clearTrack(track);
}

bool SkeletonAnimation::setMix(const std::string& from, const std::string& to, float duration) {
    return stateData_ && stateData_->setMix(from, to, duration);
}

void SkeletonAnimation::setDefaultMix(float duration) {
    if (stateData_) stateData_->setDefaultMix(duration);
}
void SkeletonAnimation::setTimeScale(float scale) {
    if (state_) state_->setTimeScale(scale);
}
float SkeletonAnimation::getTimeScale() const { return state_ ? state_->getTimeScale() : 1; }

const Animation* SkeletonAnimation::findAnimation(const std::string& name) const {
    return loaded_ ? loaded_->data->findAnimation(name) : nullptr;
}

// An unknown name gives 0, the same as an animation without length; findAnimation() tells the two
// apart.
float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    const Animation* a = findAnimation(name);
    return a ? a->getDuration() : 0;
}

// --- listeners --------------------------------------------------------------------------------

void SkeletonAnimation::onStateEvent(EventType type, TrackEntry* e, const Event* ev) {
    // Serves the listeners set for the whole node; those of a single entry are reached through the
    // entry's own callback. On Dispose the listener runs first and the entry's record is erased
    // after it, so a recycled entry at the same address does not inherit old callbacks.
    switch (type) {
    case EventType::Start:
        if (startListener_) startListener_(e);
        break;
    case EventType::Interrupt:
        if (interruptListener_) interruptListener_(e);
        break;
    case EventType::End:
        if (endListener_) endListener_(e);
        break;
    case EventType::Complete:
        if (completeListener_) completeListener_(e);
        break;
    case EventType::Dispose:
        if (disposeListener_) disposeListener_(e);
        trackListeners_.erase(e);  // the entry is recycled after this
        break;
    case EventType::Event:
        // The cast only fits the listener's signature: the event arrives as const, so a listener
        // should treat it as read-only.
        if (eventListener_) eventListener_(e, const_cast<Event*>(ev));
        break;
    }
}

// Applies one change to an entry's callbacks. The first call for an entry creates the record and
// installs the forwarding callback; later calls only alter the record, so setting an end listener
// leaves the start listener in place.
void SkeletonAnimation::editTrackListeners(TrackEntry* entry, const std::function<void(TrackListeners&)>& edit) {
    if (!entry) return;
    // The entry keeps one callback, which reads every per-entry listener set so far.
    auto& holder = trackListeners_[entry];
    if (!holder) {
        holder = std::make_shared<TrackListeners>();
        // The callback holds the record weakly, so erasing it from the map on Dispose also
        // silences the callback. The lock keeps the record alive during a call, even if the
        // listener itself causes the entry to be disposed of.
        std::weak_ptr<TrackListeners> weak = holder;
        entry->setListener([weak](AnimationState&, EventType type, TrackEntry* e, const Event* ev) {
            auto h = weak.lock();
            if (!h) return;
            switch (type) {
            case EventType::Start:
                if (h->start) h->start(e);
                break;
            case EventType::End:
                if (h->end) h->end(e);
                break;
            case EventType::Complete:
                if (h->complete) h->complete(e);
                break;
            case EventType::Event:
                if (h->event) h->event(e, const_cast<Event*>(ev));
                break;
            // Interrupt and Dispose have no per-entry listener; they go to the node's listeners
            // only.
            default: break;
            }
        });
    }
    edit(*holder);
}

void SkeletonAnimation::setTrackStartListener(TrackEntry* entry, EntryListener l) {
    editTrackListeners(entry, [&](TrackListeners& t) { t.start = std::move(l); });
}
void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, EntryListener l) {
    editTrackListeners(entry, [&](TrackListeners& t) { t.end = std::move(l); });
}
void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, EntryListener l) {
    editTrackListeners(entry, [&](TrackListeners& t) { t.complete = std::move(l); });
}
void SkeletonAnimation::setTrackEventListener(TrackEntry* entry, EventListener l) {
    editTrackListeners(entry, [&](TrackListeners& t) { t.event = std::move(l); });
}

// --- pose -------------------------------------------------------------------------------------

bool SkeletonAnimation::setSkin(const std::string& name) {
    // Pending matrices belong to the pose that the last update() applied, so they are worked out
    // before the change. The other methods here that alter the pose or hand out parts of it do the
    // same.
    settleWorld();
    return skeleton_ && skeleton_->setSkin(name);
}
bool SkeletonAnimation::setAttachment(const std::string& slot, const std::string& attachment) {
    settleWorld();
    return skeleton_ && skeleton_->setAttachment(slot, attachment);
}
Slot* SkeletonAnimation::findSlot(const std::string& name) {
    // The caller gets a pointer it can read world values from or change the pose through, so the
    // matrices have to be current before it leaves.
    settleWorld();
    return skeleton_ ? skeleton_->findSlot(name) : nullptr;
}
Bone* SkeletonAnimation::findBone(const std::string& name) {
    settleWorld();
    return skeleton_ ? skeleton_->findBone(name) : nullptr;
}
void SkeletonAnimation::setToSetupPose() {
    // Nothing is marked stale here: the matrices keep showing the earlier pose until the next
    // update() raises the flag.
    settleWorld();
    if (skeleton_) skeleton_->setToSetupPose();
}
void SkeletonAnimation::setBonesToSetupPose() {
    settleWorld();
    if (skeleton_) skeleton_->setBonesToSetupPose();
}
void SkeletonAnimation::setSlotsToSetupPose() {
    settleWorld();
    if (skeleton_) skeleton_->setSlotsToSetupPose();
}

// Null means no skeleton, an unknown slot, an empty slot or an attachment of another kind. The
// type check is what makes the cast below valid.
const RegionAttachment* SkeletonAnimation::getRegionAttachment(const std::string& slot) const {
    if (!skeleton_) return nullptr;
    int i = skeleton_->findSlotIndex(slot);
    if (i < 0) return nullptr;
    const Slot& s = skeleton_->getSlots()[static_cast<size_t>(i)];
    if (!s.attachment || s.attachment->getType() != Attachment::Type::Region) return nullptr;
    return static_cast<const RegionAttachment*>(s.attachment);
}

// Gives the corners in skeleton space, in the order of RegionAttachment::Corner. When the slot
// shows no region it returns false and leaves corners untouched.
bool SkeletonAnimation::getSlotWorldCorners(const std::string& slot, Vec2 corners[4]) const {
    const RegionAttachment* r = getRegionAttachment(slot);
    if (!r) return false;
    settleWorld();
    const Slot& s = skeleton_->getSlots()[static_cast<size_t>(skeleton_->findSlotIndex(slot))];
    float v[8];
    r->computeWorldVertices(*s.bone, v, 0, 2, s.sequenceIndex);
    for (int i = 0; i < 4; ++i) corners[i] = Vec2(v[i * 2], v[i * 2 + 1]);
    return true;
}

// Starts the flash at full strength; update() lowers it evenly to 0. With 0.2 seconds and steps of
// 0.05, each step takes off a quarter. The lower limit keeps that division away from zero.
void SkeletonAnimation::flashWhite(float seconds) {
    flashSeconds_ = std::max(seconds, 0.001f);
    flash_ = 1;
}

void SkeletonAnimation::update(float dt) {
    if (flash_ > 0) flash_ = std::max(0.0f, flash_ - dt / flashSeconds_);
    if (!state_) return;
    state_->update(dt);
    state_->apply(*skeleton_);
    // The bones' world transforms are worked out when something first looks at them (drawing,
    // a slot's corners, the bounds) or before anything changes the pose: a frame nobody looks at
    // (an undrawn enemy's, under --no-render) costs only its timelines.
    worldStale_ = true;
}

// Works out the matrices at most once per update(), however many callers ask. It uses skeleton_
// unchecked because update() raises the flag only when there is a state, which is made after the
// skeleton.
void SkeletonAnimation::settleWorld() const {
    if (!worldStale_) return;
    worldStale_ = false;
    skeleton_->updateWorldTransform();
}

// The box around the corners of regions and the vertices of meshes, in skeleton space. Other
// attachment kinds do not count, and a skeleton showing neither gives an empty rectangle.
Rect SkeletonAnimation::getSkeletonBounds() const {
    if (!skeleton_) return Rect::ZERO;
    settleWorld();
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0, v[8];
    for (const Slot* s : skeleton_->getDrawOrder()) {
        if (!s->attachment) continue;
        const float* pts = v;
        int n = 4;
        if (s->attachment->getType() == Attachment::Type::Region) {
            static_cast<const RegionAttachment*>(s->attachment)
                ->computeWorldVertices(*s->bone, v, 0, 2, s->sequenceIndex);
        } else if (s->attachment->getType() == Attachment::Type::Mesh) {
            const auto* mesh = static_cast<const MeshAttachment*>(s->attachment);
            // Two floats per vertex. The buffer is a member so that its memory is reused by the
            // next mesh and the next call.
            boundsScratch_.resize(static_cast<size_t>(mesh->vertexCount) * 2);
            mesh->computeWorldVertices(*skeleton_, *s, boundsScratch_.data());
            pts = boundsScratch_.data();
            n = mesh->vertexCount;
        } else {
            continue;
        }
        for (int i = 0; i < n; ++i) {
            float x = pts[i * 2], y = pts[i * 2 + 1];
            // The first point sets all four limits; starting from zero would always pull the
            // origin into the box.
            if (!any) {
                minX = maxX = x;
                minY = maxY = y;
                any = true;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect::ZERO;
}

Rect SkeletonAnimation::getBoundingBox() const { return getNodeToParentTransform().apply(getSkeletonBounds()); }

// Builds the vertices tinted with the node's displayed colour and opacity, moves them by the
// node's transform, drops the whole skeleton if it is out of view, and submits the rest run by
// run. The flash is drawn from the same runs afterwards.
void SkeletonAnimation::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer || !skeleton_) return;
    settleWorld();
    const Color3B& c = getDisplayedColor();
    drawList_.build(*skeleton_, Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, getDisplayedOpacity() / 255.0f));
    const auto& local = drawList_.getVertices();
    if (local.empty()) return;
    // The transformed vertices go into a buffer of their own and the draw list keeps skeleton
    // space. It has the same length and order, so the runs' offsets fit both.
    world_.resize(local.size());
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < local.size(); ++i) {
        world_[i] = local[i];
        Vec2 p = transform.apply(local[i].vertices);
        world_[i].vertices = p;
        if (i == 0) {
            minX = maxX = p.x;
            minY = maxY = p.y;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const Rect& vis = renderer->getVisibleRect();
    // A visible rectangle without width turns this test off, and everything is submitted.
    if (vis.size.width > 0 && !Rect(minX, minY, maxX - minX, maxY - minY).intersectsRect(vis)) return;
    const auto& indices = drawList_.getIndices();
    // Dark colours run parallel to the vertices, one for each, so the same firstVertex serves both
    // arrays.
    const Color4B* darks = drawList_.isTwoColor() ? drawList_.getDarks().data() : nullptr;
    for (const auto& run : drawList_.getRuns()) {
        RenderState st;
        if (run.page >= 0 && static_cast<size_t>(run.page) < loaded_->pages.size())
            st.texture = loaded_->pages[run.page].get();
        // Covers a page number outside the list as well as a page whose image failed to load; the
        // other runs are still drawn.
        if (!st.texture) continue;
        st.blend = SkeletonDrawList::blendFunc(run.blend);
        // Regions and meshes of one page and blend end up in one draw call either way.
        const V2F_C4B_T2F* v = &world_[run.firstVertex];
        if (darks && run.triangles)
            renderer->addTwoColorTriangles(globalZOrder_, st, v, &darks[run.firstVertex], run.vertexCount,
                                           &indices[run.firstIndex], run.indexCount);
        else if (darks) renderer->addTwoColorQuads(globalZOrder_, st, v, &darks[run.firstVertex], run.vertexCount / 4);
        else if (run.triangles)
            renderer->addTriangles(globalZOrder_, st, &world_[run.firstVertex], run.vertexCount,
                                   &indices[run.firstIndex], run.indexCount);
        else renderer->addQuads(globalZOrder_, st, &world_[run.firstVertex], run.vertexCount / 4);
    }
    if (flash_ <= 0) return;
    // The flash: the same shapes added on top twice, in white at the flash's strength, which lifts
    // every colour most of the way to white while keeping the outline's shape (one colour is
    // enough for that, dark colours or not).
    flashed_ = world_;
    for (auto& v : flashed_) {
        // The flash follows the shape's own transparency: alpha 200 at half strength becomes 100,
        // and clear parts stay clear.
        const float a = v.colors.a * flash_;
        v.colors = Color4B(255, 255, 255, static_cast<uint8_t>(std::min(255.0f, a)));
    }
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& run : drawList_.getRuns()) {
            RenderState st;
            if (run.page >= 0 && static_cast<size_t>(run.page) < loaded_->pages.size())
                st.texture = loaded_->pages[run.page].get();
            if (!st.texture) continue;
            // Additive blending replaces the run's own mode here, so the white copy can only
            // brighten what is already drawn.
            st.blend = BlendFunc::ADDITIVE;
            if (run.triangles)
                renderer->addTriangles(globalZOrder_, st, &flashed_[run.firstVertex], run.vertexCount,
                                       &indices[run.firstIndex], run.indexCount);
            else renderer->addQuads(globalZOrder_, st, &flashed_[run.firstVertex], run.vertexCount / 4);
        }
}

}  // namespace engine
