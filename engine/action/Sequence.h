// Sequence: runs actions one after another; its duration is the sum of theirs. Every child is
// started, brought to its end state and stopped exactly once per run of the sequence, in order,
// even when one frame passes over several of them; an instant child fires in the frame the
// sequence's clock reaches its place. The clock only moves forward across children: an easing
// that dips below a boundary (back-in) keeps feeding the current child instead of replaying.
#pragma once
#include <type_traits>
#include <vector>

#include "engine/action/ActionInterval.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c) — null entries are skipped, so a trailing nullptr is harmless.
    template <class... A>
    requires(std::is_convertible_v<A, FiniteTimeAction*>&&...) static Sequence* create(A... actions) {
        return createWithVector(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return actions_; }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;  // start time of each child, seconds
    size_t current_ = 0;          // the child the clock is in
    bool currentStarted_ = false;
    bool currentFinished_ = false;  // an instant current child has fired
};

}  // namespace engine
