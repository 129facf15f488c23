/*
 * Stores uniform values by name on the CPU and sends them to GL in apply(). The setters make no GL
 * calls, so they work without a context and their values survive a rebuild of the program. States
 * obtained through getOrCreateWithGLProgram() are shared through GLProgramCache, while create()
 * makes a separate one.
 */
#include "engine/render/GLProgramState.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/memory/LevelArena.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

GLProgramState* GLProgramState::create(GLProgram* program) { return createAutoreleased<GLProgramState>(program); }

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    return GLProgramCache::getInstance()->getProgramState(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    GLProgram* p = GLProgramCache::getInstance()->getGLProgram(name);
    if (!p) {
        logError("shader", "no program named \"%s\"", name.c_str());
        return nullptr;
    }
    return getOrCreateWithGLProgram(p);
}

bool GLProgramState::init(GLProgram* program) {
    if (!program) return false;
    program_ = program;
    return true;
}

GLProgramState::~GLProgramState() = default;

// Finds or adds the entry and gives it the new type, so a name has one type at a time and the last
// setter decides it.
GLProgramState::Uniform& GLProgramState::slot(const std::string& name, Type type) {
    Uniform& u = uniforms_[name];
    u.type = type;
    return u;
}

void GLProgramState::setUniformFloat(const std::string& name, float v) { slot(name, Type::Float).f[0] = v; }

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& v) {
    Uniform& u = slot(name, Type::Vec2);
    u.f[0] = v.x;
    u.f[1] = v.y;
}

void GLProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
    Uniform& u = slot(name, Type::Vec3);
    u.f[0] = x;
    u.f[1] = y;
    u.f[2] = z;
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    Uniform& u = slot(name, Type::Vec4);
    u.f[0] = x;
    u.f[1] = y;
    u.f[2] = z;
    u.f[3] = w;
}

void GLProgramState::setUniformInt(const std::string& name, int v) { slot(name, Type::Int).i = v; }

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    // Must be worked out before slot(), which adds the entry and sets its type. Setting a texture
    // again under the same name keeps its unit; a new name, or one that held another type, takes
    // the next unit.
    bool fresh = uniforms_.find(name) == uniforms_.end() || uniforms_[name].type != Type::Texture;
    Uniform& u = slot(name, Type::Texture);
    u.texture = texture;
    if (fresh) u.unit = nextUnit_++;
}

bool GLProgramState::apply(const float* projection) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    // use() has to succeed first, because the glUniform calls below write to the current program.
    if (!program_ || !program_->use(projection)) return false;
    for (auto& [name, u] : uniforms_) {
        int loc = program_->getUniformLocation(name);
        // Names the linked program doesn't have, or that its compiler dropped as unused, give -1
        // and are skipped.
        if (loc < 0) continue;
        switch (u.type) {
        case Type::Float: glUniform1f(loc, u.f[0]); break;
        case Type::Vec2: glUniform2f(loc, u.f[0], u.f[1]); break;
        case Type::Vec3: glUniform3f(loc, u.f[0], u.f[1], u.f[2]); break;
        case Type::Vec4: glUniform4f(loc, u.f[0], u.f[1], u.f[2], u.f[3]); break;
        case Type::Int: glUniform1i(loc, u.i); break;
        case Type::Texture:
            glActiveTexture(GLenum(GL_TEXTURE0 + u.unit));
            glBindTexture(GL_TEXTURE_2D, u.texture ? u.texture->getName() : 0);
            // Unit 0 is made active again so that later texture binds land where u_texture
            // samples. The sampler itself takes the plain unit number, not the GL_TEXTURE0 enum.
            glActiveTexture(GL_TEXTURE0);
            glUniform1i(loc, u.unit);
            break;
        }
    }
    return true;
}

}  // namespace engine
