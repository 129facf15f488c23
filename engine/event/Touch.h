// Touch: one finger (or the mouse, touch 0) in design points, with where it started and where it was
// at the previous report. The same object follows a finger from began to ended.
#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    bool init() { return true; }
    // The first call sets the start location as well; later calls shift current into previous.
    void setTouchInfo(int id, const Vec2& location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
    bool started_ = false;
};

}  // namespace engine
