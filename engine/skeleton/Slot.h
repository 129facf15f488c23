// A slot of a skeleton instance: which attachment it shows now and with what colour.
#pragma once
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Bone;

class Slot {
public:
    const SlotData* data = nullptr;
    Bone* bone = nullptr;
    Color4F color;
    Color4F dark{0, 0, 0, 1};  // two-colour tint (when data->hasDark)
    Attachment* attachment = nullptr;
    // Skin key asked for (empty: show nothing). Kept even when the skin lacks it, so that a skin
    // switch can find it in the new skin.
    std::string attachmentKey;
    // Vertices keyed by a deform timeline for the attachment shown (empty: its setup vertices).
    std::vector<float> deform;
    // Frame of the attachment's image sequence (-1: the sequence's setup frame).
    int sequenceIndex = -1;
};

}  // namespace engine::skel
