/*
 * Keeps programs by name and one shared state per program. Built-in programs come from a table of
 * sources and are made when first asked for; others enter through addGLProgram(). After a context
 * is recreated, the built-ins are rebuilt in place, so pointers to them stay valid.
 */
#include "engine/render/GLProgramCache.h"

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"

namespace engine {

namespace {
GLProgramCache* g_instance = nullptr;

struct Builtin {
    const char* name;
    const char* vert;
    const char* frag;
};
// Lookup, preloading and reloading all walk this table, so a new built-in needs only a row here.
const Builtin kBuiltins[] = {
    {GLProgram::SHADER_POSITION_TEXTURE_COLOR, GLProgram::kPositionTextureColorVert,
     GLProgram::kPositionTextureColorFrag},
    {GLProgram::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST, GLProgram::kPositionTextureColorVert,
     GLProgram::kPositionTextureColorAlphaTestFrag},
    {GLProgram::SHADER_POSITION_TEXTURE_TWO_COLOR, GLProgram::kPositionTextureTwoColorVert,
     GLProgram::kPositionTextureTwoColorFrag},
};
}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!g_instance) g_instance = new GLProgramCache();
    return g_instance;
}

void GLProgramCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

GLProgram* GLProgramCache::getGLProgram(const std::string& name) {
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second.get();
    for (const Builtin& b : kBuiltins) {
        if (name == b.name) {
            auto* p = new GLProgram();
            p->initWithByteArrays(b.vert, b.frag);
            programs_[name] = p;
            p->release();  // the map holds it
            return p;
        }
    }
    return nullptr;
}

// Replaces whatever the name held before, built-ins included; a null program is ignored.
void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    if (program) programs_[name] = program;
}

void GLProgramCache::loadDefaultGLPrograms() {
    for (const Builtin& b : kBuiltins) getGLProgram(b.name);
}

void GLProgramCache::reloadDefaultGLPrograms() {
    for (const Builtin& b : kBuiltins) {
        auto it = programs_.find(b.name);
        if (it == programs_.end()) continue;
        // reset() must come first: it forgets the lost context's names, so initWithByteArrays()
        // has nothing to delete.
        it->second->reset();
        it->second->initWithByteArrays(b.vert, b.frag);
        it->second->link();
        it->second->updateUniforms();
    }
}

// Keyed by address, so everyone who asks for the same program shares one state and sees the
// uniforms the others set.
GLProgramState* GLProgramCache::getProgramState(GLProgram* program) {
    if (!program) return nullptr;
    auto it = states_.find(program);
    if (it != states_.end()) return it->second.get();
    auto* s = new GLProgramState();
    s->init(program);
    states_[program] = s;
    s->release();
    return s;
}

}  // namespace engine
