// An image from the atlas placed in its bone's space: centre offset, rotation, scale and the
// original (untrimmed) size. The four corners relative to the bone are worked out once at load;
// per frame only the bone's world matrix is applied.
#pragma once
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Sequence.h"

namespace engine::skel {

struct AtlasRegion;
class Bone;

class RegionAttachment : public Attachment {
public:
    // Corner order of offsets, uvs and world vertices: bottom-left, top-left, top-right, bottom-right.
    enum Corner { BL = 0, UL = 1, UR = 2, BR = 3 };

    explicit RegionAttachment(std::string name) : Attachment(Type::Region, std::move(name)) {}

    // Setup values in the bone's space (already multiplied by the loader's scale).
    std::string path;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color;
    const AtlasRegion* region = nullptr;
    int page = 0;

    // Bone-space corner positions (x, y pairs) and texture coordinates (u, v pairs).
    float offset[8] = {};
    float uvs[8] = {};
    // An image sequence in place of the one region (null: none).
    std::unique_ptr<Sequence> sequence;

    // Corners, texture coordinates and page for the slot's sequence frame (the fields above when
    // there is no sequence).
    const float* offsetsFor(int sequenceIndex) const {
        return sequence ? &sequence->offsets[static_cast<size_t>(sequence->frameFor(sequenceIndex)) * 8] : offset;
    }
    const float* uvsFor(int sequenceIndex) const {
        return sequence ? &sequence->uvs[static_cast<size_t>(sequence->frameFor(sequenceIndex)) * 8] : uvs;
    }
    int pageFor(int sequenceIndex) const {
        return sequence && !sequence->pages.empty()
                   ? sequence->pages[static_cast<size_t>(sequence->frameFor(sequenceIndex))]
                   : page;
    }

    // Recomputes offset[] and uvs[] from the fields above and the region.
    void update();
    // Works out every frame of the sequence the same way (the setup frame ends up above).
    void updateSequence();
    // Writes the four corners in skeleton space at out[offset], out[offset + stride], ...
    void computeWorldVertices(const Bone& bone, float* out, int offset, int stride, int sequenceIndex = -1) const;
};

}  // namespace engine::skel
