// Spawn: runs actions at the same time; its duration is the longest of theirs. A shorter child
// is finished (brought to its end and stopped) once, when its own time is up.
#pragma once
#include <type_traits>
#include <vector>

#include "engine/action/ActionInterval.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // Spawn::create(a, b, c) — null entries are skipped, so a trailing nullptr is harmless.
    template <class... A>
    requires(std::is_convertible_v<A, FiniteTimeAction*>&&...) static Spawn* create(A... actions) {
        return createWithVector(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return actions_; }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<char> finished_;  // per child, in this run
};

}  // namespace engine
