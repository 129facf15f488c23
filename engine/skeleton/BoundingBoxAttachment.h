// A polygon in bone space used as a hit box, either plain (x, y per vertex) or weighted over
// several bones.
#pragma once
#include <string>

#include "engine/skeleton/VertexAttachment.h"

namespace engine::skel {

class BoundingBoxAttachment : public VertexAttachment {
public:
    explicit BoundingBoxAttachment(std::string name) : VertexAttachment(Type::BoundingBox, std::move(name)) {}
    using VertexAttachment::computeWorldVertices;
};

}  // namespace engine::skel
