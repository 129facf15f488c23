/*
 * Builds a scene node the size of the window and works out a readable name for it from C++ runtime
 * type information, turning to its children when the scene has no class of its own.
 */
#include "engine/scene/Scene.h"

#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/scene/NodeServices.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(NodeServices::get()->getWinSize());
    return true;
}

std::string demangledClassName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : type.name();
    // __cxa_demangle returns a malloc'ed buffer, so it is freed here; free accepts the null left
    // by a failure.
    std::free(raw);
    // Drop namespaces (engine::Scene -> Scene) but not template arguments.
    size_t cut = name.find('<');
    // Searching back from the first '<' ignores any "::" inside template arguments:
    // a::Box<b::Item> becomes Box<b::Item>.
    size_t colon = name.rfind("::", cut == std::string::npos ? std::string::npos : cut);
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string Scene::getSceneName() const {
    if (typeid(*this) != typeid(Scene)) return demangledClassName(typeid(*this));
    for (const Node* child : children_)
        if (typeid(*child) != typeid(Node)) return demangledClassName(typeid(*child));
    return "Scene";
}

}  // namespace engine
