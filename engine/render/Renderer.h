// Renderer: collects the draw commands that nodes submit while the scene is visited, sorts them
// by global z (stable: equal z keeps submission order, i.e. scene order), cuts them into batches
// and hands the batches to a backend. A batch is a run of commands with the same texture, program
// state and blend function, uninterrupted by a stencil change, so a sheet of 5,000 sprites is one
// draw call. The batching lives here, not in the backends, so the null backend counts exactly the
// draw calls the GLES2 backend makes.
//
// Commands are copied when they are added: a node may reuse its vertex buffer right away. The
// texture and program state pointers are not retained; they must stay alive until render(), which
// the Director calls before it drains the autorelease pool.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class GLProgramState;
class RenderBackend;
class Texture2D;

// One vertex in world (design) space. Colours are premultiplied by their alpha.
struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    float u = 0, v = 0;
};

struct RenderState {
    Texture2D* texture = nullptr;       // null: plain colour (a white texel is sampled)
    GLProgramState* program = nullptr;  // null: the built-in position-texture-colour program
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool operator==(const RenderState& o) const {
        return texture == o.texture && program == o.program && blend == o.blend;
    }
    bool operator!=(const RenderState& o) const { return !(*this == o); }
};

// Stencil clipping, as a clipping node submits it:
//   BeginWrite  (the stencil shape's commands follow; they write the stencil, not the colour)
//   BeginTest   (the clipped content follows; it is drawn where the shape was, or where it was not
//                when inverted)
//   End         (back to the enclosing clip, or no clipping)
// Clips nest up to 8 deep: each level owns one stencil bit and is itself clipped by its parents.
struct StencilState {
    enum class Op : uint8_t { BeginWrite, BeginTest, End };
    Op op = Op::BeginWrite;
    // Stencil level 1..8 of this clip; 0 lets the renderer take the next level of the nesting.
    int ref = 0;
    // While writing: fragments whose alpha is not above the threshold are discarded, so a shape's
    // transparent parts do not clip. 1 (or more) writes the whole quads.
    float alphaThreshold = 1;
    // Draw the content where the shape is NOT.
    bool inverted = false;

    static StencilState beginWrite(float alphaThreshold = 1, bool inverted = false, int ref = 0) {
        StencilState s;
        s.op = Op::BeginWrite;
        s.alphaThreshold = alphaThreshold;
        s.inverted = inverted;
        s.ref = ref;
        return s;
    }
    static StencilState beginTest() {
        StencilState s;
        s.op = Op::BeginTest;
        return s;
    }
    static StencilState end() {
        StencilState s;
        s.op = Op::End;
        return s;
    }
};

class Renderer {
public:
    static constexpr size_t kMaxBatchVertices = 65536;  // 16-bit indices

    Renderer();  // starts with the null backend
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- submission (during the visit) ---
    // 4 vertices per quad, in the order bottom-left, bottom-right, top-left, top-right.
    void addQuads(float globalZ, const RenderState& state, const V2F_C4B_T2F* verts, size_t quadCount);
    void addTriangles(float globalZ, const RenderState& state, const V2F_C4B_T2F* verts, size_t vertexCount,
                      const uint16_t* indices, size_t indexCount);
    // The same with a second colour per vertex for two-colour tinting (`darks`, one per vertex,
    // premultiplied; alpha 255 when the texture is premultiplied, 0 when straight): the vertex
    // colour multiplies the texture and the dark colour fills in where the texture is dark. They
    // batch only with each other and draw through the two-colour program, unless the state
    // names a program of its own.
    void addTwoColorQuads(float globalZ, const RenderState& state, const V2F_C4B_T2F* verts, const Color4B* darks,
                          size_t quadCount);
    void addTwoColorTriangles(float globalZ, const RenderState& state, const V2F_C4B_T2F* verts, const Color4B* darks,
                              size_t vertexCount, const uint16_t* indices, size_t indexCount);
    // Keeps the commands added until popGroup() together: they sort among themselves, and the
    // whole run sorts as one command of z globalZ among its neighbours (clipping nodes use this).
    void pushGroup(float globalZ);
    void popGroup();
    // Stencil states are commands too: they keep their place among the commands of their group.
    void addStencilState(const StencilState& state);

    // --- frame ---
    // Sorts, batches and draws everything added since the last render(), then clears the queue.
    void render();
    // Drops the queue without drawing.
    void clear();
    // Of the last render(): commands (draw and stencil) and draw calls.
    size_t getCommandCount() const { return lastCommands_; }
    size_t getDrawCalls() const { return lastDrawCalls_; }
    size_t getDrawnVertices() const { return lastVertices_; }
    // Commands waiting for the next render().
    size_t getQueuedCommandCount() const;

    // --- backend ---
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* getBackend() const { return backend_.get(); }
    // True when the backend draws through GL (textures and programs then create GL objects).
    bool isGLBackend() const;

    // --- projection and culling ---
    // The design area (0, 0, designSize) is projected orthographically onto `viewportPixels` of
    // the drawable (origin bottom-left); `visibleRect` is the part of the design area on screen.
    void setViewport(const Size& designSize, const Rect& viewportPixels, const Rect& visibleRect);
    // Where render() reads the three from each frame unless they were set by hand, so a resized
    // window is followed; false when there is no view (the last ones stay). The owner of the view
    // (the Director) hands it in, so the renderer knows nothing of views.
    using ViewportSource = std::function<bool(Size& designSize, Rect& viewportPixels, Rect& visibleRect)>;
    static void setViewportSource(ViewportSource source);
    const Size& getDesignSize() const { return designSize_; }
    const Rect& getViewportPixels() const { return viewport_; }
    const Rect& getVisibleRect() const { return visibleRect_; }
    // Whether a node of `size` under `nodeToWorld` overlaps the visible rect. Until a viewport is
    // known everything is visible.
    bool checkVisibility(const AffineTransform& nodeToWorld, const Size& size) const;

    // --- screen capture ---
    // Saves the next frame drawn (after all its commands, before it is presented) to `path`
    // (.png, or .jpg/.jpeg) and then calls done(ok, fullPath) on the main thread. A relative path
    // lands in the writable directory. Under the null backend there is no frame: done(false, ...).
    using CaptureCallback = std::function<void(bool ok, const std::string& path)>;
    void captureScreen(CaptureCallback done, const std::string& path);

    // --- context recreation ---
    // The custom event raised whenever the GL context is recreated, so programs can rebuild.
    static constexpr const char* EVENT_RENDERER_RECREATED = "event_renderer_recreated";
    // Tells the listener the owner of the event dispatcher (the Director) handed in, which raises
    // it (GLSurface calls this; tests may).
    static void notifyRendererRecreated();
    static void setRecreatedListener(std::function<void()> listener);

    // Colour the frame is cleared to before drawing (premultiplied RGBA).
    void setClearColor(const Color4F& c) { clearColor_ = c; }
    const Color4F& getClearColor() const { return clearColor_; }

private:
    enum class Kind : uint8_t { Quads, Triangles, Stencil, Group };
    struct Command {
        float z;
        Kind kind;
        RenderState state;
        uint32_t vertexStart = 0, vertexCount = 0;  // into verts_
        uint32_t indexStart = 0, indexCount = 0;    // into indices_ (triangles)
        uint32_t extra = 0;  // stencil: into stencils_; group: queue index; two-colour: into darks_
        bool twoColor = false;
    };
    struct Queue {
        std::vector<Command> commands;
        bool sorted = true;
        float lastZ = 0;
    };
    void push(Command&& c);
    void flushQueue(Queue& q);
    void emit(const Command& c);
    void flushBatch();
    void syncViewport();
    void runCaptures();

    struct Capture {
        CaptureCallback done;
        std::string path;
    };
    std::vector<Capture> captures_;

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Queue> queues_;         // 0 is the root; groups get their own (kept between frames)
    size_t usedQueues_ = 1;             // queues in use this frame
    std::vector<uint32_t> groupStack_;  // queue indices of the open groups
    std::vector<V2F_C4B_T2F> verts_;    // copies of submitted vertices
    std::vector<Color4B> darks_;        // second colours of the two-colour commands
    std::vector<uint16_t> indices_;     // copies of submitted triangle indices
    std::vector<StencilState> stencils_;
    std::vector<uint64_t> sortKeys_, sortTmp_;

    // Batch being assembled during render().
    std::vector<V2F_C4B_T2F> batchVerts_;
    std::vector<Color4B> batchDarks_;
    bool batchTwoColor_ = false;
    std::vector<uint16_t> batchIndices_;
    size_t batchVertexCount_ = 0, batchIndexCount_ = 0;
    RenderState batchState_;
    bool batchOpen_ = false;
    bool wantsGeometry_ = false;
    std::vector<int> stencilLevels_;  // open clips during render()
    std::vector<bool> stencilInverted_;

    size_t lastCommands_ = 0, lastDrawCalls_ = 0, lastVertices_ = 0;
    size_t frameCommands_ = 0, frameDrawCalls_ = 0, frameVertices_ = 0;

    Size designSize_;
    Rect viewport_;
    Rect visibleRect_;
    bool haveViewport_ = false;
    bool viewportSetByHand_ = false;
    Color4F clearColor_{0, 0, 0, 1};
};

}  // namespace engine
