// A polygon that clips what the slots from its own through `endSlot` (in draw order) draw.
#pragma once
#include <string>

#include "engine/base/Types.h"
#include "engine/skeleton/VertexAttachment.h"

namespace engine::skel {

class ClippingAttachment : public VertexAttachment {
public:
    explicit ClippingAttachment(std::string name) : VertexAttachment(Type::Clipping, std::move(name)) {}
    int endSlot = -1;  // slot index; -1: to the end of the draw order
    Color4F color;
};

}  // namespace engine::skel
