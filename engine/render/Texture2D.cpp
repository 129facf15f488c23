/*
 * Turns RGBA8888 pixels into GL textures with premultiplied alpha and rebuilds them after the GL
 * context is replaced. The init methods check and store the size and format, premultiply where
 * needed and hand the bytes to upload, which creates the GL texture and notes the context
 * generation it belongs to. getName compares that generation with the current one, and the other
 * methods rely on it to tell a usable id from a stale one. A static set of live objects lets
 * reloadAll find what to rebuild. The source file must be set before initialising, because it
 * decides whether a copy of the pixels is kept.
 */
#include "engine/render/Texture2D.h"

#include <unordered_set>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/memory/LevelArena.h"
#include "engine/render/GLContext.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/Image.h"

namespace engine {

namespace {
// Checked with and without GL. At the limit a picture takes 8192 * 8192 * 4 = 268435456 bytes,
// which still fits a 32-bit size_t.
constexpr int kMaxSide = 8192;

// Every texture alive (main thread only), for reloadAll.
std::unordered_set<Texture2D*>& liveTextures() {
    static std::unordered_set<Texture2D*> all;
    return all;
}
}  // namespace

Texture2D* Texture2D::create() { return createAutoreleased<Texture2D>(); }

Texture2D::Texture2D() { liveTextures().insert(this); }

Texture2D* Texture2D::createWithData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    Texture2D* t = create();
    if (!t->initWithData(rgba, width, height, premultiplied)) return nullptr;  // the pool frees it
    return t;
}

Texture2D::~Texture2D() {
    liveTextures().erase(this);
    destroyGL();
}

bool Texture2D::reload() {
    // Created but never initialised: there is nothing to restore.
    if (width_ <= 0) return true;
    if (!sourceFile_.empty()) {
        Image image;
        std::vector<uint8_t> bytes;
        std::string why;
        if (!FileUtils::readFile(sourceFile_, bytes, &why) ||
            !image.initWithImageData(bytes.data(), bytes.size(), sourceFile_)) {
            logError("texture", "cannot reload \"%s\" into the new GL context: %s", sourceFile_.c_str(),
                     why.empty() ? image.getError().c_str() : why.c_str());
            return false;
        }
        return initWithImage(image);
    }
    // The kept pixels are premultiplied already, so they go straight to upload; initWithData would
    // clear kept_ before reading from it.
    return !kept_.empty() && upload(kept_.data());
}

void Texture2D::reloadAll() {
    if (!GLContext::isAvailable()) return;
    // A copy: reloading creates no textures, but a failure log might run arbitrary listeners.
    std::vector<Texture2D*> all(liveTextures().begin(), liveTextures().end());
    // getName is 0 for a texture of an older generation, so one already uploaded to this context
    // is skipped. A failed reload does not stop the rest.
    for (Texture2D* t : all)
        if (t->getName() == 0) t->reload();
}

bool Texture2D::initWithImage(const Image& image) {
    if (!image.hasPixels()) {
        const int w = image.getWidth(), h = image.getHeight();
        if (GLContext::isAvailable() || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
            logError("texture", "no texels for a %dx%d texture%s", w, h, GLContext::isAvailable() ? " in GL" : "");
            return false;
        }
        destroyGL();
        width_ = w;
        height_ = h;
        format_ = image.getPixelFormat();
        kept_.clear();
        return true;
    }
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
    kept_.clear();
    const size_t n = size_t(width) * size_t(height) * 4;
    auto premultiply = [](std::vector<uint8_t>& px) {
        for (size_t i = 0; i < px.size(); i += 4) {
            unsigned a = px[i + 3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. Alpha 255 leaves a channel unchanged and alpha 0 makes it 0.
            px[i] = static_cast<uint8_t>((px[i] * a + 127) / 255);
            px[i + 1] = static_cast<uint8_t>((px[i + 1] * a + 127) / 255);
            px[i + 2] = static_cast<uint8_t>((px[i + 2] * a + 127) / 255);
        }
    };
    // Made in memory and drawn through GL: keep the pixels for a context that may be lost.
    if (sourceFile_.empty() && GLContext::isAvailable()) {
        kept_.assign(rgba, rgba + n);
        if (!premultiplied) premultiply(kept_);
        return upload(kept_.data());
    }
    if (premultiplied) return upload(rgba);
    // The caller's bytes are const, so a temporary copy is converted. It may go once upload
    // returns, because glTexImage2D has read the pixels by then.
    std::vector<uint8_t> pm(rgba, rgba + n);
    premultiply(pm);
    return upload(pm.data());
}

bool Texture2D::upload(const uint8_t* rgba) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    // Comes before the checks below, so that an early return leaves getName at 0 and not at the
    // old picture.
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
    // Rows are tightly packed. In the 16-bit formats a row of 3 texels is 6 bytes, and GL's
    // default alignment of 4 would read it as 8 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go in top first, so v = 0 is the image's top edge.
    if (format_ == PixelFormat::RGBA8888) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        // Packed words, first channel in the high bits. Texels that came from a 16-bit file are
        // bit-replicated, so rounding gives back exactly the stored values.
        const size_t n = size_t(width_) * size_t(height_);
        std::vector<uint16_t> packed(n);
        // Rounds a byte to the nearest of steps + 1 levels. The 5-bit value 16 is replicated to
        // 132, and (132 * 31 + 127) / 255 gives 16 again.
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
    // Both fields must be set before applyFilter, which asks getName and would do nothing while
    // the name is 0 or the generation is old.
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

// Without a usable GL texture this does nothing, but antiAlias_ keeps the choice and upload
// applies it when the texture is made.
void Texture2D::applyFilter() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (getName() == 0) return;
    glBindTexture(GL_TEXTURE_2D, name_);
    GLint f = antiAlias_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

void Texture2D::setAntiAliasTexParameters() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    antiAlias_ = true;
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    antiAlias_ = false;
    applyFilter();
}

unsigned Texture2D::getName() const {
    if (name_ == 0 || !GLContext::isAvailable() || generation_ != GLContext::getGeneration()) return 0;
    return name_;
}

// Asks getName, not name_, before deleting: an id from a lost context may by now belong to another
// texture in the new one. Such an id is just forgotten.
void Texture2D::destroyGL() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (getName() != 0) {
        GLuint id = name_;
        glDeleteTextures(1, &id);
    }
    name_ = 0;
}

namespace {
float gContentScaleFactor = 1;
}  // namespace

void Texture2D::setContentScaleFactor(float factor) { gContentScaleFactor = factor; }

// Computed on each call, so a new factor takes effect at once for textures that already exist. A
// width of 2048 pixels at factor 2 is 1024 points; a factor of 0 or less counts as 1.
Size Texture2D::getContentSize() const {
    float s = gContentScaleFactor;
    if (s <= 0) s = 1;
    return Size(float(width_) / s, float(height_) / s);
}

}  // namespace engine
