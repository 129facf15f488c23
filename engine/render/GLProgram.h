// GLProgram: a vertex + fragment shader pair linked into a GL program.
//
// Our vertex stream carries positions already in world (design) space, so the built-in vertex
// shader applies no model-view matrix, only the projection of the design area:
//     attribute vec2 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;
//     uniform mat4 u_projection;
//     varying vec4 v_color; varying vec2 v_texCoord;
// A custom fragment shader written against it sees v_color (premultiplied vertex colour),
// v_texCoord and the sampler u_texture (unit 0), e.g.
//     void main() { vec4 c = texture2D(u_texture, v_texCoord) * v_color; ... }
// A default float precision is put in front of fragment sources that declare none.
//
// The sources are kept, so a program whose context was lost is rebuilt the next time it is used;
// the event "event_renderer_recreated" tells owners who want to rebuild (and refresh uniforms)
// themselves. Without a GL context a program is a valid object that links nothing.
#pragma once
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class GLProgram : public Ref {
public:
    // Built-in programs in GLProgramCache.
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR = "position_texture_color";
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST = "position_texture_color_alpha_test";
    // Sources of the built-in position-texture-colour program (no model-view, see above).
    static const char* const kPositionTextureColorVert;
    static const char* const kPositionTextureColorFrag;
    static const char* const kPositionTextureColorAlphaTestFrag;  // discards alpha <= u_alphaValue
    // Two-colour tint: a second vertex colour a_color2 (v_dark) fills in where the texture is
    // dark, the first (v_light) multiplies it as usual. v_dark.a says whether the texture's
    // colours are premultiplied (1) or straight (0).
    static constexpr const char* SHADER_POSITION_TEXTURE_TWO_COLOR = "position_texture_two_color";
    static const char* const kPositionTextureTwoColorVert;
    static const char* const kPositionTextureTwoColorFrag;

    // Fixed attribute slots, bound before linking.
    enum : unsigned { ATTRIB_POSITION = 0, ATTRIB_COLOR = 1, ATTRIB_TEX_COORD = 2, ATTRIB_COLOR2 = 3 };
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_COLOR2 = "a_color2";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* UNIFORM_NAME_PROJECTION = "u_projection";
    static constexpr const char* UNIFORM_NAME_TEXTURE = "u_texture";
    static constexpr const char* UNIFORM_NAME_ALPHA_VALUE = "u_alphaValue";

    // Compiles and links (when a context exists); null + a log line with the GL message on failure.
    static GLProgram* createWithByteArrays(const char* vertSource, const char* fragSource);
    GLProgram() = default;
    ~GLProgram() override;
    bool init() { return true; }

    // Keeps the sources, compiles and links. False (and getError()) when either fails.
    bool initWithByteArrays(const char* vertSource, const char* fragSource);
    // Links the compiled shaders (initWithByteArrays already did; kept for callers that rebuild
    // step by step: reset(), initWithByteArrays(), link(), updateUniforms()).
    bool link();
    // Looks the built-in uniform locations up again after a (re)link.
    void updateUniforms();
    // Forgets the GL objects (of a lost context: they are not deleted).
    void reset();

    // Makes the program current (rebuilding it first if its context was lost) and sets the
    // projection when it changed. False when there is no usable program.
    bool use(const float* projection4x4);

    int getAttribLocation(const std::string& name) const;
    int getUniformLocation(const std::string& name);
    unsigned getProgram() const;
    bool isLinked() const { return getProgram() != 0; }
    const std::string& getError() const { return error_; }
    const std::string& getVertexSource() const { return vert_; }
    const std::string& getFragmentSource() const { return frag_; }

private:
    bool build();
    void destroyGL();

    std::string vert_, frag_, error_;
    unsigned program_ = 0;
    uint64_t generation_ = 0;
    int projectionLoc_ = -1, textureLoc_ = -1;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
