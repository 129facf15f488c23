// Reads a skeleton JSON export (the 4.x layout; 3.8 files where the differences are small) into
// SkeletonData, resolving region attachments through an atlas. Unknown attachment and timeline
// kinds are skipped with a warning; structural faults fail the load with one clear message.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {
class JsonValue;
}

namespace engine::skel {

class SkeletonJson {
public:
    // `atlas` may be null: region attachments then cover their whole (unknown) texture.
    explicit SkeletonJson(std::shared_ptr<const Atlas> atlas) : atlas_(std::move(atlas)) {}
    // Multiplies positions and lengths (not scales or angles).
    void setScale(float scale) { scale_ = scale; }

    // Null on failure; getError() then reads "<name>: <where>: <what>".
    std::shared_ptr<SkeletonData> readSkeletonData(std::string_view json, const std::string& nameForErrors);
    const std::string& getError() const { return error_; }
    const std::vector<std::string>& getWarnings() const { return warnings_; }

private:
    bool readBones(const JsonValue& root, SkeletonData& data);
    bool readSlots(const JsonValue& root, SkeletonData& data);
    bool readSkins(const JsonValue& root, SkeletonData& data);
    bool readSkin(const std::string& skinName, const JsonValue& attachments, SkeletonData& data);
    bool readEvents(const JsonValue& root, SkeletonData& data);
    bool readAnimation(const std::string& name, const JsonValue& map, SkeletonData& data);
    bool fail(const std::string& what);
    void warn(const std::string& what);

    std::shared_ptr<const Atlas> atlas_;
    float scale_ = 1;
    bool legacy_ = false;  // 3.x layout
    std::string name_;
    std::string error_;
    std::vector<std::string> warnings_;
};

}  // namespace engine::skel
