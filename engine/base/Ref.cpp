#include "engine/base/Ref.h"

namespace engine {

void Ref::release() {
    assert(refCount_ > 0 && "release of a dead object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::clear() {
    // Releasing may destroy objects whose destructors autorelease others; those land in the
    // fresh list and wait for the next drain.
    draining_.swap(objects_);
    for (Ref* r : draining_) r->release();
    draining_.clear();
}

}  // namespace engine
