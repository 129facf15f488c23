#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/GLContext.h"

#include "engine/resource/Image.h"

namespace engine {

namespace {
constexpr int kMaxSide = 8192;
}

Texture2D* Texture2D::create() { return createAutoreleased<Texture2D>(); }

Texture2D* Texture2D::createWithData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    Texture2D* t = create();
    if (!t->initWithData(rgba, width, height, premultiplied)) return nullptr;  // the pool frees it
    return t;
}

Texture2D::~Texture2D() { destroyGL(); }

bool Texture2D::initWithImage(const Image& image) {
    return initWithData(image.getData(), image.getWidth(), image.getHeight(), image.hasPremultipliedAlpha(),
                        image.getPixelFormat());
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied, PixelFormat format) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        logError("texture", "bad texture data (%dx%d)", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    if (premultiplied) return upload(rgba);
    std::vector<uint8_t> pm(rgba, rgba + size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pm.size(); i += 4) {
        unsigned a = pm[i + 3];
        pm[i] = static_cast<uint8_t>((pm[i] * a + 127) / 255);
        pm[i + 1] = static_cast<uint8_t>((pm[i + 1] * a + 127) / 255);
        pm[i + 2] = static_cast<uint8_t>((pm[i + 2] * a + 127) / 255);
    }
    return upload(pm.data());
}

bool Texture2D::upload(const uint8_t* rgba) {
    destroyGL();
    if (!GLContext::isAvailable()) return true;  // null backend: size only
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width_ > maxSize || height_ > maxSize) {
        logError("texture", "%dx%d exceeds the GL limit of %d", width_, height_, int(maxSize));
        return false;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go in top first, so v = 0 is the image's top edge.
    if (format_ == PixelFormat::RGBA8888) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        // Packed words, first channel in the high bits. Texels that came from a 16-bit file are
        // bit-replicated, so rounding gives back exactly the stored values.
        const size_t n = size_t(width_) * size_t(height_);
        std::vector<uint16_t> packed(n);
        auto q = [](unsigned v, unsigned steps) { return (v * steps + 127) / 255; };
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* p = rgba + 4 * i;
            packed[i] = format_ == PixelFormat::RGB565
                            ? uint16_t(q(p[0], 31) << 11 | q(p[1], 63) << 5 | q(p[2], 31))
                            : uint16_t(q(p[0], 15) << 12 | q(p[1], 15) << 8 | q(p[2], 15) << 4 | q(p[3], 15));
        }
        if (format_ == PixelFormat::RGB565)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width_, height_, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, packed.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4,
                         packed.data());
    }
    // NPOT textures in GLES2 allow only clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    name_ = id;
    generation_ = GLContext::getGeneration();
    applyFilter();
    if (glGetError() != GL_NO_ERROR) {
        logError("texture", "GL upload of a %dx%d texture failed", width_, height_);
        destroyGL();
        return false;
    }
    return true;
}

void Texture2D::applyFilter() {
    if (getName() == 0) return;
    glBindTexture(GL_TEXTURE_2D, name_);
    GLint f = antiAlias_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

void Texture2D::setAntiAliasTexParameters() {
    antiAlias_ = true;
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    antiAlias_ = false;
    applyFilter();
}

unsigned Texture2D::getName() const {
    if (name_ == 0 || !GLContext::isAvailable() || generation_ != GLContext::getGeneration()) return 0;
    return name_;
}

void Texture2D::destroyGL() {
    if (getName() != 0) {
        GLuint id = name_;
        glDeleteTextures(1, &id);
    }
    name_ = 0;
}

Size Texture2D::getContentSize() const {
    float s = Director::getInstance()->getContentScaleFactor();
    if (s <= 0) s = 1;
    return Size(float(width_) / s, float(height_) / s);
}

}  // namespace engine
