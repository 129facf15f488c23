// A slot of a skeleton instance: which attachment it shows now and with what colour.
#pragma once
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Bone;

class Slot {
public:
    const SlotData* data = nullptr;
    Bone* bone = nullptr;
    Color4F color;
    Attachment* attachment = nullptr;
    // Skin key asked for (empty: show nothing). Kept even when the skin lacks it, so that a skin
    // switch can find it in the new skin.
    std::string attachmentKey;
};

}  // namespace engine::skel
