// Skeleton rigs: a readable description in content/rigs/*.rig (bones, pieces drawn by the art
// kinds, slots, skins, events, animations with keyframes) baked into the 4.x skeleton JSON layout,
// its .atlas and one page PNG.
#pragma once
#include <string>

#include "Image.h"

namespace art {

void bakeRig(const std::string& rigFile, const std::string& resDir);
// The pose of animation `anim` ("" = the rig's first of idle/idle1/fly/the first one) at time t,
// drawn at `scale`, for contact sheets and for pictures that show an actor.
Image renderRigPose(const std::string& rigFile, const std::string& anim, double t, double scale,
                    const std::string& skin = "");

}  // namespace art
