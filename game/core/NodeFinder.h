// Finding what is on screen by name, for scripts and tests that press menu and dialog buttons
// the way a finger would.
#pragma once
#include <string>
#include <vector>

namespace engine {
class Node;
}

class NodeFinder {
public:
    // The front-most node named `name` in the running scene (or under `root`) that is shown: it
    // and all its parents visible. Null when there is none.
    static engine::Node* frontMost(const std::string& name, engine::Node* root = nullptr);
    // The world point at the middle of a node's box: where a finger taps it.
    static void centreOf(const engine::Node* node, float& x, float& y);
    // Queues a touch down and up at the middle of frontMost(name) as touch 9; false (and a log
    // line) when there is no such node.
    static bool queueTap(const std::string& name);
    // The names a tap can reach in the running scene: every shown, enabled, named button, the
    // front-most first, each once.
    static std::vector<std::string> tapNames();
    // Prints "taps <screen>: <name> <name> ..." on stdout (--list-taps, a script's list-taps).
    static void printTaps();
};
