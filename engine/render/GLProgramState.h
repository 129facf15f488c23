// GLProgramState: a program plus the values of its own uniforms (float, vec2/3/4, int, texture).
// A sprite or any node draws with one; commands that share a state batch together. Uniform values
// are kept by name, so they survive a rebuild of the program after a context recreation.
#pragma once
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

class GLProgramState : public Ref {
public:
    static GLProgramState* create(GLProgram* program);
    // The shared state of a program (one per program, kept by GLProgramCache).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    bool init(GLProgram* program);
    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return program_.get(); }
    void setGLProgram(GLProgram* program) { program_ = program; }

    void setUniformFloat(const std::string& name, float v);
    void setUniformVec2(const std::string& name, const Vec2& v);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformVec4(const std::string& name, const Color4F& c) { setUniformVec4(name, c.r, c.g, c.b, c.a); }
    void setUniformInt(const std::string& name, int v);
    // Binds the texture to its own unit (1, 2, ...: unit 0 is the drawn texture).
    void setUniformTexture(const std::string& name, Texture2D* texture);
    size_t getUniformCount() const { return uniforms_.size(); }

    // Makes the program current with the projection and sets every uniform (GL backend only).
    bool apply(const float* projection4x4);

private:
    enum class Type { Float, Vec2, Vec3, Vec4, Int, Texture };
    struct Uniform {
        Type type = Type::Float;
        float f[4] = {0, 0, 0, 0};
        int i = 0;
        RefPtr<Texture2D> texture;
        int unit = 0;
    };
    Uniform& slot(const std::string& name, Type type);

    RefPtr<GLProgram> program_;
    std::map<std::string, Uniform> uniforms_;
    int nextUnit_ = 1;
};

}  // namespace engine
