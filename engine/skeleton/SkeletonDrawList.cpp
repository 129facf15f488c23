/*
 * Turns a posed skeleton into vertices, indices and runs, where a run is a stretch of consecutive
 * output sharing page, blend mode and kind (quads or indexed triangles). A build starts by
 * discarding the previous result, then walks the slots in draw order, multiplies the colours and
 * writes world-space corners. Skeletons of plain regions without a dark colour take a short
 * quads-only path. The rest take a general path, where a clipping attachment opens a clip that
 * cuts the slots after it until its end slot has been drawn. The scratch buffers and the open clip
 * are members shared by the helpers, so the helpers rely on the state the build has set up.
 */
#include "engine/skeleton/SkeletonDrawList.h"

#include <algorithm>

#include "engine/skeleton/ClippingAttachment.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/RegionAttachment.h"

namespace engine::skel {

BlendFunc SkeletonDrawList::blendFunc(SlotBlend blend) {
    // Colours are premultiplied, so "normal" is ONE / ONE_MINUS_SRC_ALPHA and additive is ONE / ONE.
    switch (blend) {
    case SlotBlend::Additive: return BlendFunc{1, 1};
    // Gives src * dst + dst * (1 - srcAlpha). A fully transparent texel (all zero when
    // premultiplied) leaves the background as it was, and an opaque 0.5 grey halves it.
    case SlotBlend::Multiply: return BlendFunc{0x0306, 0x0303};  // DST_COLOR, ONE_MINUS_SRC_ALPHA
    // Gives src + dst * (1 - src), so 0.5 over 0.5 makes 0.75 and the sum can't pass 1.
    case SlotBlend::Screen: return BlendFunc{1, 0x0301};         // ONE, ONE_MINUS_SRC_COLOR
    default: return BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

namespace {
// NaN (from absurd keyed values) reads as 0 rather than reaching a float-to-int conversion.
inline uint8_t toByte(float v) {
    // Written as a negated test because every comparison with NaN is false: `v <= 0` would let NaN
    // through both checks and into the cast.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    // Adding 0.5 rounds to nearest instead of cutting off: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Twice the signed area of the triangle a, b, c: positive when c lies left of the line from a to
// b, zero on it. For (0,0), (1,0), (0,1) it is 1. The clipping code counts zero as inside.
inline float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Indices are 16 bits and count from the start of their run, so a full run's last vertex is 65534,
// which still fits.
constexpr size_t kMaxRunVertices = 65535;
}  // namespace

// Only the last run may be extended: adding to an earlier one would draw the new part beneath
// slots that come before it. The vertex limit matters to triangle runs alone. The returned
// reference points into `runs_`, so it holds only until another run is added.
SkeletonDrawList::Run& SkeletonDrawList::runFor(int page, SlotBlend blend, bool triangles, size_t vertices) {
    if (!runs_.empty()) {
        Run& r = runs_.back();
        if (r.page == page && r.blend == blend && r.triangles == triangles &&
            (!triangles || r.vertexCount + vertices <= kMaxRunVertices))
            return r;
    }
    // The run begins at the current `used_`, so callers must ask for the run before they take
    // vertices for it.
    runs_.push_back(Run{page, blend, triangles, used_, 0, indices_.size(), 0});
    return runs_.back();
}

// `v` holds four floats per vertex: x, y, u, v. With a clip open the triangles are cut first;
// otherwise vertices and indices are appended as they are.
void SkeletonDrawList::addTriangles(int page, SlotBlend blend, const Color4B& color, const float* v, size_t count,
                                    const uint16_t* tris, size_t indexCount) {
    // A mesh with more vertices than one run can address is dropped whole, since its indices could
    // not be rebased within 16 bits.
    if (count == 0 || indexCount == 0 || count > kMaxRunVertices) return;
    if (clipEnd_ != -2 && clipPieceStart_.size() == 1) {
        // One convex piece: a mesh wholly inside it needs no cutting, one wholly outside an edge
        // shows nothing.
        const size_t corners = clipPieces_.size() / 2;
        // `outside` needs just one edge with every vertex strictly to its right. `inside` needs
        // every vertex on or left of every edge. A mesh that is neither goes on to be cut triangle
        // by triangle.
        bool inside = true, outside = false;
        for (size_t e = 0; e < corners && !outside; ++e) {
            const float* e0 = &clipPieces_[e * 2];
            const float* e1 = &clipPieces_[((e + 1) % corners) * 2];
            size_t in = 0;
            for (size_t i = 0; i < count; ++i) in += cross(e0[0], e0[1], e1[0], e1[1], v[i * 4], v[i * 4 + 1]) >= 0;
            if (in == 0) outside = true;
            if (in != count) inside = false;
        }
        if (outside) return;
        if (inside) {
            // Closing the clip for the nested call sends the mesh down the unclipped path below.
            // It must be put back afterwards, or the slots that follow would be drawn uncut.
            const int open = clipEnd_;
            clipEnd_ = -2;
            addTriangles(page, blend, color, v, count, tris, indexCount);
            clipEnd_ = open;
            return;
        }
    }
    if (clipEnd_ != -2) {
        // Stops before an incomplete last triangle. A triangle with an index beyond `count` is
        // skipped, as its vertex would be read past the end of `v`.
        for (size_t i = 0; i + 2 < indexCount; i += 3) {
            if (tris[i] >= count || tris[i + 1] >= count || tris[i + 2] >= count) continue;
            clipTriangle(v + tris[i] * 4, v + tris[i + 1] * 4, v + tris[i + 2] * 4, page, blend, color);
        }
        return;
    }
    Run& run = runFor(page, blend, true, count);
    // Taken before the run's count grows. With 10 vertices already in the run, this mesh's index 3
    // becomes 13.
    const uint16_t base = static_cast<uint16_t>(run.vertexCount);
    V2F_C4B_T2F* out = take(count);
    for (size_t i = 0; i < count; ++i, v += 4, ++out) {
        out->vertices = Vec2(v[0], v[1]);
        out->colors = color;
        out->u = v[2];
        out->v = v[3];
    }
    const size_t firstIndex = indices_.size();
    indices_.resize(firstIndex + indexCount);
    // An index out of range falls back to the mesh's own first vertex, which keeps every index
    // within the run.
    for (size_t i = 0; i < indexCount; ++i)
        indices_[firstIndex + i] = static_cast<uint16_t>(base + (tris[i] < count ? tris[i] : 0));
    run.vertexCount += count;
    run.indexCount += indexCount;
}

// Expects the slot to hold a clipping attachment, and is called only while no clip is open. It
// prepares the convex pieces and opens the clip in its last step, so an early return leaves the
// following slots unclipped.
void SkeletonDrawList::beginClip(const Skeleton& skeleton, const Slot& slot) {
    const auto& clip = *static_cast<const ClippingAttachment*>(slot.attachment);
    const int n = clip.vertexCount;
    if (n < 3) return;
    clipPoly_.resize(static_cast<size_t>(n) * 2);
    clip.computeWorldVertices(skeleton, slot, clipPoly_.data());
    // Counter-clockwise, so "inside" is to the left of every edge.
    float area = 0;
    // Shoelace sum, twice the signed area: negative for clockwise corners, which are then
    // reversed. A polygon of zero area opens no clip.
    for (int i = 0, j = n - 1; i < n; j = i++)
        area += clipPoly_[j * 2] * clipPoly_[i * 2 + 1] - clipPoly_[i * 2] * clipPoly_[j * 2 + 1];
    if (area == 0) return;
    if (area < 0)
        for (int i = 0, j = n - 1; i < j; ++i, --j) {
            std::swap(clipPoly_[i * 2], clipPoly_[j * 2]);
            std::swap(clipPoly_[i * 2 + 1], clipPoly_[j * 2 + 1]);
        }
    clipPieces_.clear();
    clipPieceStart_.clear();
    bool convex = true;
    // With counter-clockwise corners a negative cross product is a right turn, which makes the
    // polygon concave. Three corners in a line give zero and are allowed.
    for (int i = 0; i < n && convex; ++i) {
        const float* a = &clipPoly_[i * 2];
        const float* b = &clipPoly_[((i + 1) % n) * 2];
        const float* c = &clipPoly_[((i + 2) % n) * 2];
        if (cross(a[0], a[1], b[0], b[1], c[0], c[1]) < 0) convex = false;
    }
    if (convex) {
        clipPieceStart_.push_back(0);
        clipPieces_.assign(clipPoly_.begin(), clipPoly_.end());
    } else {
        // A concave polygon is cut into triangles (ear by ear); each clips on its own.
        polyA_.assign(clipPoly_.begin(), clipPoly_.end());
        size_t m = static_cast<size_t>(n);
        size_t guard = 0;
        // Each pass cuts one corner off, so five corners give two ears plus the remaining
        // triangle: three pieces. The guard bounds the number of passes.
        while (m > 3 && guard++ < static_cast<size_t>(n) * static_cast<size_t>(n)) {
            bool cut = false;
            for (size_t i = 0; i < m && !cut; ++i) {
                // Adding `m` before subtracting 1 keeps the unsigned index from wrapping below
                // zero at corner 0.
                const size_t ip = (i + m - 1) % m, in = (i + 1) % m;
                const float* p = &polyA_[ip * 2];
                const float* q = &polyA_[i * 2];
                const float* r = &polyA_[in * 2];
                if (cross(p[0], p[1], q[0], q[1], r[0], r[1]) <= 0) continue;  // reflex corner
                bool empty = true;
                // The corner is an ear only if no other corner lies in or on its triangle;
                // otherwise the cut would take in area outside the polygon.
                for (size_t k = 0; k < m && empty; ++k) {
                    if (k == ip || k == i || k == in) continue;
                    const float* s = &polyA_[k * 2];
                    if (cross(p[0], p[1], q[0], q[1], s[0], s[1]) >= 0 &&
                        cross(q[0], q[1], r[0], r[1], s[0], s[1]) >= 0 &&
                        cross(r[0], r[1], p[0], p[1], s[0], s[1]) >= 0)
                        empty = false;
                }
                if (!empty) continue;
                clipPieceStart_.push_back(clipPieces_.size());
                // The ear is copied out before the erase, because p, q and r point into `polyA_`
                // and the erase shifts its contents.
                clipPieces_.insert(clipPieces_.end(), {p[0], p[1], q[0], q[1], r[0], r[1]});
                polyA_.erase(polyA_.begin() + static_cast<std::ptrdiff_t>(i * 2),
                             polyA_.begin() + static_cast<std::ptrdiff_t>(i * 2 + 2));
                --m;
                cut = true;
            }
            if (!cut) break;  // degenerate: keep what was cut
        }
        if (m == 3) {
            clipPieceStart_.push_back(clipPieces_.size());
            clipPieces_.insert(clipPieces_.end(), polyA_.begin(), polyA_.begin() + 6);
        }
    }
    clipEnd_ = clip.endSlot;
}

// Cuts one triangle against each convex piece and emits what is left as a fan. The pieces of a
// concave clip don't overlap, so their results together make up the visible part, and one triangle
// may be emitted several times in parts.
void SkeletonDrawList::clipTriangle(const float* a, const float* b, const float* c, int page, SlotBlend blend,
                                    const Color4B& color) {
    const float* tri[3] = {a, b, c};
    for (size_t p = 0; p < clipPieceStart_.size(); ++p) {
        const size_t start = clipPieceStart_[p];
        // A piece runs up to the start of the next one, and the last piece to the end of the
        // array.
        const size_t end = p + 1 < clipPieceStart_.size() ? clipPieceStart_[p + 1] : clipPieces_.size();
        const size_t corners = (end - start) / 2;
        const float* piece = &clipPieces_[start];
        // Most triangles lie wholly inside the piece or wholly outside one of its edges: those need
        // no cutting.
        bool inside = true, outside = false;
        for (size_t e = 0; e < corners && !outside; ++e) {
            const float* e0 = piece + e * 2;
            const float* e1 = piece + ((e + 1) % corners) * 2;
            int in = 0;
            for (const float* v : tri) in += cross(e0[0], e0[1], e1[0], e1[1], v[0], v[1]) >= 0;
            if (in == 0) outside = true;
            if (in != 3) inside = false;
        }
        if (outside) continue;
        size_t n = 3;
        float* poly = nullptr;
        if (inside) {
            polyA_.resize(12);
            poly = polyA_.data();
            for (int k = 0; k < 3; ++k) std::copy(tri[k], tri[k] + 4, poly + k * 4);
        } else {
            // Sutherland-Hodgman: keep what lies left of each edge of the convex piece. Each edge
            // adds at most one corner, so both buffers are sized once.
            const size_t cap = (3 + corners) * 4;
            if (polyA_.size() < cap) polyA_.resize(cap);
            if (polyB_.size() < cap) polyB_.resize(cap);
            float* src = polyA_.data();
            float* dst = polyB_.data();
            for (int k = 0; k < 3; ++k) std::copy(tri[k], tri[k] + 4, src + k * 4);
            for (size_t e = 0; e < corners && n >= 3; ++e) {
                const float* e0 = piece + e * 2;
                const float* e1 = piece + ((e + 1) % corners) * 2;
                size_t m = 0;
                // Walks the sides s to t of the polygon so far: s is kept when it is inside, and a
                // side that crosses the edge adds its crossing point. Corners therefore stay in
                // order.
                for (size_t i = 0; i < n; ++i) {
                    const float* sv = src + i * 4;
                    const float* tv = src + ((i + 1) % n) * 4;
                    const float ds = cross(e0[0], e0[1], e1[0], e1[1], sv[0], sv[1]);
                    const float dt = cross(e0[0], e0[1], e1[0], e1[1], tv[0], tv[1]);
                    if (ds >= 0) {
                        std::copy(sv, sv + 4, dst + m * 4);
                        ++m;
                    }
                    if ((ds >= 0) != (dt >= 0)) {
                        // The two distances have different signs here, so the divisor can't be
                        // zero. With ds = 3 and dt = -1, f is 0.75: the crossing lies three
                        // quarters of the way to t. Position and texture coordinates are
                        // interpolated alike, which keeps the image in place.
                        const float f = ds / (ds - dt);
                        for (int k = 0; k < 4; ++k) dst[m * 4 + k] = sv[k] + (tv[k] - sv[k]) * f;
                        ++m;
                    }
                }
                // The output becomes the input for the next edge, so after the loop `src` holds
                // the final polygon.
                std::swap(src, dst);
                n = m;
            }
            poly = src;
        }
        if (n < 3) continue;
        Run& run = runFor(page, blend, true, n);
        const uint16_t base = static_cast<uint16_t>(run.vertexCount);
        V2F_C4B_T2F* out = take(n);
        for (size_t i = 0; i < n; ++i) {
            V2F_C4B_T2F& v = out[i];
            v.vertices = Vec2(poly[i * 4], poly[i * 4 + 1]);
            v.colors = color;
            v.u = poly[i * 4 + 2];
            v.v = poly[i * 4 + 3];
        }
        const size_t firstIndex = indices_.size();
        indices_.resize(firstIndex + (n - 2) * 3);
        uint16_t* idx = &indices_[firstIndex];
        // A triangle cut by a convex piece stays convex, so a fan from its first corner covers it:
        // five corners give (0,1,2), (0,2,3) and (0,3,4), which is the (n - 2) * 3 indices
        // reserved above.
        for (size_t i = 1; i + 1 < n; ++i) {
            *idx++ = base;
            *idx++ = static_cast<uint16_t>(base + i);
            *idx++ = static_cast<uint16_t>(base + i + 1);
        }
        run.vertexCount += n;
        run.indexCount += (n - 2) * 3;
    }
}

// Skeletons of plain regions only (most of the game's): straight quads, nothing else to look at.
void SkeletonDrawList::buildRegions(const Skeleton& skeleton, const Color4F& tint) {
    runs_.clear();
    indices_.clear();
    const auto& order = skeleton.getDrawOrder();
    // Sized for every slot showing a region, so the array never moves while `out` points into it.
    // Skipped slots leave spare room at the end, trimmed after the loop.
    vertices_.resize(order.size() * 4);
    V2F_C4B_T2F* out = vertices_.data();
    size_t quads = 0;
    const Color4F& sc = skeleton.color;
    const float r0 = sc.r * tint.r, g0 = sc.g * tint.g, b0 = sc.b * tint.b, a0 = sc.a * tint.a;
    for (const Slot* slot : order) {
        const Attachment* att = slot->attachment;
        if (!att || att->getType() != Attachment::Type::Region) continue;
        const auto* region = static_cast<const RegionAttachment*>(att);
        const Color4F& c = region->color;
        const Color4F& s = slot->color;
        float a = a0 * s.a * c.a;
        if (a <= 0) continue;
        // Colour is multiplied by alpha before rounding to bytes: a channel of 0.5 at alpha 0.5 is
        // stored as 64, with alpha 128.
        const Color4B color(toByte(r0 * s.r * c.r * a), toByte(g0 * s.g * c.g * a), toByte(b0 * s.b * c.b * a),
                            toByte(a));
        const SlotBlend blend = slot->data->blend;
        // A run's first vertex is four times the quads written so far; skipped slots don't count,
        // so runs lie back to back.
        if (runs_.empty() || runs_.back().page != region->page || runs_.back().blend != blend)
            runs_.push_back(Run{region->page, blend, false, quads * 4, 0, 0, 0});
        runs_.back().vertexCount += 4;
        const Bone& bone = *slot->bone;
        const float ba = bone.a, bb = bone.b, bc = bone.c, bd = bone.d, wx = bone.worldX, wy = bone.worldY;
        static constexpr int kOrder[4] = {RegionAttachment::BL, RegionAttachment::BR, RegionAttachment::UL,
                                          RegionAttachment::UR};
        for (int k : kOrder) {
            // The corner offset is in the bone's space; the bone's 2x2 matrix and world position
            // take it to the skeleton's. The bones' world transforms must be up to date before the
            // build.
            const float ox = region->offset[k * 2], oy = region->offset[k * 2 + 1];
            out->vertices = Vec2(ox * ba + oy * bb + wx, ox * bc + oy * bd + wy);
            out->colors = color;
            out->u = region->uvs[k * 2];
            out->v = region->uvs[k * 2 + 1];
            ++out;
        }
        ++quads;
    }
    vertices_.resize(quads * 4);
    quads_ = quads;
    used_ = quads * 4;
}

void SkeletonDrawList::build(const Skeleton& skeleton, const Color4F& tint) {
    twoColor_ = skeleton.getData().twoColor;
    if (!twoColor_) darks_.clear();
    if (skeleton.getData().regionsOnly && !twoColor_) {
        buildRegions(skeleton, tint);
        return;
    }
    runs_.clear();
    indices_.clear();
    quads_ = 0;
    // A clip with no end slot reached stays open when a build finishes, so it has to be closed
    // here or it would cut the next build's first slots.
    clipEnd_ = -2;
    const auto& order = skeleton.getDrawOrder();
    // Room for a quad per slot up front (meshes and clipped parts take more as they come); cut
    // back to what was written at the end, which keeps the storage.
    used_ = 0;
    if (vertices_.size() < order.size() * 4) vertices_.resize(order.size() * 4);
    const Color4F& sc = skeleton.color;
    const float r0 = sc.r * tint.r, g0 = sc.g * tint.g, b0 = sc.b * tint.b, a0 = sc.a * tint.a;
    for (const Slot* slot : order) {
        const Attachment* att = slot->attachment;
        if (att) {
            const Color4F& s = slot->color;
            const SlotBlend blend = slot->data->blend;
            // The dark colour is the slot's own (neither the node's tint nor the attachment's
            // colour change it), premultiplied by the vertex's alpha `a` as the light one is.
            auto setDark = [&](float a) {
                if (!twoColor_) return;
                const Color4F& d = slot->dark;
                dark_ = slot->data->hasDark ? Color4B(toByte(d.r * a), toByte(d.g * a), toByte(d.b * a), 255)
                                            : Color4B(0, 0, 0, 255);
            };
            switch (att->getType()) {
            case Attachment::Type::Region: {
                const auto* region = static_cast<const RegionAttachment*>(att);
                const Color4F& c = region->color;
                const float a = a0 * s.a * c.a;
                // Leaves only the switch, so an invisible slot can still end the clip below.
                if (a <= 0) break;
                const Color4B color(toByte(r0 * s.r * c.r * a), toByte(g0 * s.g * c.g * a), toByte(b0 * s.b * c.b * a),
                                    toByte(a));
                setDark(a);
                const float* off = region->offset;
                const float* uv = region->uvs;
                int page = region->page;
                // An image sequence picks its offsets, texture coordinates and page by the slot's
                // current frame, so the page can change from frame to frame and start a new run.
                if (region->sequence) {
                    off = region->offsetsFor(slot->sequenceIndex);
                    uv = region->uvsFor(slot->sequenceIndex);
                    page = region->pageFor(slot->sequenceIndex);
                }
                const Bone& bone = *slot->bone;
                const float ba = bone.a, bb = bone.b, bc = bone.c, bd = bone.d, wx = bone.worldX, wy = bone.worldY;
                // Renderer order: bottom-left, bottom-right, top-left, top-right.
                static constexpr int kOrder[4] = {RegionAttachment::BL, RegionAttachment::BR, RegionAttachment::UL,
                                                  RegionAttachment::UR};
                if (clipEnd_ == -2) {
                    // Unclipped regions stay quads without indices, even between meshes. A quad
                    // can't join a triangle run, hence the extra test.
                    if (runs_.empty() || runs_.back().page != page || runs_.back().blend != blend ||
                        runs_.back().triangles)
                        runs_.push_back(Run{page, blend, false, used_, 0, indices_.size(), 0});
                    Run& run = runs_.back();
                    V2F_C4B_T2F* out = take(4);
                    for (int k : kOrder) {
                        const float ox = off[k * 2], oy = off[k * 2 + 1];
                        out->vertices = Vec2(ox * ba + oy * bb + wx, ox * bc + oy * bd + wy);
                        out->colors = color;
                        out->u = uv[k * 2];
                        out->v = uv[k * 2 + 1];
                        ++out;
                    }
                    run.vertexCount += 4;
                    ++quads_;
                } else {
                    // A clipped region may end up with any number of corners, so it is packed as a
                    // four-vertex mesh and goes through the triangle path. It isn't counted in
                    // `quads_`.
                    float q[16];
                    int i = 0;
                    for (int k : kOrder) {
                        const float ox = off[k * 2], oy = off[k * 2 + 1];
                        q[i++] = ox * ba + oy * bb + wx;
                        q[i++] = ox * bc + oy * bd + wy;
                        q[i++] = uv[k * 2];
                        q[i++] = uv[k * 2 + 1];
                    }
                    // The corners come as bottom-left, bottom-right, top-left, top-right; both
                    // triangles share the diagonal 1-2 and turn the same way.
                    static constexpr uint16_t kTris[6] = {0, 1, 2, 3, 2, 1};
                    addTriangles(page, blend, color, q, 4, kTris, 6);
                }
                break;
            }
            case Attachment::Type::Mesh: {
                const auto* mesh = static_cast<const MeshAttachment*>(att);
                const Color4F& c = mesh->color;
                const float a = a0 * s.a * c.a;
                const size_t n = static_cast<size_t>(mesh->vertexCount);
                if (a <= 0 || n == 0 || mesh->triangles.empty()) break;
                const Color4B color(toByte(r0 * s.r * c.r * a), toByte(g0 * s.g * c.g * a), toByte(b0 * s.b * c.b * a),
                                    toByte(a));
                setDark(a);
                world_.resize(n * 2);
                mesh->computeWorldVertices(skeleton, *slot, world_.data());
                const float* uv = mesh->uvs.data();
                int page = mesh->page;
                if (mesh->sequence && !mesh->sequence->uvs.empty()) {
                    const size_t f = static_cast<size_t>(mesh->sequence->frameFor(slot->sequenceIndex));
                    // The frames' coordinates lie one after another, two floats per vertex: with
                    // 10 vertices, frame 2 starts at float 40.
                    uv = &mesh->sequence->uvs[f * n * 2];
                    page = mesh->sequence->pages[f];
                }
                if (mesh->uvs.size() < n * 2) break;
                packed_.resize(n * 4);
                for (size_t i = 0; i < n; ++i) {
                    packed_[i * 4] = world_[i * 2];
                    packed_[i * 4 + 1] = world_[i * 2 + 1];
                    packed_[i * 4 + 2] = uv[i * 2];
                    packed_[i * 4 + 3] = uv[i * 2 + 1];
                }
                addTriangles(page, blend, color, packed_.data(), n, mesh->triangles.data(), mesh->triangles.size());
                break;
            }
            case Attachment::Type::Clipping:
                // Clips don't nest: a clipping attachment met while another clip is open is
                // ignored, though its slot may still be the one that ends the open clip.
                if (clipEnd_ == -2) {
                    beginClip(skeleton, *slot);
                    // The clip covers the slots after its own: even one whose end is its
                    // own slot runs on until that slot comes round again (which in one
                    // draw order is never, so to the end).
                    continue;
                }
                break;
            default: break;
            }
        }
        // Tested after drawing, so the end slot itself is still clipped, and tested for empty
        // slots too. The match is by slot index, not by place in the draw order: if the end slot
        // was drawn before the clip opened, the clip lasts to the end.
        if (clipEnd_ >= 0 && slot->data->index == clipEnd_) clipEnd_ = -2;
    }
    vertices_.resize(used_);
    if (twoColor_) darks_.resize(used_);
}

// Bounds of what the last build wrote: fully transparent slots and parts cut away by a clip don't
// count. An empty result gives a zero rectangle.
Rect SkeletonDrawList::getBounds() const {
    if (vertices_.empty()) return Rect::ZERO;
    // Starts from the first vertex, not from zero, so a skeleton drawn away from the origin
    // doesn't get bounds stretched to it.
    float minX = vertices_[0].vertices.x, maxX = minX, minY = vertices_[0].vertices.y, maxY = minY;
    for (const auto& v : vertices_) {
        minX = std::min(minX, v.vertices.x);
        maxX = std::max(maxX, v.vertices.x);
        minY = std::min(minY, v.vertices.y);
        maxY = std::max(maxY, v.vertices.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine::skel
