// Scene: the root of what the Director runs. Sized to the visible area, anchored at its origin.
#pragma once
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
