// A chain of cubic Bézier curves in bone space that path constraints move bones along. Vertices
// come in threes per point (incoming handle, point, outgoing handle); `lengths` holds the length
// of the path up to the end of each curve.
#pragma once
#include <string>
#include <vector>

#include "engine/skeleton/VertexAttachment.h"

namespace engine::skel {

class PathAttachment : public VertexAttachment {
public:
    explicit PathAttachment(std::string name) : VertexAttachment(Type::Path, std::move(name)) {}
    bool closed = false, constantSpeed = true;
    std::vector<float> lengths;
};

}  // namespace engine::skel
