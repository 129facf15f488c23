/*
 * Keeps one maker pointer for the program; get calls it each time, or returns null.
 */
#include "engine/scene/NodeServices.h"

namespace engine {

namespace {
NodeServices* (*gMake)() = nullptr;
}  // namespace

NodeServices* NodeServices::get() { return gMake ? gMake() : nullptr; }

void NodeServices::setMaker(NodeServices* (*make)()) { gMake = make; }

}  // namespace engine
