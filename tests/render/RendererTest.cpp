// The Renderer's queue: ordering, groups, batching and stencil bookkeeping, seen through a backend
// that records what it is asked to draw (no GL needed).
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullBackend.h"

using namespace engine;

namespace {

struct Recorder : RenderBackend {
    struct Call {
        Texture2D* texture;
        BlendFunc blend;
        size_t vertices, indices;
        std::vector<float> firstXs;  // x of the first vertex of each quad, in draw order
        std::vector<Color4B> darks;  // two-colour batches: the second colour of each vertex
    };
    std::vector<Call>* calls;
    std::vector<StencilMode>* stencils;
    Recorder(std::vector<Call>* c, std::vector<StencilMode>* s) : calls(c), stencils(s) {}
    bool isGL() const override { return false; }
    bool wantsGeometry() const override { return true; }
    void beginFrame(const FrameInfo&) override {}
    void drawBatch(const RenderState& st, const V2F_C4B_T2F* v, size_t vc, const uint16_t* idx, size_t ic) override {
        Call c{st.texture, st.blend, vc, ic, {}};
        for (size_t i = 0; i < vc; i += 4) c.firstXs.push_back(v[i].vertices.x);
        // Every index stays inside the batch.
        for (size_t i = 0; i < ic; ++i) EXPECT_LT(idx[i], vc);
        calls->push_back(std::move(c));
    }
    void drawTwoColorBatch(const RenderState& st, const V2F_C4B_T2F* v, const Color4B* d, size_t vc,
                           const uint16_t* idx, size_t ic) override {
        drawBatch(st, v, vc, idx, ic);
        calls->back().darks.assign(d, d + vc);
    }
    void setStencilMode(const StencilMode& m) override { stencils->push_back(m); }
    void endFrame() override {}
};

// A quad whose first vertex's x carries a tag, so the draw order can be read back.
void addTagged(Renderer& r, float z, Texture2D* tex, float tag, BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED) {
    V2F_C4B_T2F q[4];
    for (auto& v : q) v.vertices = Vec2(tag, 0);
    RenderState s;
    s.texture = tex;
    s.blend = blend;
    r.addQuads(z, s, q, 1);
}

class RendererQueue : public ::testing::Test {
protected:
    void SetUp() override {
        const uint8_t px[4] = {255, 255, 255, 255};
        a = Texture2D::createWithData(px, 1, 1, true);
        b = Texture2D::createWithData(px, 1, 1, true);
        renderer.setBackend(std::make_unique<Recorder>(&calls, &stencils));
        renderer.setViewport(Size(100, 100), Rect(0, 0, 100, 100), Rect(0, 0, 100, 100));
    }
    std::vector<float> order() const {
        std::vector<float> o;
        for (auto& c : calls) o.insert(o.end(), c.firstXs.begin(), c.firstXs.end());
        return o;
    }
    RefPtr<Texture2D> a, b;
    std::vector<Recorder::Call> calls;
    std::vector<StencilMode> stencils;
    Renderer renderer;
};

}  // namespace

TEST_F(RendererQueue, SortsByGlobalZKeepingSubmissionOrderAndGroupsTogether) {
    addTagged(renderer, 1, a, 1);
    addTagged(renderer, 0, a, 2);
    addTagged(renderer, 1, a, 3);
    renderer.pushGroup(0.5f);      // sorts as one command of z 0.5
    addTagged(renderer, 9, a, 4);  // z inside a group orders only within it
    addTagged(renderer, -9, a, 5);
    renderer.popGroup();
    addTagged(renderer, -1, a, 6);
    renderer.render();
    EXPECT_EQ(order(), (std::vector<float>{6, 2, 5, 4, 1, 3}));
    EXPECT_EQ(renderer.getCommandCount(), 6u);
    EXPECT_EQ(renderer.getDrawCalls(), 1u);
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
}

TEST_F(RendererQueue, BatchesBreakOnTextureBlendAndStencilOnly) {
    struct Step {
        int texture;
        bool additive;
        bool stencilBefore;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        size_t drawCalls;
    } cases[] = {
        {"one texture", {{0, false, false}, {0, false, false}, {0, false, false}}, 1},
        {"texture change", {{0, false, false}, {1, false, false}, {0, false, false}}, 3},
        {"blend change", {{0, false, false}, {0, true, false}, {0, true, false}}, 2},
        {"stencil in between", {{0, false, false}, {0, false, true}}, 2},
    };
    for (const Case& c : cases) {
        calls.clear();
        bool open = false;
        for (const Step& s : c.steps) {
            if (s.stencilBefore) {
                renderer.addStencilState(StencilState::beginWrite());
                open = true;
            }
            addTagged(renderer, 0, s.texture ? b : a, 0,
                      s.additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED);
        }
        if (open) renderer.addStencilState(StencilState::end());
        renderer.render();
        EXPECT_EQ(renderer.getDrawCalls(), c.drawCalls) << c.name;
        EXPECT_EQ(calls.size(), c.drawCalls) << c.name;
    }
}

// Two-colour commands (quads or triangles) batch with each other, never with one-colour ones of
// the same state, and their second colours reach the backend beside their own vertices.
TEST_F(RendererQueue, TwoColourCommandsBatchApartWithTheirDarkColours) {
    RenderState st;
    st.texture = a;
    V2F_C4B_T2F q[4];
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255);
    const Color4B reds[4] = {red, red, red, red}, greens[4] = {green, green, green, green};
    const uint16_t tris[6] = {0, 1, 2, 3, 2, 1};
    renderer.addQuads(0, st, q, 1);
    renderer.addTwoColorQuads(0, st, q, reds, 1);
    renderer.addTwoColorTriangles(0, st, q, greens, 4, tris, 6);
    renderer.addQuads(0, st, q, 1);
    renderer.render();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].darks.empty());
    ASSERT_EQ(calls[1].darks.size(), 8u);
    EXPECT_EQ(calls[1].darks[3], red);
    EXPECT_EQ(calls[1].darks[4], green);
    EXPECT_EQ(calls[1].indices, 12u);
    EXPECT_TRUE(calls[2].darks.empty());
    // The null backend counts them as the draw calls they are.
    renderer.setBackend(std::make_unique<NullBackend>());
    renderer.addTwoColorQuads(0, st, q, reds, 1);
    renderer.addQuads(0, st, q, 1);
    renderer.render();
    EXPECT_EQ(renderer.getDrawCalls(), 2u);
}

TEST_F(RendererQueue, CommandsAreCopiedAndLargeRunsSplitAt16BitIndices) {
    // 20,000 quads need 80,000 vertices: two batches under 16-bit indices.
    std::vector<V2F_C4B_T2F> quads(20000 * 4);
    RenderState s;
    s.texture = a;
    renderer.addQuads(0, s, quads.data(), 20000);
    quads.assign(quads.size(), V2F_C4B_T2F{Vec2(7, 7), Color4B::WHITE, 0, 0});  // reuse after submit
    renderer.render();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].vertices + calls[1].vertices, 80000u);
    EXPECT_LE(calls[0].vertices, Renderer::kMaxBatchVertices);
    EXPECT_EQ(calls[0].firstXs[0], 0);  // what was submitted, not what the buffer holds now
}

TEST_F(RendererQueue, NestedAndInvertedClipsGetTheirOwnStencilBits) {
    renderer.addStencilState(StencilState::beginWrite());
    renderer.addStencilState(StencilState::beginTest());
    renderer.addStencilState(StencilState::beginWrite(0.5f, true));  // nested, inverted
    renderer.addStencilState(StencilState::beginTest());
    renderer.addStencilState(StencilState::end());
    renderer.addStencilState(StencilState::end());
    renderer.render();
    ASSERT_EQ(stencils.size(), 6u);
    // Outer write: clears and writes bit 1, colour off.
    EXPECT_EQ(stencils[0].clearBits, 1);
    EXPECT_EQ(stencils[0].writeMask, 1);
    EXPECT_FALSE(stencils[0].colorWrite);
    // Outer test: inside bit 1.
    EXPECT_EQ(stencils[1].mask, 1);
    EXPECT_EQ(stencils[1].ref, 1);
    // Inner write: only where the outer clip passes, writes bit 2 with the alpha threshold.
    EXPECT_EQ(stencils[2].mask, 1);
    EXPECT_EQ(stencils[2].ref & 1, 1);
    EXPECT_EQ(stencils[2].writeMask, 2);
    EXPECT_FLOAT_EQ(stencils[2].alphaThreshold, 0.5f);
    // Inner inverted test: inside the outer clip and outside the inner shape.
    EXPECT_EQ(stencils[3].mask, 3);
    EXPECT_EQ(stencils[3].ref, 1);
    // Ending the inner clip returns to the outer test; ending the outer disables the stencil.
    EXPECT_TRUE(stencils[4].enabled);
    EXPECT_EQ(stencils[4].mask, 1);
    EXPECT_FALSE(stencils[5].enabled);
}

TEST(NullBackend, CountsTheDrawCallsGLWouldMake) {
    Renderer renderer;  // starts on the null backend
    const uint8_t px[4] = {255, 255, 255, 255};
    RefPtr<Texture2D> sheet = Texture2D::createWithData(px, 1, 1, true);
    RenderState s;
    s.texture = sheet;
    V2F_C4B_T2F q[4];
    for (int i = 0; i < 5000; ++i) renderer.addQuads(0, s, q, 1);
    renderer.render();
    EXPECT_EQ(renderer.getCommandCount(), 5000u);
    EXPECT_EQ(renderer.getDrawCalls(), 1u);
    auto* null = static_cast<NullBackend*>(renderer.getBackend());
    EXPECT_EQ(null->getDrawCalls(), 1u);
    EXPECT_EQ(null->getIndices(), 5000u * 6);
    EXPECT_EQ(sheet->getName(), 0u);  // no GL objects without a context
}
