// A fragment-shader effect that sprites can draw through: the program built from the engine's
// position-texture-colour vertex shader and a fragment shader file, and the program state sprites
// use. The fragment source is kept so that the program can be rebuilt when the graphics context is
// lost and recreated (the app coming back from the background), which the renderer announces.
#pragma once
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class EventListenerCustom;
class GLProgramState;
class Sprite;
}  // namespace engine

class Effect : public engine::Ref {
public:
    Effect();
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // Called when the effect is attached to a sprite; nothing by default.
    virtual void setTarget(engine::Sprite* sprite);

    engine::GLProgramState* getGLProgramState() const { return programState_; }
    const std::string& getFragmentSource() const { return fragSource_; }
    // How many times the program was rebuilt after a context recreation.
    int rebuilds() const { return rebuilds_; }

protected:
    // Builds the program from the fragment shader file (resolved through the file utilities).
    // False when the file is missing or no program state could be made.
    bool initGLProgramState(const std::string& fragmentFile);

private:
    void rebuild();

    engine::GLProgramState* programState_ = nullptr;  // retained
    std::string fragSource_;
    engine::EventListenerCustom* listener_ = nullptr;
    int rebuilds_ = 0;
};
