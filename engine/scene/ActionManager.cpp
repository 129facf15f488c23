#include "engine/scene/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// Per target: its running actions in the order they were added, and whether it is paused.
// Targets are stepped in the order they first got an action (or were paused), so a run is
// deterministic whatever the node addresses are.
//
// While update() runs nothing is erased: removed actions leave a null slot and go to a graveyard
// that keeps them alive until the frame's stepping is over (a CallFunc may remove the very
// sequence that is calling it), and dropped targets are only marked. The sweep at the end of
// update() compacts. Removing an action does not call its stop(); it only forgets its target.
struct ActionManager::Impl {
    struct Element {
        Node* target = nullptr;        // null once the target was dropped
        std::vector<Action*> actions;  // retained; null slots while updating
        bool paused = false;
        bool hasHoles = false;
    };

    std::vector<Element*> order;
    std::unordered_map<const Node*, Element*> byTarget;
    std::vector<Action*> graveyard;
    bool updating = false;
    bool needsSweep = false;

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    Element* findOrCreate(Node* target, bool paused) {
        if (Element* e = find(target)) return e;
        auto* e = new Element;
        e->target = target;
        e->paused = paused;
        order.push_back(e);
        byTarget.emplace(target, e);
        return e;
    }

    // A removed action forgets its target (without stop(): the target may be in its destructor),
    // so a container that removed itself from inside a child's call ends there.
    void releaseAction(Action* a) {
        a->setTarget(nullptr);
        if (updating) graveyard.push_back(a);
        else a->release();
    }

    void removeAt(Element* e, size_t i) {
        Action* a = e->actions[i];
        if (updating) {
            e->actions[i] = nullptr;
            e->hasHoles = true;
            needsSweep = true;
        } else {
            e->actions.erase(e->actions.begin() + static_cast<std::ptrdiff_t>(i));
        }
        releaseAction(a);
        if (!updating) dropIfIdle(e);
    }

    // An element with no actions and no pause to remember is dropped.
    void dropIfIdle(Element* e) {
        if (!e->target || e->paused) return;
        for (Action* a : e->actions)
            if (a) return;
        drop(e);
    }

    void drop(Element* e) {
        byTarget.erase(e->target);
        e->target = nullptr;
        if (updating) {
            // The vector keeps its length: update() may be walking it.
            for (Action*& a : e->actions)
                if (a) {
                    releaseAction(a);
                    a = nullptr;
                }
            needsSweep = true;
        } else {
            for (Action* a : e->actions)
                if (a) releaseAction(a);
            order.erase(std::find(order.begin(), order.end(), e));
            delete e;
        }
    }

    // After an update: close the holes, forget idle targets, delete dropped elements.
    void sweep() {
        for (Element* e : order) {
            if (!e->target) continue;
            if (e->hasHoles) {
                e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
                e->hasHoles = false;
            }
            if (e->actions.empty() && !e->paused) {
                byTarget.erase(e->target);
                e->target = nullptr;
            }
        }
        auto dead = std::stable_partition(order.begin(), order.end(), [](Element* e) { return e->target != nullptr; });
        for (auto it = dead; it != order.end(); ++it) delete *it;
        order.erase(dead, order.end());
        needsSweep = false;
    }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Impl::Element* e = impl_->findOrCreate(target, paused);
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        logError("action", "the action is already running on this node");
        return;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl::Element* e = impl_->find(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it != e->actions.end()) impl_->removeAt(e, static_cast<size_t>(it - e->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            impl_->removeAt(e, i);
            return;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    // Collect first: removing outside an update may drop the element itself.
    std::vector<Action*> doomed;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) doomed.push_back(a);
    for (Action* a : doomed) removeAction(a);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Impl::Element* e = impl_->find(target)) impl_->drop(e);
}

void ActionManager::removeAllActions() {
    std::vector<Impl::Element*> all;
    for (Impl::Element* e : impl_->order)
        if (e->target) all.push_back(e);
    for (Impl::Element* e : all) impl_->drop(e);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Impl::Element* e = impl_->find(target))
        for (Action* a : e->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Impl::Element* e = impl_->find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (Impl::Element* e : impl_->order)
        if (e->target) n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) impl_->findOrCreate(target, true)->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    Impl::Element* e = impl_->find(target);
    if (!e) return;
    e->paused = false;
    if (impl_->updating) impl_->needsSweep = true;
    else impl_->dropIfIdle(e);
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    if (m.updating) return;  // a nested update from inside an action would step twice
    m.updating = true;
    // Targets and actions added during this update wait for the next one.
    const size_t elements = m.order.size();
    for (size_t i = 0; i < elements; ++i) {
        Impl::Element* e = m.order[i];
        if (!e->target || e->paused) continue;
        // Keep the node alive while its actions run: a CallFunc may remove it from its parent.
        RefPtr<Node> hold(e->target);
        const size_t count = e->actions.size();
        for (size_t j = 0; j < count && e->target && !e->paused; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            a->step(dt);
            if (e->actions[j] != a) continue;  // removed while stepping
            if (a->isDone()) {
                a->stop();
                if (e->actions[j] == a) m.removeAt(e, j);
            }
        }
    }
    m.updating = false;
    if (m.needsSweep) m.sweep();
    std::vector<Action*> dead;
    dead.swap(m.graveyard);
    for (Action* a : dead) a->release();
}

}  // namespace engine
