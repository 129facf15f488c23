// Lays bones along the path attachment a slot shows: the first at `position`, the next ones
// `spacing` further each (in path units, fractions of the path, or bone lengths), turned along the
// path's tangent or towards the next bone (optionally scaled to reach it), mixed with the pose.
#pragma once
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Skeleton;

class PathConstraint {
public:
    explicit PathConstraint(const PathConstraintData& data) : data_(&data) { setToSetupPose(); }
    const PathConstraintData& getData() const { return *data_; }
    void setToSetupPose() {
        position = data_->position;
        spacing = data_->spacing;
        mixRotate = data_->mixRotate;
        mixX = data_->mixX;
        mixY = data_->mixY;
    }
    void apply(Skeleton& skeleton);

    float position = 0, spacing = 0, mixRotate = 1, mixX = 1, mixY = 1;

private:
    // The point `dist` along the path (beyond the ends of an open path: along the end tangents)
    // and the path's direction there (a vector of no particular length).
    void pointAt(float dist, float& x, float& y, float& dx, float& dy) const;

    const PathConstraintData* data_;
    // Work areas kept between frames.
    std::vector<float> world_;    // path vertices in world space
    std::vector<float> curves_;   // per curve: 4 points (8 floats)
    std::vector<float> lengths_;  // per curve and sample: length so far (kSamples per curve)
    std::vector<float> spacings_, points_;
    float total_ = 0;
    bool closed_ = false, constantSpeed_ = true;
};

}  // namespace engine::skel
