// Small picture helpers shared by the trap classes: a sheet frame as a sprite (an empty sprite and
// one log line when the sheet lacks it, so a broken resource tree shows a gap instead of crashing),
// a frame's size, and the frame animations traps play.
#pragma once
#include <string>

#include "engine/base/Types.h"

namespace engine {
class Sprite;
class Animate;
class SkeletonAnimation;
}  // namespace engine

namespace pitfallart {

engine::Sprite* frameSprite(const std::string& frameName);
engine::Sprite* imageSprite(const std::string& file);
engine::Size frameSize(const std::string& frameName);
// Frames pattern % i for i = first..last, `delay` s each, once or forever.
engine::Animate* frames(const std::string& pattern, int first, int last, float delay, bool forever, bool restore);
// A skeleton at scale 1 looping `animation`; null (and one log line) when the files are bad.
engine::SkeletonAnimation* skeleton(const std::string& json, const std::string& atlas, const std::string& animation);

}  // namespace pitfallart
