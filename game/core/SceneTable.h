// The screens a run can be started at by name (--scene NAME[:ARG]) and the screens other screens
// open when they exist: one row per screen. A row builds a scene; a row for a layer shown over
// another screen (the shop, the hero and weapon pop-ups) builds the scene it sits on with the
// layer opened. Screens that come later add their row here, and the buttons that lead to them
// start working.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine

class SceneTable {
public:
    struct Row {
        std::string name;
        std::string argHelp;                           // "" when the row takes no argument
        std::function<engine::Scene*(int arg)> scene;  // the scene to start at
        std::function<engine::Node*(int page)> layer;  // the layer alone (null: a scene only)
    };
    static const std::vector<Row>& rows();
    static const Row* find(const std::string& name);
    // "A, B:N, C" for the help text.
    static std::string names();

    // Checks "NAME" or "NAME:N" and remembers it as the scene the run starts at. False + why.
    static bool request(const std::string& text, std::string& error);
    // The requested scene, built now (null when none was asked for). Asked once.
    static engine::Scene* takeRequested();
    // The screen --scene asked for ("" when none).
    static std::string requestedName();
    // The named layer, when its screen exists (null otherwise), opened on `page` when it has
    // pages (the shop's tabs, 1 to 3; 0 its first).
    static engine::Node* createLayer(const std::string& name, int page = 0);
    static void reset();
};
