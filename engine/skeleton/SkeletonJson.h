// Reads a skeleton JSON export (the 4.x layout; 3.8 files where the differences are small) into
// SkeletonData, resolving region, mesh and image-sequence attachments through an atlas: regions,
// meshes (plain, weighted, linked), hit boxes, clipping polygons, paths and points; IK, transform
// and path constraints; bone, slot, draw-order, event, deform, sequence and constraint timelines.
// Anything else is skipped with a warning; structural faults fail the load with one clear message.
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

class MeshAttachment;
class Timeline;
class VertexAttachment;
struct Sequence;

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
    bool readConstraints(const JsonValue& root, SkeletonData& data);
    bool readVertices(const JsonValue& map, int vertexCount, VertexAttachment& out, const SkeletonData& data,
                      const std::string& where);
    bool readSequence(const JsonValue& map, const std::string& path, Sequence& out, const std::string& where);
    bool resolveLinkedMeshes(SkeletonData& data);
    bool readAttachmentTimelines(const JsonValue& map, bool legacyDeform, SkeletonData& data, const std::string& where,
                                 std::vector<std::unique_ptr<Timeline>>& out);
    bool readAnimation(const std::string& name, const JsonValue& map, SkeletonData& data);
    bool fail(const std::string& what);
    void warn(const std::string& what);

    std::shared_ptr<const Atlas> atlas_;
    float scale_ = 1;
    bool legacy_ = false;  // 3.x layout
    std::string name_;
    std::string error_;
    std::vector<std::string> warnings_;
    int nextAttachmentId_ = 1;
    struct LinkedMesh {
        MeshAttachment* mesh;
        std::string skin, parent, where;
        int slot;
        bool inheritTimelines;
    };
    std::vector<LinkedMesh> linked_;
};

}  // namespace engine::skel
