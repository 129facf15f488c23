/*
 * Turns the draw commands of a frame into as few backend draw calls as their order allows. The add
 * functions copy vertices and indices into shared arrays and push small commands, holding offsets
 * into those arrays, onto the root queue or the queue of the innermost open group. render() walks
 * the queues in z order through flushQueue(), emit() merges neighbours of equal state into the
 * open batch, and flushBatch() hands it to the backend. Captures read the pixels back before the
 * frame ends, and clear() then empties the arrays, so offsets hold for one frame only.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullBackend.h"
#include "engine/resource/FileUtils.h"

namespace engine {

namespace {
// One bit of an 8-bit mask per level; a ninth level would shift its bit out of the uint8_t.
constexpr int kMaxStencilLevels = 8;

// Empty and absolute paths pass through unchanged. No separator is inserted for a relative one, so
// the writable path has to end with its own.
std::string resolveWritablePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    return FileUtils::getInstance()->getWritablePath() + path;
}

}  // namespace

namespace {
// Static hooks shared by every Renderer; setting one replaces the one before, and an empty
// function switches it off.
Renderer::ViewportSource gViewportSource;
std::function<void()> gRecreatedListener;
}  // namespace

void Renderer::setViewportSource(ViewportSource source) { gViewportSource = std::move(source); }
void Renderer::setRecreatedListener(std::function<void()> listener) { gRecreatedListener = std::move(listener); }

// The listener comes last, so its code runs after both reload calls have returned.
void Renderer::notifyRendererRecreated() {
    GLProgramCache::getInstance()->reloadDefaultGLPrograms();
    Texture2D::reloadAll();
    if (gRecreatedListener) gRecreatedListener();
}

// Queue 0 must exist from the start, because push() and render() index it without a check.
Renderer::Renderer() : backend_(std::make_unique<NullBackend>()) {
    queues_.emplace_back();
    verts_.reserve(4096);
}

Renderer::~Renderer() = default;

// Passing null installs a NullBackend, which keeps backend_ non-null for the calls that
// dereference it unchecked.
void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

bool Renderer::isGLBackend() const { return backend_->isGL(); }

// Group markers are left out but the commands inside groups count: two quad commands plus a group
// holding one give 3, not 4.
size_t Renderer::getQueuedCommandCount() const {
    size_t n = 0;
    for (size_t i = 0; i < usedQueues_; ++i)
        for (const Command& c : queues_[i].commands) n += c.kind != Kind::Group;
    return n;
}

// Tracks whether the queue is already in z order, so flushQueue() can skip the sort. For z 0, 5, 3
// the last push clears the flag, and it stays cleared until the queue is reset. lastZ means
// nothing in an empty queue, hence the first test.
void Renderer::push(Command&& c) {
    Queue& q = queues_[groupStack_.empty() ? 0 : groupStack_.back()];
    if (!q.commands.empty() && c.z < q.lastZ) q.sorted = false;
    q.lastZ = c.z;
    q.commands.push_back(c);
}

void Renderer::addQuads(float globalZ, const RenderState& state, const V2F_C4B_T2F* verts, size_t quadCount) {
    if (quadCount == 0 || !verts) return;
    Command c;
    c.z = globalZ;
    c.kind = Kind::Quads;
    c.state = state;
    // An offset rather than a pointer, since verts_ may reallocate as later commands are added.
    c.vertexStart = static_cast<uint32_t>(verts_.size());
    c.vertexCount = static_cast<uint32_t>(quadCount * 4);
    verts_.insert(verts_.end(), verts, verts + quadCount * 4);
    push(std::move(c));
}

void Renderer::addTriangles(float globalZ, const RenderState& state, const V2F_C4B_T2F* verts, size_t vertexCount,
                            const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0 || !verts || !indices) return;
    // Unlike quads, a triangle command is not split over batches, because its indices may refer to
    // any of its vertices.
    if (vertexCount > kMaxBatchVertices) {
        logError("renderer", "triangle command of %zu vertices exceeds %zu, dropped", vertexCount, kMaxBatchVertices);
        return;
    }
    Command c;
    c.z = globalZ;
    c.kind = Kind::Triangles;
    c.state = state;
    c.vertexStart = static_cast<uint32_t>(verts_.size());
    c.vertexCount = static_cast<uint32_t>(vertexCount);
    c.indexStart = static_cast<uint32_t>(indices_.size());
    // Drops a trailing incomplete triangle: 8 indices become 6. Indices count from the command's
    // own first vertex and must stay below vertexCount; emit() adds the batch base.
    c.indexCount = static_cast<uint32_t>(indexCount - indexCount % 3);
    verts_.insert(verts_.end(), verts, verts + vertexCount);
    indices_.insert(indices_.end(), indices, indices + c.indexCount);
    push(std::move(c));
}

void Renderer::addTwoColorQuads(float globalZ, const RenderState& state, const V2F_C4B_T2F* verts, const Color4B* darks,
                                size_t quadCount) {
    // Repeats the checks of addQuads() so that the call below surely pushes a command. Otherwise
    // commands.back() would mark an earlier command, or none at all.
    if (quadCount == 0 || !verts || !darks) return;
    const uint32_t darkStart = static_cast<uint32_t>(darks_.size());
    darks_.insert(darks_.end(), darks, darks + quadCount * 4);
    addQuads(globalZ, state, verts, quadCount);
    Queue& q = queues_[groupStack_.empty() ? 0 : groupStack_.back()];
    q.commands.back().twoColor = true;
    q.commands.back().extra = darkStart;
}

void Renderer::addTwoColorTriangles(float globalZ, const RenderState& state, const V2F_C4B_T2F* verts,
                                    const Color4B* darks, size_t vertexCount, const uint16_t* indices,
                                    size_t indexCount) {
    // Whatever addTriangles() would refuse must be caught before darks_ grows and before back() is
    // patched, as no new command would be there to patch.
    if (vertexCount == 0 || indexCount == 0 || !verts || !indices || !darks || vertexCount > kMaxBatchVertices) {
        addTriangles(globalZ, state, verts, vertexCount, indices, indexCount);  // its checks and messages
        return;
    }
    const uint32_t darkStart = static_cast<uint32_t>(darks_.size());
    darks_.insert(darks_.end(), darks, darks + vertexCount);
    addTriangles(globalZ, state, verts, vertexCount, indices, indexCount);
    Queue& q = queues_[groupStack_.empty() ? 0 : groupStack_.back()];
    q.commands.back().twoColor = true;
    q.commands.back().extra = darkStart;
}

void Renderer::pushGroup(float globalZ) {
    Command c;
    c.z = globalZ;
    c.kind = Kind::Group;
    // The index the group's queue is about to get, 1 for the first group of a frame. The marker is
    // pushed before groupStack_ changes, so it lands in the parent queue and holds the group's
    // place there.
    c.extra = static_cast<uint32_t>(usedQueues_);
    push(std::move(c));
    // Group queues are kept from frame to frame with their storage, so a steady scene (a clipped
    // list scrolling, say) queues its commands without allocating.
    if (usedQueues_ == queues_.size()) queues_.emplace_back();
    Queue& q = queues_[usedQueues_++];
    q.commands.clear();
    q.sorted = true;
    q.lastZ = 0;
    groupStack_.push_back(c.extra);
}

void Renderer::popGroup() {
    if (groupStack_.empty()) {
        logError("renderer", "popGroup without pushGroup");
        return;
    }
    // usedQueues_ stays as it is: the closed group's queue is still needed at render(), and a
    // sibling group takes the next index.
    groupStack_.pop_back();
}

void Renderer::addStencilState(const StencilState& state) {
    Command c;
    // A stencil change keeps its place in submission order: it takes the z of the command before
    // it in its queue so a stable sort never moves it across its neighbours of equal z.
    Queue& q = queues_[groupStack_.empty() ? 0 : groupStack_.back()];
    c.z = q.commands.empty() ? 0 : q.lastZ;
    c.kind = Kind::Stencil;
    c.extra = static_cast<uint32_t>(stencils_.size());
    stencils_.push_back(state);
    push(std::move(c));
}

void Renderer::clear() {
    if (queues_.empty()) queues_.emplace_back();
    // Only the root is emptied here. Group queues keep old commands until pushGroup() takes them
    // again, and usedQueues_ keeps them out of the count meanwhile.
    queues_[0].commands.clear();
    queues_[0].sorted = true;
    queues_[0].lastZ = 0;
    usedQueues_ = 1;
    groupStack_.clear();
    verts_.clear();
    darks_.clear();
    indices_.clear();
    stencils_.clear();
}

// Takes precedence for good: once called, syncViewport() no longer asks the source.
void Renderer::setViewport(const Size& designSize, const Rect& viewportPixels, const Rect& visibleRect) {
    designSize_ = designSize;
    viewport_ = viewportPixels;
    visibleRect_ = visibleRect;
    haveViewport_ = true;
    viewportSetByHand_ = true;
}

void Renderer::syncViewport() {
    if (viewportSetByHand_ || !gViewportSource) return;
    // The source writes straight into the members. A false result leaves haveViewport_ alone, so a
    // viewport known earlier still counts for culling.
    if (gViewportSource(designSize_, viewport_, visibleRect_)) haveViewport_ = true;
}

bool Renderer::checkVisibility(const AffineTransform& nodeToWorld, const Size& size) const {
    if (!haveViewport_) return true;
    Rect box = nodeToWorld.apply(Rect(0, 0, size.width, size.height));
    return box.intersectsRect(visibleRect_);
}

void Renderer::render() {
    syncViewport();
    // Commands of an unclosed group are still drawn, since its marker already sits in the parent
    // queue; only the stack is reset.
    if (!groupStack_.empty()) {
        logError("renderer", "%zu group(s) left open at render", groupStack_.size());
        groupStack_.clear();
    }
    wantsGeometry_ = backend_->wantsGeometry();
    frameCommands_ = frameDrawCalls_ = frameVertices_ = 0;
    stencilLevels_.clear();
    stencilInverted_.clear();
    batchOpen_ = false;
    batchVerts_.clear();
    batchDarks_.clear();
    batchIndices_.clear();
    batchVertexCount_ = batchIndexCount_ = 0;

    FrameInfo info;
    info.designSize = designSize_;
    info.viewportPixels = viewport_;
    info.clearColor = clearColor_;
    backend_->beginFrame(info);
    flushQueue(queues_[0]);
    // The last batch is still open after the walk, as nothing followed to force it out. It must go
    // before the stencil reset and the captures.
    flushBatch();
    if (!stencilLevels_.empty()) {
        logError("renderer", "%zu clip(s) left open at the end of the frame", stencilLevels_.size());
        backend_->setStencilMode(StencilMode{});
    }
    // Has to come after the final flush, so the picture is complete, and before endFrame().
    runCaptures();
    backend_->endFrame();

    lastCommands_ = frameCommands_;
    lastDrawCalls_ = frameDrawCalls_;
    lastVertices_ = frameVertices_;
    // Must wait until all batches are built, because emit() reads from the arrays emptied here.
    clear();
}

// Draws one queue in z order, descending into a group at its marker's position. A group boundary
// does not flush, so a batch can run on from the parent into the group and out again.
void Renderer::flushQueue(Queue& q) {
    auto visit = [&](const Command& c) {
        if (c.kind == Kind::Group) flushQueue(queues_[c.extra]);
        else emit(c);
    };
    if (q.sorted) {
        for (const Command& c : q.commands) visit(c);
        return;
    }
    // Radix sort of (z, position) keys: stable, so equal z keeps submission order, and linear,
    // which matters when thousands of sprites carry their own global z.
    size_t n = q.commands.size();
    sortKeys_.resize(n);
    sortTmp_.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t bits;
        // Positive values get the top bit set and negative ones are inverted, so plain integer
        // order matches float order: -1 (0xBF800000) becomes 0x407FFFFF, 0 becomes 0x80000000 and
        // 1 becomes 0xBF800000.
        std::memcpy(&bits, &q.commands[i].z, 4);
        // Order-preserving map of IEEE floats onto unsigned integers.
        bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
        // z in the high half, position in the low half, which later recovers the command.
        sortKeys_[i] = uint64_t(bits) << 32 | i;
    }
    // Four byte passes over the z half, lowest byte first. The positions start out ascending and
    // each pass is stable, so they need no pass of their own.
    for (int shift = 32; shift < 64; shift += 8) {
        // Counts are stored one slot up, so after the running sum count[b] is where bucket b
        // starts. With three keys of byte 5 and two of byte 7, count[7] becomes 3 and those two
        // land at 3 and 4.
        size_t count[257] = {};
        for (uint64_t k : sortKeys_) ++count[((k >> shift) & 0xFF) + 1];
        if (count[((sortKeys_[0] >> shift) & 0xFF) + 1] == n) continue;  // all equal in this byte
        for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
        for (uint64_t k : sortKeys_) sortTmp_[count[(k >> shift) & 0xFF]++] = k;
        sortKeys_.swap(sortTmp_);
    }
    // A group's flush reuses the key buffers: walk a copy of this level's order.
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = uint32_t(sortKeys_[i]);
    for (uint32_t i : order) visit(q.commands[i]);
}

void Renderer::emit(const Command& c) {
    if (c.kind == Kind::Stencil) {
        ++frameCommands_;
        // Commands batched so far belong to the old stencil mode and must be drawn before it
        // changes.
        flushBatch();
        const StencilState& s = stencils_[c.extra];
        // Bits and expected values of the enclosing clips.
        auto parentMask = [&](size_t depth, uint8_t& mask, uint8_t& ref) {
            mask = ref = 0;
            for (size_t i = 0; i < depth; ++i) {
                uint8_t bit = static_cast<uint8_t>(1u << (stencilLevels_[i] - 1));
                mask |= bit;
                if (!stencilInverted_[i]) ref |= bit;
            }
        };
        StencilMode m;
        // Drawing tested against every clip now open.
        auto testInOpenClips = [&] {
            uint8_t pm, pr;
            parentMask(stencilLevels_.size(), pm, pr);
            m.enabled = true;
            m.mask = pm;
            m.ref = pr;
        };
        switch (s.op) {
        case StencilState::Op::BeginWrite: {
            // An explicit ref wins; otherwise the level is the nesting depth plus one.
            int level = s.ref > 0 ? s.ref : static_cast<int>(stencilLevels_.size()) + 1;
            if (level > kMaxStencilLevels) {
                logError("renderer", "clipping nested deeper than %d levels", kMaxStencilLevels);
                level = kMaxStencilLevels;
            }
            uint8_t pm, pr;
            // Taken before this clip is pushed, so it covers the parents only. With level 1 open
            // as normal and level 2 as inverted, pm is 3 and pr is 1; a new level 3 has bit 4 and
            // reference 5, which still compares as 1 under mask 3.
            parentMask(stencilLevels_.size(), pm, pr);
            uint8_t bit = static_cast<uint8_t>(1u << (level - 1));
            stencilLevels_.push_back(level);
            stencilInverted_.push_back(s.inverted);
            m.enabled = true;
            m.colorWrite = false;
            m.clearBits = bit;
            m.mask = pm;
            m.ref = static_cast<uint8_t>(pr | bit);  // tested under pm, written under bit
            m.writeMask = bit;
            m.alphaThreshold = s.alphaThreshold;
            break;
        }
        case StencilState::Op::BeginTest: {
            if (stencilLevels_.empty()) {
                logError("renderer", "stencil test begun without a stencil write");
                return;
            }
            testInOpenClips();
            break;
        }
        case StencilState::Op::End: {
            if (stencilLevels_.empty()) {
                logError("renderer", "stencil end without a stencil write");
                return;
            }
            stencilLevels_.pop_back();
            stencilInverted_.pop_back();
            // With no clip left, m goes out as constructed.
            if (!stencilLevels_.empty()) testInOpenClips();
            break;
        }
        }
        backend_->setStencilMode(m);
        return;
    }

    ++frameCommands_;
    if (batchOpen_ && (batchState_ != c.state || batchTwoColor_ != c.twoColor)) flushBatch();
    const V2F_C4B_T2F* src = verts_.data() + c.vertexStart;
    const Color4B* darkSrc = c.twoColor ? darks_.data() + c.extra : nullptr;
    if (c.kind == Kind::Triangles) {
        // Flushing first keeps base + index within 16 bits. A single command always fits an empty
        // batch, since addTriangles() limits its size.
        if (batchOpen_ && batchVertexCount_ + c.vertexCount > kMaxBatchVertices) flushBatch();
        batchOpen_ = true;
        batchState_ = c.state;
        batchTwoColor_ = c.twoColor;
        // Copying is skipped when the backend wants no geometry, while the counts below still
        // advance, so batches are cut at the same places.
        if (wantsGeometry_) {
            uint16_t base = static_cast<uint16_t>(batchVertexCount_);
            batchVerts_.insert(batchVerts_.end(), src, src + c.vertexCount);
            if (darkSrc) batchDarks_.insert(batchDarks_.end(), darkSrc, darkSrc + c.vertexCount);
            const uint16_t* idx = indices_.data() + c.indexStart;
            for (uint32_t i = 0; i < c.indexCount; ++i) batchIndices_.push_back(static_cast<uint16_t>(base + idx[i]));
        }
        batchVertexCount_ += c.vertexCount;
        batchIndexCount_ += c.indexCount;
        return;
    }

    // Quads: split across batches when a batch would overflow 16-bit indices.
    uint32_t quadsLeft = c.vertexCount / 4;
    while (quadsLeft > 0) {
        // Whole quads that still fit. 20,000 quads on an empty batch go out as 16,384 and then
        // 3,616, with a flush between. Room can also be 0 with up to 3 vertices free, after
        // triangles of uneven count.
        size_t room = (kMaxBatchVertices - (batchOpen_ ? batchVertexCount_ : 0)) / 4;
        if (room == 0) {
            flushBatch();
            continue;
        }
        uint32_t n = static_cast<uint32_t>(std::min<size_t>(room, quadsLeft));
        batchOpen_ = true;
        batchState_ = c.state;
        batchTwoColor_ = c.twoColor;
        if (wantsGeometry_) {
            size_t base = batchVertexCount_;
            size_t idxBase = batchIndices_.size();
            batchVerts_.insert(batchVerts_.end(), src, src + n * 4);
            if (darkSrc) batchDarks_.insert(batchDarks_.end(), darkSrc, darkSrc + n * 4);
            batchIndices_.resize(idxBase + n * 6);
            uint16_t* out = batchIndices_.data() + idxBase;
            for (uint32_t q = 0; q < n; ++q) {
                auto v0 = static_cast<uint16_t>(base + q * 4);
                // bl, br, tl  and  tr, tl, br
                out[0] = v0;
                out[1] = static_cast<uint16_t>(v0 + 1);
                out[2] = static_cast<uint16_t>(v0 + 2);
                out[3] = static_cast<uint16_t>(v0 + 3);
                out[4] = static_cast<uint16_t>(v0 + 2);
                out[5] = static_cast<uint16_t>(v0 + 1);
                out += 6;
            }
        }
        batchVertexCount_ += n * 4;
        batchIndexCount_ += n * 6;
        src += n * 4;
        if (darkSrc) darkSrc += n * 4;
        quadsLeft -= n;
    }
}

void Renderer::flushBatch() {
    if (!batchOpen_) return;
    // A batch can be open without indices, when its triangle commands had fewer than three each;
    // it is dropped and not counted as a draw call.
    if (batchIndexCount_ > 0) {
        const V2F_C4B_T2F* verts = wantsGeometry_ ? batchVerts_.data() : nullptr;
        const uint16_t* indices = wantsGeometry_ ? batchIndices_.data() : nullptr;
        if (batchTwoColor_)
            backend_->drawTwoColorBatch(batchState_, verts, wantsGeometry_ ? batchDarks_.data() : nullptr,
                                        batchVertexCount_, indices, batchIndexCount_);
        else backend_->drawBatch(batchState_, verts, batchVertexCount_, indices, batchIndexCount_);
        ++frameDrawCalls_;
        frameVertices_ += batchVertexCount_;
    }
    batchVerts_.clear();
    batchDarks_.clear();
    batchIndices_.clear();
    batchVertexCount_ = batchIndexCount_ = 0;
    batchOpen_ = false;
}

void Renderer::captureScreen(CaptureCallback done, const std::string& path) {
    // Only queued here; the path is resolved and the file written in runCaptures().
    captures_.push_back({std::move(done), path});
}

namespace {

// Gives "png" for "Shot.PNG" and an empty string without a dot. The cast to unsigned char is
// needed because tolower is undefined for negative char values.
std::string lowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return "";
    std::string ext = path.substr(dot + 1);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext;
}

bool savePicture(const std::vector<uint8_t>& rgba, int w, int h, const std::string& path) {
    std::string ext = lowerExtension(path);
    if (ext != "png" && ext != "jpg" && ext != "jpeg") {
        logError("capture", "cannot save \"%s\": use a .png or .jpg name", path.c_str());
        return false;
    }
    // Frames are opaque pictures: alpha is forced to 255 so viewers do not show holes.
    std::vector<uint8_t> px(rgba);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    // The surface borrows px instead of copying it, so px has to outlive the save; SDL_FreeSurface
    // leaves the pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logError("capture", "cannot save \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = ext == "png" ? IMG_SavePNG(s, path.c_str()) : IMG_SaveJPG(s, path.c_str(), 90);
    SDL_FreeSurface(s);
    if (rc != 0) {
        logError("capture", "cannot save \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace

void Renderer::runCaptures() {
    if (captures_.empty()) return;
    std::vector<Capture> jobs;
    // Takes the list away before any callback runs, so a captureScreen() made from inside one
    // waits for the next frame and does not disturb this loop.
    jobs.swap(captures_);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // One read serves every job of the frame. Each callback that is set still runs when the read
    // or the save fails, with ok false.
    bool have = backend_->readPixels(rgba, w, h);
    for (Capture& c : jobs) {
        std::string full = resolveWritablePath(c.path);
        bool ok = false;
        if (!have) logError("capture", "cannot save \"%s\": nothing is drawn without a GL backend", full.c_str());
        else ok = savePicture(rgba, w, h, full);
        if (c.done) c.done(ok, full);
    }
}

}  // namespace engine
