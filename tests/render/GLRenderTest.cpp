// The GLES2 backend on an offscreen context: placement, texture orientation, batching, stencil
// clipping, custom programs, context recreation and capture, checked by probing pixels.
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "OffscreenFixture.h"
#include "engine/core/Director.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/EventDispatcher.h"
#include "support/TestFiles.h"

using namespace engine;
using namespace rendertest;

namespace {

const char* kGreyFrag = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(g, g, g, c.a);
}
)";

const char* kTintFrag = R"(
uniform vec4 u_tint;
void main() { gl_FragColor = u_tint; }
)";

}  // namespace

class GLRender : public Offscreen {};

TEST_F(GLRender, QuadLandsWhereItIsAndTexturesKeepTheirTopRowUp) {
    // 1 x 2 texture: top row red, bottom row green.
    const uint8_t px[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    RefPtr<Texture2D> tex = Texture2D::createWithData(px, 1, 2, true);
    tex->setAliasTexParameters();
    quad(8, 8, 16, 16, Color4B::WHITE, tex);
    quad(40, 40, 8, 8, Color4B(255, 255, 255, 255));
    renderer->render();
    EXPECT_EQ(at(16, 20), kRed);    // upper half of the textured quad
    EXPECT_EQ(at(16, 10), kGreen);  // lower half
    EXPECT_EQ(at(44, 44), kWhite);  // untextured: plain vertex colour
    EXPECT_EQ(at(4, 4), kBlue);     // background
    EXPECT_EQ(at(30, 50), kBlue);
    EXPECT_EQ(renderer->getDrawCalls(), 2u);
}

TEST_F(GLRender, PremultipliedHalfAlphaBlendsOverTheBackground) {
    quad(0, 0, 64, 64, Color4B(128, 0, 0, 128));  // red at half opacity, premultiplied
    renderer->render();
    Px p = at(32, 32);
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_NEAR(p.b, 127, 2);
}

TEST_F(GLRender, FiveThousandQuadsOfOneSheetAreOneDrawCall) {
    const uint8_t px[4] = {255, 255, 255, 255};
    RefPtr<Texture2D> sheet = Texture2D::createWithData(px, 1, 1, true);
    for (int i = 0; i < 5000; ++i) quad(float(i % 60), float(i / 100), 2, 2, Color4B::WHITE, sheet);
    renderer->render();
    EXPECT_EQ(gl->getDrawCalls(), 1u);
    EXPECT_EQ(renderer->getDrawCalls(), 1u);
    EXPECT_EQ(renderer->getCommandCount(), 5000u);
}

TEST_F(GLRender, StencilClipsContentToTheShapeOrItsOutside) {
    // Shape texture: left texel opaque, right texel transparent, stretched over the whole frame,
    // so with an alpha threshold only the left half clips.
    const uint8_t shapePx[8] = {255, 255, 255, 255, 0, 0, 0, 0};
    RefPtr<Texture2D> shape = Texture2D::createWithData(shapePx, 2, 1, true);
    shape->setAliasTexParameters();
    struct Case {
        const char* name;
        bool inverted;
        float threshold;
        bool textured;  // false: the shape is an opaque quad over the left half
        Px left, right;
    } cases[] = {
        {"clip", false, 1, false, kRed, kBlue},
        {"inverted", true, 1, false, kBlue, kRed},
        {"alpha threshold", false, 0.5f, true, kRed, kBlue},
        {"no threshold: whole shape quad", false, 1, true, kRed, kRed},
    };
    for (const Case& c : cases) {
        renderer->addStencilState(StencilState::beginWrite(c.threshold, c.inverted));
        if (c.textured) quad(0, 0, 64, 64, Color4B::WHITE, shape);
        else quad(0, 0, 32, 64, Color4B::WHITE);
        renderer->addStencilState(StencilState::beginTest());
        quad(0, 0, 64, 64, Color4B(255, 0, 0, 255));
        renderer->addStencilState(StencilState::end());
        quad(0, 0, 4, 4, Color4B(0, 255, 0, 255));  // after the clip: drawn anywhere again
        renderer->render();
        EXPECT_EQ(at(16, 32), c.left) << c.name;
        EXPECT_EQ(at(48, 32), c.right) << c.name;
        EXPECT_EQ(at(2, 2), kGreen) << c.name;
    }
}

TEST_F(GLRender, NestedClipIsTheIntersection) {
    renderer->addStencilState(StencilState::beginWrite());
    quad(0, 0, 32, 64, Color4B::WHITE);  // left half
    renderer->addStencilState(StencilState::beginTest());
    renderer->addStencilState(StencilState::beginWrite());
    quad(0, 0, 64, 32, Color4B::WHITE);  // bottom half
    renderer->addStencilState(StencilState::beginTest());
    quad(0, 0, 64, 64, Color4B(255, 0, 0, 255));
    renderer->addStencilState(StencilState::end());
    quad(0, 40, 64, 24, Color4B(0, 255, 0, 255));  // back in the outer clip only
    renderer->addStencilState(StencilState::end());
    renderer->render();
    EXPECT_EQ(at(16, 16), kRed);    // in both
    EXPECT_EQ(at(48, 16), kBlue);   // bottom, outside the outer
    EXPECT_EQ(at(16, 50), kGreen);  // outer clip content
    EXPECT_EQ(at(48, 50), kBlue);
}

TEST_F(GLRender, CustomProgramsColourPixelsAndKeepTheirUniforms) {
    GLProgram* grey = GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorVert, kGreyFrag);
    ASSERT_TRUE(grey);
    RefPtr<GLProgramState> greyState = GLProgramState::create(grey);
    GLProgram* tint = GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorVert, kTintFrag);
    ASSERT_TRUE(tint);
    RefPtr<GLProgramState> tintState = GLProgramState::create(tint);
    tintState->setUniformVec4("u_tint", 0, 1, 0, 1);

    quad(0, 0, 32, 64, Color4B(255, 0, 0, 255), nullptr, greyState);
    quad(32, 0, 32, 64, Color4B::WHITE, nullptr, tintState);
    renderer->render();
    Px g = at(16, 32);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    EXPECT_NEAR(g.r, 76, 2);  // 0.299 of full red
    EXPECT_EQ(at(48, 32), kGreen);

    // A program that does not compile is refused with the GL message, not a crash.
    EXPECT_EQ(GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorVert, "void main() { oops }"), nullptr);
}

TEST_F(GLRender, RecreatedContextRaisesTheEventAndProgramsStillDraw) {
    GLProgram* grey = GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorVert, kGreyFrag);
    ASSERT_TRUE(grey);
    RefPtr<GLProgramState> state = GLProgramState::create(grey);
    // What an owner of a program does on the event: rebuild from the kept sources.
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    int heard = 0;
    auto* listener = events->addCustomEventListener(Renderer::EVENT_RENDERER_RECREATED, [&](EventCustom*) {
        ++heard;
        std::string vert = grey->getVertexSource(), frag = grey->getFragmentSource();
        grey->reset();
        EXPECT_TRUE(grey->initWithByteArrays(vert.c_str(), frag.c_str()));
        grey->link();
        grey->updateUniforms();
    });
    uint64_t before = GLContext::getGeneration();
    ASSERT_TRUE(surface->recreateContext());
    EXPECT_GT(GLContext::getGeneration(), before);
    EXPECT_EQ(heard, 1);
    EXPECT_NE(grey->getProgram(), 0u);
    quad(0, 0, 64, 64, Color4B(255, 0, 0, 255), nullptr, state);
    renderer->render();
    Px g = at(32, 32);
    EXPECT_EQ(g.r, g.b);
    EXPECT_NEAR(g.r, 76, 2);

    // A test may raise it by hand too; a program nobody rebuilds is rebuilt on its next use.
    events->removeEventListener(listener);
    Renderer::notifyRendererRecreated();
    EXPECT_EQ(heard, 1);
    ASSERT_TRUE(surface->recreateContext());
    EXPECT_EQ(grey->getProgram(), 0u);
    quad(0, 0, 64, 64, Color4B(255, 0, 0, 255), nullptr, state);
    renderer->render();
    EXPECT_NEAR(at(32, 32).g, 76, 2);
}

TEST_F(GLRender, CaptureSavesTheFrameAndReportsOnce) {
    testsupport::TempDir tmp;
    struct Case {
        std::string path;
        bool ok;
    } cases[] = {
        {tmp / "capture.png", true},
        {tmp / "capture.jpg", true},
        {tmp / "capture.bmp", false},  // not a format we write
    };
    for (const Case& c : cases) {
        int calls = 0;
        bool ok = !c.ok;
        renderer->captureScreen(
            [&](bool success, const std::string& path) {
            ++calls;
            ok = success;
            EXPECT_EQ(path, c.path);
            },
            c.path);
        quad(0, 0, 32, 64, Color4B(255, 0, 0, 255));
        renderer->render();
        renderer->render();  // a later frame does not call again
        EXPECT_EQ(calls, 1) << c.path;
        EXPECT_EQ(ok, c.ok) << c.path;
        if (!c.ok) continue;
        SDL_Surface* img = IMG_Load(c.path.c_str());
        ASSERT_TRUE(img) << c.path;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
        auto* p = static_cast<const uint8_t*>(rgba->pixels);
        const uint8_t* left = p + 32 * rgba->pitch + 16 * 4;
        const uint8_t* right = p + 32 * rgba->pitch + 48 * 4;
        EXPECT_GT(left[0], 200);
        EXPECT_LT(left[2], 60);
        EXPECT_GT(right[2], 200);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(img);
    }
}

TEST(NullCapture, FailsWithoutAFrame) {
    Renderer renderer;
    int calls = 0;
    bool ok = true;
    renderer.captureScreen(
        [&](bool success, const std::string&) {
        ++calls;
        ok = success;
        },
        "/tmp/none.png");
    renderer.render();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
}
