// An attachment made of vertices in bone space: plain (x, y per vertex, in the slot's bone) or
// weighted over several bones. Meshes, hit boxes, clipping polygons and paths are all of this kind;
// a slot's deform (keyed by deform timelines) replaces the setup vertices when it is set.
#pragma once
#include <string>
#include <vector>

#include "engine/skeleton/Attachment.h"

namespace engine::skel {

class Skeleton;
class Slot;

class VertexAttachment : public Attachment {
public:
    int vertexCount = 0;
    // Unweighted: x, y per vertex. Weighted: per bone influence x, y, weight.
    std::vector<float> vertices;
    // Weighted only: per vertex the count of bones, then that many bone indices.
    std::vector<int> bones;
    // Deform timelines keyed on this attachment also drive attachments that name it here (linked
    // meshes share their parent's deforms); itself otherwise.
    const VertexAttachment* timelineAttachment = this;
    // Unique within the skeleton data (deform timelines are told apart by it).
    int id = 0;

    bool isWeighted() const { return !bones.empty(); }
    // Numbers a deform of this attachment holds: x, y per vertex, or per bone influence.
    int deformLength() const { return isWeighted() ? static_cast<int>(vertices.size() / 3 * 2) : vertexCount * 2; }
    // Writes `count` numbers (x, y pairs) of world vertices, starting at vertex number `start` * 2,
    // to out[offset], every `stride` numbers a pair. Uses the slot's deform when it has one.
    void computeWorldVertices(const Skeleton& skeleton, const Slot& slot, int start, int count, float* out, int offset,
                              int stride) const;
    // All vertices, packed x, y.
    void computeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const {
        computeWorldVertices(skeleton, slot, 0, vertexCount * 2, out, 0, 2);
    }

protected:
    VertexAttachment(Type type, std::string name) : Attachment(type, std::move(name)) {}
};

// The attachment as a vertex attachment (meshes, hit boxes, clipping polygons, paths), or null.
inline const VertexAttachment* asVertexAttachment(const Attachment* a) {
    if (!a) return nullptr;
    switch (a->getType()) {
    case Attachment::Type::Mesh:
    case Attachment::Type::BoundingBox:
    case Attachment::Type::Clipping:
    case Attachment::Type::Path: return static_cast<const VertexAttachment*>(a);
    default: return nullptr;
    }
}

}  // namespace engine::skel
