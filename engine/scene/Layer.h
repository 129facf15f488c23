// Layer: a full-screen container (the visible design area), origin at its position. Scenes hold
// layers; dialogs and menus are layers over them.
#pragma once
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
