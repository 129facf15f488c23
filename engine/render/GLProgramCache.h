// GLProgramCache: programs by name (the built-ins are made on first use) and the shared program
// state of each program. Rebuilding the built-ins after a context recreation is reloadDefaultGLPrograms().
#pragma once
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"

namespace engine {

class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    // Built-ins: GLProgram::SHADER_POSITION_TEXTURE_COLOR, ..._ALPHA_TEST.
    GLProgram* getGLProgram(const std::string& name);
    void addGLProgram(GLProgram* program, const std::string& name);
    void loadDefaultGLPrograms();
    // Rebuilds the built-ins from their sources (after the context was recreated).
    void reloadDefaultGLPrograms();

    GLProgramState* getProgramState(GLProgram* program);

private:
    GLProgramCache() = default;
    std::unordered_map<std::string, RefPtr<GLProgram>> programs_;
    std::unordered_map<GLProgram*, RefPtr<GLProgramState>> states_;
};

}  // namespace engine
