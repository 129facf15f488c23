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
    return initWithData(image.getData(), image.getWidth(), image.getHeight(), image.hasPremultipliedAlpha());
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        logError("texture", "bad texture data (%dx%d)", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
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
