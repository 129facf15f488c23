// AnimationCache: frame animations kept by name, so one built at load time can be played by many
// sprites later. Created on first use; the Director's teardown (or a test) destroys it.
#pragma once
#include <string>
#include <unordered_map>

#include "engine/action/Animation.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    void addAnimation(Animation* animation, const std::string& name);  // replaces one of that name
    Animation* getAnimation(const std::string& name) const;            // null when unknown
    void removeAnimation(const std::string& name);
    size_t size() const { return animations_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
