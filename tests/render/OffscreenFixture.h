// An offscreen GLES2 surface with a renderer drawing through it: design space = pixels, origin
// bottom-left, so a test can place quads and probe the pixels it expects.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gles2/GLES2Backend.h"
#include "engine/render/gles2/GLSurface.h"

namespace rendertest {

using namespace engine;

struct Px {
    int r, g, b, a;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

class Offscreen : public ::testing::Test {
protected:
    static constexpr int W = 64, H = 64;

    void SetUp() override {
        GLSurface::Options o;
        o.width = W;
        o.height = H;
        o.offscreen = true;
        surface = GLSurface::create(o);
        ASSERT_TRUE(surface) << "no offscreen GLES2 context";
        auto backend = std::make_unique<GLES2Backend>(surface.get());
        gl = backend.get();
        renderer = std::make_unique<Renderer>();
        renderer->setBackend(std::move(backend));
        renderer->setViewport(Size(W, H), Rect(0, 0, W, H), Rect(0, 0, W, H));
        renderer->setClearColor(Color4F(0, 0, 1, 1));
    }
    void TearDown() override {
        renderer.reset();
        surface.reset();
    }

    // A quad in design space with a premultiplied colour, optionally textured over its whole area.
    void quad(float x, float y, float w, float h, Color4B c, Texture2D* tex = nullptr,
              GLProgramState* program = nullptr, float z = 0) {
        V2F_C4B_T2F v[4];
        v[0] = {Vec2(x, y), c, 0, 1};
        v[1] = {Vec2(x + w, y), c, 1, 1};
        v[2] = {Vec2(x, y + h), c, 0, 0};
        v[3] = {Vec2(x + w, y + h), c, 1, 0};
        RenderState s;
        s.texture = tex;
        s.program = program;
        renderer->addQuads(z, s, v, 1);
    }
    // The pixel at design point (x, y), y up.
    Px at(int x, int y) const {
        auto p = surface->readPixels(x, H - 1 - y, 1, 1);
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<GLSurface> surface;
    std::unique_ptr<Renderer> renderer;
    GLES2Backend* gl = nullptr;
};

inline const Px kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

}  // namespace rendertest
