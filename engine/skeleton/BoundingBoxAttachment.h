// A polygon in bone space used as a hit box, either plain (x, y per vertex) or weighted over
// several bones.
#pragma once
#include <string>
#include <vector>

#include "engine/skeleton/Attachment.h"

namespace engine::skel {

class Skeleton;
class Slot;

class BoundingBoxAttachment : public Attachment {
public:
    explicit BoundingBoxAttachment(std::string name) : Attachment(Type::BoundingBox, std::move(name)) {}

    int vertexCount = 0;
    // Unweighted: x, y per vertex. Weighted: per bone influence x, y, weight.
    std::vector<float> vertices;
    // Weighted only: per vertex the count of bones, then that many bone indices.
    std::vector<int> bones;

    // Writes vertexCount (x, y) pairs in skeleton space into out.
    void computeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const;
};

}  // namespace engine::skel
