// An animated skeleton as a node: loads the JSON export and its atlas (shared between every node
// made from the same files), plays animations on tracks with crossfades, and draws the posed
// skeleton as batched quads. The node's own space is the skeleton's space (origin at the
// skeleton's root, y up); the node's colour and opacity tint it, so colour actions work.
//
//   auto* hero = SkeletonAnimation::createWithJsonFile("animations/zhujiao1/zhujiao1.json",
//                                                      "animations/zhujiao1/zhujiao1.atlas", 1.0f);
//   hero->setMix("idle", "attack", 0.2f);
//   hero->setAnimation(0, "idle", true);
//   hero->setEventListener([](skel::TrackEntry*, skel::Event* e) { ... });
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawList.h"

namespace engine {

class Texture2D;

class SkeletonAnimation : public Node {
public:
    using EntryListener = std::function<void(skel::TrackEntry*)>;
    using EventListener = std::function<void(skel::TrackEntry*, skel::Event*)>;

    // Null (with one log line naming the file and the fault) when either file is bad.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1);
    bool initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
    // Loads (or finds already loaded) data without making a node; the linter and tools use it.
    // Null with `error` set on failure.
    // `warnings` (when given) receives what the loader skipped, one line each.
    static std::shared_ptr<const skel::SkeletonData> loadData(const std::string& jsonFile, const std::string& atlasFile,
                                                              float scale, std::string* error,
                                                              std::vector<std::string>* warnings = nullptr);
    // The atlas to load a skeleton export with when none is named: "<name>.atlas" beside it, else
    // the atlas in its folder that holds every region the skeleton uses (exports often name
    // their atlas after the project rather than the skeleton: "hero-pro.json" with "hero.atlas").
    // Empty when there is none.
    static std::string findAtlasFor(const std::string& jsonFile);
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    // --- animation ---
    skel::TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    skel::TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    skel::TrackEntry* setEmptyAnimation(int track, float mixDuration);
    skel::TrackEntry* getCurrent(int track = 0) const;
    void clearTracks();
    void clearTrack(int track = 0);
    bool setMix(const std::string& from, const std::string& to, float duration);
    void setDefaultMix(float duration);
    void setTimeScale(float scale);
    float getTimeScale() const;
    // Duration of a named animation (0 when there is none).
    float getAnimationDuration(const std::string& name) const;
    const skel::Animation* findAnimation(const std::string& name) const;

    // --- listeners (called on the main thread, during update or setAnimation) ---
    void setStartListener(EntryListener l) { startListener_ = std::move(l); }
    void setInterruptListener(EntryListener l) { interruptListener_ = std::move(l); }
    void setEndListener(EntryListener l) { endListener_ = std::move(l); }
    void setDisposeListener(EntryListener l) { disposeListener_ = std::move(l); }
    void setCompleteListener(EntryListener l) { completeListener_ = std::move(l); }
    void setEventListener(EventListener l) { eventListener_ = std::move(l); }
    // For one entry only (called before the node-wide listeners).
    void setTrackStartListener(skel::TrackEntry* entry, EntryListener l);
    void setTrackEndListener(skel::TrackEntry* entry, EntryListener l);
    void setTrackCompleteListener(skel::TrackEntry* entry, EntryListener l);
    void setTrackEventListener(skel::TrackEntry* entry, EventListener l);

    // --- pose ---
    bool setSkin(const std::string& name);
    bool setAttachment(const std::string& slot, const std::string& attachment);
    skel::Slot* findSlot(const std::string& name);
    skel::Bone* findBone(const std::string& name);
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // The four corners (bottom-left, top-left, top-right, bottom-right) of the slot's region
    // attachment in the current pose, in the node's space. False when the slot shows no region.
    bool getSlotWorldCorners(const std::string& slot, Vec2 corners[4]) const;
    // The region attachment a slot shows now (its setup x, y, rotation, scale, width and height),
    // or null.
    const skel::RegionAttachment* getRegionAttachment(const std::string& slot) const;
    // Slot debug drawing is not drawn by this engine; kept for callers that switch it off.
    void setDebugSlotsEnabled(bool) {}

    // The skeleton, posed as of the last update (its world transforms worked out).
    skel::Skeleton* getSkeleton() {
        settleWorld();
        return skeleton_.get();
    }
    skel::AnimationState* getState() { return state_.get(); }
    const skel::SkeletonData* getSkeletonData() const;

    // Advances the animations by dt (scaled by the time scale) and poses the skeleton.
    void update(float dt) override;
    // Draws the skeleton brightened towards white, fading back to its own colours over `seconds`
    // (a hit flash); drawing only.
    void flashWhite(float seconds);
    float getFlash() const { return flash_; }
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    // The posed attachments' bounds in the parent's space.
    Rect getBoundingBox() const override;
    // The same in the node's own space.
    Rect getSkeletonBounds() const;

    struct Loaded;  // data + page textures, shared between nodes of the same files

private:
    struct TrackListeners;
    void editTrackListeners(skel::TrackEntry* entry, const std::function<void(TrackListeners&)>& edit);
    void onStateEvent(skel::EventType type, skel::TrackEntry* entry, const skel::Event* event);
    // Works out the bones' world transforms if an update has posed them since (see update).
    void settleWorld() const;

    std::shared_ptr<Loaded> loaded_;
    std::unique_ptr<skel::Skeleton> skeleton_;
    std::shared_ptr<skel::AnimationStateData> stateData_;
    std::unique_ptr<skel::AnimationState> state_;
    skel::SkeletonDrawList drawList_;
    std::vector<V2F_C4B_T2F> world_;
    std::vector<V2F_C4B_T2F> flashed_;
    mutable bool worldStale_ = false;
    float flash_ = 0, flashSeconds_ = 0;  // flash strength 0..1 and how long a full one lasts
    mutable std::vector<float> boundsScratch_;
    EntryListener startListener_, interruptListener_, endListener_, disposeListener_, completeListener_;
    EventListener eventListener_;
    std::unordered_map<skel::TrackEntry*, std::shared_ptr<TrackListeners>> trackListeners_;
};

}  // namespace engine
