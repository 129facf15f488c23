#include "engine/skeleton/MeshAttachment.h"

#include "engine/skeleton/Atlas.h"

namespace engine::skel {

void MeshAttachment::computeUVs(const AtlasRegion* r, std::vector<float>& out) const {
    const size_t n = regionUVs.size();
    out.resize(n);
    if (!r) {
        for (size_t i = 0; i < n; ++i) out[i] = regionUVs[i];
        return;
    }
    // The region may be trimmed (the mesh's 0..1 spans the original image) and stored turned a
    // quarter counter-clockwise on the page.
    const float pageW =
        r->u2 != r->u ? static_cast<float>(r->degrees == 90 ? r->height : r->width) / (r->u2 - r->u) : 1;
    const float pageH =
        r->v2 != r->v ? static_cast<float>(r->degrees == 90 ? r->width : r->height) / (r->v2 - r->v) : 1;
    const float ow = r->originalWidth > 0 ? r->originalWidth : static_cast<float>(r->width);
    const float oh = r->originalHeight > 0 ? r->originalHeight : static_cast<float>(r->height);
    // Offsets inside the original, in page units; y measured from the top.
    const float ox = r->offsetX, oyTop = oh - r->offsetY - static_cast<float>(r->height);
    for (size_t i = 0; i + 1 < n; i += 2) {
        // Pixel position in the packed (untrimmed-relative) image, y down.
        const float px = regionUVs[i] * ow - ox, py = regionUVs[i + 1] * oh - oyTop;
        if (r->degrees == 90) {
            // Stored turned a quarter counter-clockwise: (px, py) lands at (py, width - px).
            out[i] = r->u + py / pageW;
            out[i + 1] = r->v + (static_cast<float>(r->width) - px) / pageH;
        } else {
            out[i] = r->u + px / pageW;
            out[i + 1] = r->v + py / pageH;
        }
    }
}

void MeshAttachment::setParentMesh(const MeshAttachment* parent) {
    parentMesh = parent;
    if (!parent) return;
    bones = parent->bones;
    vertices = parent->vertices;
    vertexCount = parent->vertexCount;
    regionUVs = parent->regionUVs;
    triangles = parent->triangles;
    hullLength = parent->hullLength;
}

}  // namespace engine::skel
