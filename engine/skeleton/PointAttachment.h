// A single point with a direction in bone space (where a shot leaves a gun, ...). Not drawn.
#pragma once
#include <string>

#include "engine/skeleton/Attachment.h"

namespace engine::skel {

class PointAttachment : public Attachment {
public:
    explicit PointAttachment(std::string name) : Attachment(Type::Point, std::move(name)) {}
    float x = 0, y = 0, rotation = 0;
};

}  // namespace engine::skel
