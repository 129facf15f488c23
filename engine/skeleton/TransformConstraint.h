// Makes bones follow a target bone's rotation, position, scale and shear, each by its own mix and
// with offsets: in world space (absolute, or relative: adding the target's own transform) or in
// the bones' local space.
#pragma once

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Skeleton;

class TransformConstraint {
public:
    explicit TransformConstraint(const TransformConstraintData& data) : data_(&data) { setToSetupPose(); }
    const TransformConstraintData& getData() const { return *data_; }
    void setToSetupPose() {
        mixRotate = data_->mixRotate;
        mixX = data_->mixX;
        mixY = data_->mixY;
        mixScaleX = data_->mixScaleX;
        mixScaleY = data_->mixScaleY;
        mixShearY = data_->mixShearY;
    }
    void apply(Skeleton& skeleton) const;

    float mixRotate = 1, mixX = 1, mixY = 1, mixScaleX = 1, mixScaleY = 1, mixShearY = 1;

private:
    const TransformConstraintData* data_;
};

}  // namespace engine::skel
