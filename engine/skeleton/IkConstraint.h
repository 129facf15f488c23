// Turns one bone, or a parent and child, so that the chain's end reaches a target bone: one bone
// aims at it; two bones bend at the joint (law of cosines) the way bendDirection says. Softness
// eases the last stretch of the reach so a chain does not snap straight (it bends from `softness`
// short of full reach and is straight only `softness` beyond it); stretch (and, for one bone,
// compress) scale the bones to meet a target out of (within) reach - a two-bone chain only when it
// is not soft and its parent is scaled evenly, and then with the child on the parent's x axis.
// mix blends with the animated pose. The animatable values are here; the rest is in the data.
#pragma once

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Skeleton;

class IkConstraint {
public:
    explicit IkConstraint(const IkConstraintData& data) : data_(&data) { setToSetupPose(); }
    const IkConstraintData& getData() const { return *data_; }
    void setToSetupPose() {
        mix = data_->mix;
        softness = data_->softness;
        bendDirection = data_->bendDirection;
        compress = data_->compress;
        stretch = data_->stretch;
    }
    // Changes the applied pose and world matrices of the constrained bones.
    void apply(Skeleton& skeleton) const;

    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false;

private:
    const IkConstraintData* data_;
};

}  // namespace engine::skel
