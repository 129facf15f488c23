// The loading scene between the level selection and a level: it loads the chosen chapter's big
// textures asynchronously, counts the completions, and after the last one fixes the level's design
// resolution from the device's frame and starts exactly one level scene.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Texture2D;
}  // namespace engine

class LoadingLayer : public engine::Layer {
public:
    static engine::Scene* createScene();
    static LoadingLayer* create();
    bool init() override;

    void initLoading();
    void loadImage(const std::string& path);
    void imageAsyncCallback(engine::Texture2D* texture);

    // The textures a chapter's levels need (chapters outside 2..3 use chapter 1's).
    static const std::vector<std::string>& chapterImages(int chapter);
    // The scale r of the level's design resolution for a frame (pixels); logs "r1"/"r2" as it
    // goes (unless `logged` is false). The level runs at (r × width) × (r × height).
    static float levelScale(const engine::Size& frame, bool logged = true);
    // The level's design size for a frame, (r × width) × (r × height) rounded to whole points,
    // e.g. 1404 × 648 for a 2340 × 1080 phone.
    static engine::Size levelView(const engine::Size& frame);

    int getLoadedNum() const { return loadedNum_; }
    int getTotalLoadNum() const { return totalLoadNum_; }

private:
    int loadedNum_ = 0;
    int totalLoadNum_ = 0;
};
