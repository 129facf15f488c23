// Scene: the root of what the Director runs. Sized to the visible area, anchored at its origin.
#pragma once
#include <string>
#include <typeinfo>

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // The name the Director logs ("scene <name>") when the scene starts running: the class name of
    // the scene, or, for a plain Scene, of the first child that is not a plain Node (scenes are
    // usually a Scene holding one layer, and the layer is what tells them apart).
    virtual std::string getSceneName() const;
};

// The unqualified, demangled class name of an object's dynamic type ("GameLayer", "Scene").
std::string demangledClassName(const std::type_info& type);

}  // namespace engine
