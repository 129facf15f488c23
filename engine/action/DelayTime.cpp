/*
 * Builds delays from a duration alone, so a reversed delay equals a cloned one.
 */
#include "engine/action/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

}  // namespace engine
