// A textured mesh: vertices (plain or weighted) with texture coordinates inside an atlas region,
// cut into triangles. A linked mesh shares its parent's vertices, triangles and deforms but shows
// its own region.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/skeleton/Sequence.h"
#include "engine/skeleton/VertexAttachment.h"

namespace engine::skel {

struct AtlasRegion;

class MeshAttachment : public VertexAttachment {
public:
    explicit MeshAttachment(std::string name) : VertexAttachment(Type::Mesh, std::move(name)) {}

    std::string path;
    Color4F color;
    const AtlasRegion* region = nullptr;
    int page = 0;
    // 0..1 across the region, u, v per vertex, v down (as exported).
    std::vector<float> regionUVs;
    // Page texture coordinates per vertex (worked out from regionUVs and the region by update()).
    std::vector<float> uvs;
    std::vector<uint16_t> triangles;
    int hullLength = 0;
    float width = 0, height = 0;
    std::unique_ptr<Sequence> sequence;
    const MeshAttachment* parentMesh = nullptr;

    // Recomputes uvs from regionUVs for `r` (the sequence frame's region, or the mesh's own).
    void update() { computeUVs(region, uvs); }
    void computeUVs(const AtlasRegion* r, std::vector<float>& out) const;
    // Takes the parent's geometry (linked meshes, once the parent is read).
    void setParentMesh(const MeshAttachment* parent);
};

}  // namespace engine::skel
