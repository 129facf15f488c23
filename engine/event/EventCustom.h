// EventCustom: a named event with an optional pointer the sender and listeners agree on.
#pragma once
#include <string>

#include "engine/event/Event.h"

namespace engine {

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::CUSTOM), name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* p) { userData_ = p; }

private:
    std::string name_;
    void* userData_;
};

}  // namespace engine
