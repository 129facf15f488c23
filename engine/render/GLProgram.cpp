/*
 * Compiles and links shader pairs and rebuilds them from their kept sources when the GL context
 * changes. getProgram() is the gate for the other methods: it yields the GL name only while the
 * context that name was made in is current. use() builds on demand when the gate returns 0, so a
 * program created before a context exists, or kept past a lost one, links at its next use. A
 * successful build() ends in updateUniforms(), which finds the projection and texture uniforms
 * that use() relies on.
 */
#include "engine/render/GLProgram.h"

#include <cstring>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/memory/LevelArena.h"
#include "engine/render/GLContext.h"

namespace engine {

// The attribute names must match the ATTRIBUTE_NAME constants, because build() assigns the fixed
// slots by name.
const char* const GLProgram::kPositionTextureColorVert = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const GLProgram::kPositionTextureColorFrag = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The test uses the tinted alpha and includes the limit: a texel alpha of 0.8 under a vertex alpha
// of 0.5 gives 0.4, which is discarded at a limit of 0.4 or more. GL starts uniforms at 0, so
// until u_alphaValue is set only fully transparent fragments go.
const char* const GLProgram::kPositionTextureColorAlphaTestFrag = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    if (c.a <= u_alphaValue) discard;
    gl_FragColor = c;
}
)";

// Passes both tints through for the fragment shader below. There, a premultiplied texel with alpha
// 0.5 and red 0.2 weighs the dark red by (0.5 - 1) * 1 + 1 - 0.2 = 0.3, which is alpha minus red;
// with v_dark.a = 0 the weight is 1 - 0.2 = 0.8.
const char* const GLProgram::kPositionTextureTwoColorVert = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec4 a_color2;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_light;
varying vec4 v_dark;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_light = a_color;
    v_dark = a_color2;
    v_texCoord = a_texCoord;
}
)";

// Where the texture is dark the dark colour shows, where it is light the light one. With a
// premultiplied texture (v_dark.a = 1) "dark" is measured against the texel's alpha (a - rgb), so
// a transparent texel adds nothing; with a straight one (v_dark.a = 0) against 1.
const char* const GLProgram::kPositionTextureTwoColorFrag = R"(
varying vec4 v_light;
varying vec4 v_dark;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    gl_FragColor.a = t.a * v_light.a;
    gl_FragColor.rgb = ((t.a - 1.0) * v_dark.a + 1.0 - t.rgb) * v_dark.rgb + t.rgb * v_light.rgb;
}
)";

namespace {

// GLSL ES gives fragment shaders no default float precision, while the GL_ES guard hides the line
// from desktop compilers. A source that starts with #version is left alone because that directive
// must come first. The word "precision" anywhere in the source, even in a comment, also prevents
// the addition. The prefix raises the line numbers in the driver's messages by three.
std::string withPrecision(const std::string& frag) {
    if (frag.find("precision") != std::string::npos || frag.rfind("#version", 0) == 0) return frag;
    return "#ifdef GL_ES\nprecision mediump float;\n#endif\n" + frag;
}

// The compiler's or linker's message for a shader (glGetShaderiv, glGetShaderInfoLog) or a
// program (glGetProgramiv, glGetProgramInfoLog).
template <class GetParameter, class GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    // The reported length includes the terminating zero. At least one zeroed byte is allocated, so
    // an empty log still gives a valid empty string.
    GLint len = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(len > 1 ? len : 1), '\0');
    getLog(object, len, nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + infoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Without a context this succeeds with an unlinked program, and errors in the shaders surface only
// when use() first builds it.
GLProgram* GLProgram::createWithByteArrays(const char* vertSource, const char* fragSource) {
    auto* p = createAutoreleased<GLProgram>();
    if (!p->initWithByteArrays(vertSource, fragSource)) {
        logError("shader", "%s", p->getError().c_str());
        return nullptr;
    }
    return p;
}

GLProgram::~GLProgram() { destroyGL(); }

bool GLProgram::initWithByteArrays(const char* vertSource, const char* fragSource) {
    // Checked before destroyGL(), so a null source leaves the previous program and its sources
    // intact.
    if (!vertSource || !fragSource) {
        error_ = "missing shader source";
        return false;
    }
    destroyGL();
    vert_ = vertSource;
    frag_ = withPrecision(fragSource);
    return build();
}

// Overwrites program_ without deleting it, so callers must make sure no live program is left:
// initWithByteArrays() destroys it first, and link() and use() build only when getProgram() is 0.
bool GLProgram::build() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    error_.clear();
    uniforms_.clear();
    program_ = 0;
    if (!GLContext::isAvailable()) return true;
    GLuint vs = compile(GL_VERTEX_SHADER, vert_, error_);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, frag_, error_);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Bindings take effect at the next link, so they must come before glLinkProgram. Binding a
    // name the shader lacks, such as a_color2 in the single-tint programs, is allowed and has no
    // effect.
    glBindAttribLocation(prog, ATTRIB_POSITION, ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(prog, ATTRIB_COLOR, ATTRIBUTE_NAME_COLOR);
    glBindAttribLocation(prog, ATTRIB_TEX_COORD, ATTRIBUTE_NAME_TEX_COORD);
    glBindAttribLocation(prog, ATTRIB_COLOR2, ATTRIBUTE_NAME_COLOR2);
    glLinkProgram(prog);
    glDeleteShader(vs);  // stays alive while attached
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        error_ = "link: " + infoLog(prog, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(prog);
        return false;
    }
    // The name and its generation must both be set before updateUniforms(), which goes through
    // getProgram() and would otherwise return early.
    program_ = prog;
    generation_ = GLContext::getGeneration();
    updateUniforms();
    return true;
}

bool GLProgram::link() {
    if (!GLContext::isAvailable()) return true;
    return getProgram() != 0 || build();
}

void GLProgram::updateUniforms() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    uniforms_.clear();
    if (getProgram() == 0) return;
    projectionLoc_ = glGetUniformLocation(program_, UNIFORM_NAME_PROJECTION);
    textureLoc_ = glGetUniformLocation(program_, UNIFORM_NAME_TEXTURE);
    if (textureLoc_ >= 0) {
        // glUniform1i acts on the current program, so this one is made current, and it stays so
        // afterwards.
        glUseProgram(program_);
        glUniform1i(textureLoc_, 0);
    }
}

// Nothing is deleted here, so for a program that is still live use destroyGL(). The sources
// remain, and the next use() rebuilds from them.
void GLProgram::reset() {
    program_ = 0;
    uniforms_.clear();
    projectionLoc_ = textureLoc_ = -1;
}

bool GLProgram::use(const float* projection) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (!GLContext::isAvailable()) return false;
    // After a failed build program_ stays 0, so each further call compiles again.
    if (getProgram() == 0 && !build()) return false;
    glUseProgram(program_);
    // A null projection keeps the matrix uploaded earlier. The transpose flag must be GL_FALSE in
    // GLES2, so the 16 floats have to be in column-major order.
    if (projectionLoc_ >= 0 && projection) glUniformMatrix4fv(projectionLoc_, 1, GL_FALSE, projection);
    return true;
}

int GLProgram::getAttribLocation(const std::string& name) const {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (getProgram() == 0) return -1;
    return glGetAttribLocation(program_, name.c_str());
}

int GLProgram::getUniformLocation(const std::string& name) {
    if (getProgram() == 0) return -1;
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = -1;
    {
        // The scope closes before emplace(), so only the driver call runs under it and not the
        // map's own allocation.
        const LevelArenaScope gl(false);
        loc = glGetUniformLocation(program_, name.c_str());
    }
    // Misses are stored as -1 too, so an absent uniform is looked up only once per link.
    uniforms_.emplace(name, loc);
    return loc;
}

// A program built in generation 1 reads as 0 once generation 2 is current, even though program_
// still holds a number; in the new context that number could name another object.
unsigned GLProgram::getProgram() const {
    if (program_ == 0 || !GLContext::isAvailable() || generation_ != GLContext::getGeneration()) return 0;
    return program_;
}

void GLProgram::destroyGL() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (getProgram() != 0) glDeleteProgram(program_);
    reset();
}

}  // namespace engine
