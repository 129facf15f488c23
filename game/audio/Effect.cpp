/*
 * Loads a fragment shader into a program, keeps it alive through one retained program state, and
 * refills that program whenever the renderer announces a new context. The constructor subscribes
 * before any shader is loaded, so rebuild() has to cope with an effect that has no state yet. The
 * destructor gives back both the state and the subscription.
 */
#include "game/audio/Effect.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/EventDispatcher.h"

Effect::Effect() {
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* events = director ? director->getEventDispatcher() : nullptr;
    if (!events) return;
    listener_ = engine::EventListenerCustom::create(engine::Renderer::EVENT_RENDERER_RECREATED,
                                                    [this](engine::EventCustom*) { rebuild(); });
    events->addEventListenerWithFixedPriority(listener_, -1);
}

Effect::~Effect() {
    if (programState_) programState_->release();
    // The listener's callback holds a bare `this`, so it has to go before the object does. The
    // director or its dispatcher may already be gone by then.
    if (listener_)
        if (engine::Director* director = engine::Director::getInstance())
            if (engine::EventDispatcher* events = director->getEventDispatcher())
                events->removeEventListener(listener_);
}

void Effect::setTarget(engine::Sprite*) {}

bool Effect::initGLProgramState(const std::string& fragmentFile) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fragmentFile);
    const std::string source = path.empty() ? std::string() : files->getStringFromFile(path);
    // A file that is not found and one that is empty both end here, before any member has changed.
    if (source.empty()) {
        engine::logError("effect", "no fragment shader \"%s\"", fragmentFile.c_str());
        return false;
    }
    // Without a GL context (the null renderer) the program is a valid object that links nothing.
    auto* program = new engine::GLProgram();
    program->initWithByteArrays(engine::GLProgram::kPositionTextureColorVert, source.c_str());
    fragSource_ = source;
    engine::GLProgramState* state = engine::GLProgramState::getOrCreateWithGLProgram(program);
    program->release();
    if (state) {
        // Retained before the old one is released, in case both are the same object.
        state->retain();
        if (programState_) programState_->release();
        programState_ = state;
    }
    return programState_ != nullptr;
}

void Effect::rebuild() {
    engine::GLProgram* program = programState_ ? programState_->getGLProgram() : nullptr;
    if (!program) return;
    // The same program object is emptied and refilled, so the state that sprites hold stays valid.
    program->reset();
    program->initWithByteArrays(engine::GLProgram::kPositionTextureColorVert, fragSource_.c_str());
    program->link();
    program->updateUniforms();
    ++rebuilds_;
}
