#include "engine/skeleton/PathConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/AngleWrap.h"
#include "engine/skeleton/PathAttachment.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

namespace {

constexpr int kSamples = 16;  // straight pieces per curve for measuring it
constexpr float kPi = 3.14159265358979323846f;

inline void bezier(const float* c, float t, float& x, float& y) {
    const float u = 1 - t, w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    x = w0 * c[0] + w1 * c[2] + w2 * c[4] + w3 * c[6];
    y = w0 * c[1] + w1 * c[3] + w2 * c[5] + w3 * c[7];
}

// The curve's direction at t, as a vector of no particular length.
inline void tangent(const float* c, float t, float& dx, float& dy) {
    const float u = 1 - t;
    dx = 3 * u * u * (c[2] - c[0]) + 6 * u * t * (c[4] - c[2]) + 3 * t * t * (c[6] - c[4]);
    dy = 3 * u * u * (c[3] - c[1]) + 6 * u * t * (c[5] - c[3]) + 3 * t * t * (c[7] - c[5]);
}

// Along the curve's direction at t from its point there (the end tangents of an open path).
inline void extend(const float* c, float t, float px, float py, float by, float& x, float& y, float& dx, float& dy) {
    tangent(c, t, dx, dy);
    const float len = std::sqrt(dx * dx + dy * dy), k = len > 0 ? by / len : 0;
    x = px + dx * k;
    y = py + dy * k;
}

}  // namespace

void PathConstraint::pointAt(float dist, float& x, float& y, float& dx, float& dy) const {
    const size_t curves = curves_.size() / 8;
    if (closed_ && total_ > 0) {
        dist = std::fmod(dist, total_);
        if (dist < 0) dist += total_;
    }
    if (!closed_ && dist < 0) {
        const float* c = &curves_[0];
        extend(c, 0, c[0], c[1], dist, x, y, dx, dy);
        return;
    }
    if (!closed_ && dist > total_) {
        const float* c = &curves_[(curves - 1) * 8];
        extend(c, 1, c[6], c[7], dist - total_, x, y, dx, dy);
        return;
    }
    // The sample whose stretch holds dist, then the parameter in it.
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), dist);
    size_t k = std::min(static_cast<size_t>(it - lengths_.begin()), lengths_.size() - 1);
    const size_t curve = k / kSamples, sample = k % kSamples;
    const float end = lengths_[k], start = k == 0 ? 0 : lengths_[k - 1];
    float t;
    if (!constantSpeed_) {
        // Not constant speed: the parameter runs evenly through each curve's length.
        const float cStart = curve == 0 ? 0 : lengths_[curve * kSamples - 1],
                    cEnd = lengths_[curve * kSamples + kSamples - 1];
        t = cEnd > cStart ? (dist - cStart) / (cEnd - cStart) : 0;
    } else {
        const float f = end > start ? (dist - start) / (end - start) : 0;
        t = (static_cast<float>(sample) + f) / kSamples;
    }
    const float* c = &curves_[curve * 8];
    bezier(c, t, x, y);
    tangent(c, t, dx, dy);
}

void PathConstraint::apply(Skeleton& sk) {
    const PathConstraintData& d = *data_;
    if (d.target < 0 || d.bones.empty() || (mixRotate == 0 && mixX == 0 && mixY == 0)) return;
    const Slot& slot = sk.getSlots()[static_cast<size_t>(d.target)];
    if (!slot.attachment || slot.attachment->getType() != Attachment::Type::Path) return;
    const auto& path = *static_cast<const PathAttachment*>(slot.attachment);
    const int points = path.vertexCount;
    if (points < 4 && !(path.closed && points >= 3)) return;
    world_.resize(static_cast<size_t>(points) * 2);
    path.computeWorldVertices(sk, slot, world_.data());
    closed_ = path.closed;
    constantSpeed_ = path.constantSpeed;
    // Curves from (incoming handle, point, outgoing handle) triples.
    const int curveCount = closed_ ? points / 3 : points / 3 - 1;
    if (curveCount <= 0) return;
    curves_.resize(static_cast<size_t>(curveCount) * 8);
    for (int k = 0; k < curveCount; ++k) {
        // A closed path's last curve runs from the last point back to the first, through the first
        // point's incoming handle (vertex 0): both of its last two indices wrap.
        const int idx[4] = {3 * k + 1, 3 * k + 2, (3 * k + 3) % points, (3 * k + 4) % points};
        for (int p = 0; p < 4; ++p) {
            curves_[static_cast<size_t>(k) * 8 + p * 2] = world_[static_cast<size_t>(idx[p]) * 2];
            curves_[static_cast<size_t>(k) * 8 + p * 2 + 1] = world_[static_cast<size_t>(idx[p]) * 2 + 1];
        }
    }
    lengths_.resize(static_cast<size_t>(curveCount) * kSamples);
    float total = 0;
    for (int k = 0; k < curveCount; ++k) {
        const float* c = &curves_[static_cast<size_t>(k) * 8];
        float px = c[0], py = c[1];
        for (int s = 1; s <= kSamples; ++s) {
            float x, y;
            bezier(c, static_cast<float>(s) / kSamples, x, y);
            total += std::hypot(x - px, y - py);
            lengths_[static_cast<size_t>(k) * kSamples + s - 1] = total;
            px = x;
            py = y;
        }
    }
    total_ = total;

    auto& bones = sk.getBones();
    const size_t n = d.bones.size();
    spacings_.assign(n, 0);
    float sumLengths = 0;
    for (size_t i = 0; i < n; ++i) {
        const Bone& b = bones[static_cast<size_t>(d.bones[i])];
        const float len = b.data->length * std::sqrt(b.a * b.a + b.c * b.c);
        sumLengths += len;
        switch (d.spacingMode) {
        case PathConstraintData::SpacingMode::Length: spacings_[i] = spacing + len; break;
        case PathConstraintData::SpacingMode::Fixed: spacings_[i] = spacing; break;
        case PathConstraintData::SpacingMode::Percent: spacings_[i] = spacing * total; break;
        case PathConstraintData::SpacingMode::Proportional: spacings_[i] = len; break;
        }
    }
    if (d.spacingMode == PathConstraintData::SpacingMode::Proportional && sumLengths > 0)
        for (float& s : spacings_) s *= spacing * total / sumLengths;
    float dist = d.positionMode == PathConstraintData::PositionMode::Percent ? position * total : position;
    // Points for every bone and the one after the last (chains aim at the next point).
    points_.resize((n + 1) * 4);
    for (size_t i = 0; i <= n; ++i) {
        pointAt(dist, points_[i * 4], points_[i * 4 + 1], points_[i * 4 + 2], points_[i * 4 + 3]);
        if (i < n) dist += spacings_[i];
    }
    const bool tangentMode = d.rotateMode == PathConstraintData::RotateMode::Tangent;
    const bool scale = d.rotateMode == PathConstraintData::RotateMode::ChainScale;
    const float offset = d.offsetRotation * kPi / 180;
    const float offCos = std::cos(offset), offSin = std::sin(offset);
    for (size_t i = 0; i < n; ++i) {
        Bone& b = bones[static_cast<size_t>(d.bones[i])];
        const float px = points_[i * 4], py = points_[i * 4 + 1];
        b.worldX += (px - b.worldX) * mixX;
        b.worldY += (py - b.worldY) * mixY;
        if (mixRotate == 0) continue;
        const float nx = points_[(i + 1) * 4], ny = points_[(i + 1) * 4 + 1];
        // The direction the bone's x axis takes: the path's, or towards the next bone's point.
        const float ux = tangentMode ? points_[i * 4 + 2] : nx - px, uy = tangentMode ? points_[i * 4 + 3] : ny - py;
        if (scale) {
            const float len = b.data->length * std::sqrt(b.a * b.a + b.c * b.c);
            if (len > 1e-5f) {
                const float s = (std::hypot(nx - px, ny - py) / len - 1) * mixRotate + 1;
                b.a *= s;
                b.c *= s;
            }
        }
        float cs, sn;
        if (mixRotate == 1) {
            // All the way: the turn from the bone's axis to u (plus the offset) straight from
            // the two vectors, without going through angles.
            const float len = std::sqrt((ux * ux + uy * uy) * (b.a * b.a + b.c * b.c));
            if (!(len > 0)) continue;
            const float c0 = (b.a * ux + b.c * uy) / len, s0 = (b.a * uy - b.c * ux) / len;
            cs = c0 * offCos - s0 * offSin;
            sn = s0 * offCos + c0 * offSin;
        } else {
            const float r = wrapRadians(std::atan2(uy, ux) - std::atan2(b.c, b.a) + offset) * mixRotate;
            cs = std::cos(r);
            sn = std::sin(r);
        }
        const float a = b.a, bb = b.b, c = b.c, dd = b.d;
        b.a = cs * a - sn * c;
        b.b = cs * bb - sn * dd;
        b.c = sn * a + cs * c;
        b.d = sn * bb + cs * dd;
    }
}

}  // namespace engine::skel
