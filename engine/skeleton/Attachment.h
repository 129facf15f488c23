// What a slot can show: an image region, a hit-box polygon, ... Owned by a skin; shared by every
// skeleton instance made from the same data.
#pragma once
#include <string>

namespace engine::skel {

class Attachment {
public:
    enum class Type { Region, BoundingBox, Mesh, Clipping, Path, Point };
    virtual ~Attachment() = default;
    Type getType() const { return type_; }
    // The attachment's own name (the skin key unless the file gave another).
    const std::string& getName() const { return name_; }

protected:
    Attachment(Type type, std::string name) : type_(type), name_(std::move(name)) {}

private:
    Type type_;
    std::string name_;
};

}  // namespace engine::skel
