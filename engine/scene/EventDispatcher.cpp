/*
 * Keeps one list of listeners and calls those that match an event, in priority order, before the
 * dispatch call returns. Dispatch takes a sorted snapshot from collect(), then asks deliverable()
 * about each listener just before calling it, since an earlier callback may have paused, disabled
 * or removed it. Touches go first to one-by-one listeners, which can claim and swallow them, and
 * what is left goes to the all-at-once ones. add() marks a listener as registered and unregister()
 * undoes that, but whoever calls unregister() must also take the listener out of the list.
 */
#include "engine/scene/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeServices.h"
#include "engine/scene/Scene.h"

namespace engine {

struct EventDispatcher::Impl {
    // Every registered listener, in registration order. Dispatch walks a sorted snapshot of
    // RefPtrs, so adding or removing here during a dispatch never disturbs the walk.
    std::vector<RefPtr<EventListener>> listeners;
    // Nodes whose listeners are paused (Node::pause, onExit). Kept per node rather than per listener
    // so a listener added to an already paused node starts paused too.
    std::unordered_set<const Node*> pausedNodes;
    // Goes up with each registration and breaks ties between equal priorities. A listener that is
    // removed and added again gets a new number, so it counts as the newest.
    uint64_t nextOrder = 1;

    // Asked at delivery time rather than while collecting, so changes made by callbacks earlier in
    // the same dispatch take effect at once. A fixed-priority listener has no node and needs only
    // to be registered and enabled, even when no scene is running.
    bool deliverable(const EventListener* l, const Scene* runningScene) const {
        if (!l->isRegistered() || !l->isEnabled()) return false;
        if (Node* n = l->getAssociatedNode()) {
            if (!n->isRunning() || pausedNodes.count(n)) return false;
            if (!runningScene || n->getScene() != runningScene) return false;
        }
        return true;
    }

    // Drawing order of the running scene: children with negative z, the node, then the rest.
    static void numberNodes(Node* n, std::unordered_map<const Node*, size_t>& order) {
        // The first loop below stops at the first child whose z is 0 or more, so the children have
        // to be in order before it starts.
        n->sortAllChildren();
        const auto& kids = n->getChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberNodes(kids[i], order);
        // The size is read before the key is inserted, so numbering starts at 0. A node with
        // children at z -1 and 2 gives the first child 0, itself 1 and the other child 2; a higher
        // number means drawn later, nearer the front.
        order[n] = order.size();
        for (; i < kids.size(); ++i) numberNodes(kids[i], order);
    }

    // The listeners that match, in delivery order: fixed < 0, scene graph front-most first, the
    // remaining fixed ones.
    std::vector<RefPtr<EventListener>> collect(EventListener::Type type, const std::string* id, Scene* running) {
        std::vector<RefPtr<EventListener>> fixedNeg, graph, fixedPos;
        for (auto& l : listeners) {
            // A null id matches every listener of the type; custom events pass their name here.
            if (l->getType() != type || (id && l->getListenerID() != *id)) continue;
            if (l->getAssociatedNode()) graph.push_back(l);
            else if (l->getFixedPriority() < 0) fixedNeg.push_back(l);
            else fixedPos.push_back(l);
        }
        auto byFixed = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
            return a->getFixedPriority() != b->getFixedPriority() ? a->getFixedPriority() < b->getFixedPriority()
                                                                  : a->order_ < b->order_;
        };
        std::stable_sort(fixedNeg.begin(), fixedNeg.end(), byFixed);
        std::stable_sort(fixedPos.begin(), fixedPos.end(), byFixed);
        // Numbering walks the whole scene, so it is skipped when no scene-graph listener matched.
        // Without a running scene the order does not matter, because deliverable() turns those
        // listeners down anyway.
        if (!graph.empty() && running) {
            std::unordered_map<const Node*, size_t> order;
            numberNodes(running, order);
            auto rank = [&](const EventListener* l) {
                auto it = order.find(l->getAssociatedNode());
                // A node outside the running scene has no number. It is ranked 0 just to keep the
                // comparison consistent; its listener is refused at delivery.
                return it == order.end() ? size_t(0) : it->second;
            };
            std::stable_sort(graph.begin(), graph.end(),
                             [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                float ga = a->getAssociatedNode()->getGlobalZOrder(), gb = b->getAssociatedNode()->getGlobalZOrder();
                // Global z outweighs tree order: a node with global z 1 comes before one with 0
                // wherever the two sit in the scene. The comparisons are reversed with respect to
                // drawing, so what is drawn last is asked first.
                if (ga != gb) return ga > gb;
                size_t ra = rank(a.get()), rb = rank(b.get());
                return ra != rb ? ra > rb : a->order_ > b->order_;  // later listener of one node first
            });
        }
        std::vector<RefPtr<EventListener>> all;
        all.reserve(fixedNeg.size() + graph.size() + fixedPos.size());
        for (auto* part : {&fixedNeg, &graph, &fixedPos})
            for (auto& l : *part) all.push_back(l);
        return all;
    }

    // Registers a listener of `node` (null for a fixed priority one), unless it is registered
    // already or has no callback, which is logged.
    void add(EventListener* l, Node* node, int fixedPriority) {
        if (l->isRegistered()) {
            logError("event", "listener is already registered; add a clone instead");
            return;
        }
        if (!l->checkAvailable()) {
            logError("event", "listener has no callback; not added");
            return;
        }
        // These fields are written after both checks, so a refused listener keeps the state it
        // had.
        l->node_ = node;
        l->fixedPriority_ = fixedPriority;
        l->registered_ = true;
        l->order_ = nextOrder++;
        listeners.emplace_back(l);
    }

    // Clearing the flag is what makes a dispatch already under way skip this listener, since its
    // snapshot still holds a reference. The claims go too, so a listener added again later does
    // not answer for old touches.
    void unregister(EventListener* l) {
        l->registered_ = false;
        l->node_ = nullptr;
        if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
            static_cast<EventListenerTouchOneByOne*>(l)->claimed_.clear();
    }

    // Calls fn on a node before its children. fn must not change the child lists, because the loop
    // is walking them.
    static void forTargets(Node* target, bool recursive, const std::function<void(Node*)>& fn) {
        fn(target);
        if (recursive)
            for (Node* c : target->getChildren()) forTargets(c, true, fn);
    }
};

EventDispatcher::EventDispatcher() : impl_(new Impl) {}

EventDispatcher::~EventDispatcher() {
    // Listeners that others still hold are left unregistered, so they can be added to another
    // dispatcher.
    removeAllEventListeners();
    delete impl_;
}

bool EventDispatcher::blocksTouchesBehind(const Node* node) const {
    const Scene* running = NodeServices::get()->getRunningScene();
    for (const RefPtr<EventListener>& l : impl_->listeners) {
        // The node is compared first, which is cheap and rules out most listeners before the
        // fuller check. The answer follows the current state: pausing the node turns it to false.
        if (l->getAssociatedNode() != node || !impl_->deliverable(l.get(), running)) continue;
        if (auto* touch = dynamic_cast<const EventListenerTouchOneByOne*>(l.get()); touch && touch->claimsEveryTouch())
            return true;
    }
    return false;
}

bool EventDispatcher::hasTouchListener(const Node* node) const {
    const Scene* running = NodeServices::get()->getRunningScene();
    for (const RefPtr<EventListener>& l : impl_->listeners)
        if (l->getAssociatedNode() == node && impl_->deliverable(l.get(), running) &&
            dynamic_cast<const EventListenerTouchOneByOne*>(l.get()))
            return true;
    return false;
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    // The paused nodes form a set, not a count: pausing twice is undone by one resume.
    Impl::forTargets(target, recursive, [this](Node* n) { impl_->pausedNodes.insert(n); });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    Impl::forTargets(target, recursive, [this](Node* n) { impl_->pausedNodes.erase(n); });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    Impl::forTargets(target, recursive, [this](Node* n) {
        // The set holds bare addresses. One left behind could match a new node created at the same
        // address, whose listeners would then start out paused.
        impl_->pausedNodes.erase(n);
        std::erase_if(impl_->listeners, [&](const RefPtr<EventListener>& l) {
            // The node has to be compared before unregister(), which sets it to null.
            if (l->getAssociatedNode() != n) return false;
            impl_->unregister(l.get());
            return true;
        });
    });
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    impl_->add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    // 0 is the scene graph's place; a fixed listener asking for it goes just after.
    impl_->add(listener, nullptr, fixedPriority == 0 ? 1 : fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, callback);
    // The list keeps the listener registered until it is removed; the returned pointer is what
    // removeEventListener() takes.
    if (l) addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) return;
    RefPtr<EventListener> keep(listener);  // the erase below may drop the last reference
    // Unregistering comes before the erase so that a dispatch in progress, whose snapshot may
    // still contain the listener, passes over it.
    impl_->unregister(listener);
    std::erase_if(impl_->listeners, [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::erase_if(impl_->listeners, [&](const RefPtr<EventListener>& l) {
        if (l->getType() != EventListener::Type::CUSTOM || l->getListenerID() != eventName) return false;
        impl_->unregister(l.get());
        return true;
    });
}

void EventDispatcher::removeAllEventListeners() {
    // The list is detached first, so it is already empty while the listeners are being
    // unregistered; their references are dropped when this function returns.
    auto all = std::move(impl_->listeners);
    impl_->listeners.clear();
    for (auto& l : all) impl_->unregister(l.get());
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || !listener->isRegistered() || listener->getAssociatedNode()) return;
    // Takes effect from the next collect(); a snapshot being walked keeps its order. order_ is
    // unchanged, so among equals the listener still ranks by when it was registered.
    listener->fixedPriority_ = fixedPriority == 0 ? 1 : fixedPriority;
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    for (auto& l : impl_->listeners)
        if (l->getListenerID() == listenerID) return true;
    return false;
}

size_t EventDispatcher::getListenerCount() const { return impl_->listeners.size(); }

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on this stack frame, so callbacks must not keep a pointer to it after they
    // return.
    EventCustom ev(eventName, userData);
    dispatchEvent(&ev);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || !event) return;
    RefPtr<EventDispatcher> keepAlive(this);  // a callback may tear down the Director
    Scene* running = NodeServices::get()->getRunningScene();
    switch (event->getType()) {
    case Event::Type::TOUCH: dispatchTouchEvent(static_cast<EventTouch*>(event)); return;
    case Event::Type::KEYBOARD: {
        auto* key = static_cast<EventKeyboard*>(event);
        // The loop walks its own copy, so a listener added by a callback waits for the next event.
        for (auto& l : impl_->collect(EventListener::Type::KEYBOARD, nullptr, running)) {
            if (!impl_->deliverable(l.get(), running)) continue;
            auto* kl = static_cast<EventListenerKeyboard*>(l.get());
            event->setCurrentTarget(kl->getAssociatedNode());
            if (key->isPressed()) {
                if (kl->onKeyPressed) kl->onKeyPressed(key->getKeyCode(), event);
            } else if (kl->onKeyReleased) {
                kl->onKeyReleased(key->getKeyCode(), event);
            }
            if (event->isStopped()) break;
        }
        break;
    }
    case Event::Type::CUSTOM: {
        auto* custom = static_cast<EventCustom*>(event);
        for (auto& l : impl_->collect(EventListener::Type::CUSTOM, &custom->getEventName(), running)) {
            if (!impl_->deliverable(l.get(), running)) continue;
            event->setCurrentTarget(l->getAssociatedNode());
            // Called without testing for an empty function; this relies on add() having refused
            // listeners that have no callback.
            static_cast<EventListenerCustom*>(l.get())->onEvent(custom);
            if (event->isStopped()) break;
        }
        break;
    }
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    using Code = EventTouch::EventCode;
    Scene* running = NodeServices::get()->getRunningScene();
    const Code code = event->getEventCode();
    // A working copy: swallowed touches are struck from it, while the event's own list is left
    // alone.
    std::vector<Touch*> remaining = event->getTouches();

    // One-by-one listeners, touch by touch.
    auto oneByOne = impl_->collect(EventListener::Type::TOUCH_ONE_BY_ONE, nullptr, running);
    if (!oneByOne.empty()) {
        // Holding references keeps each touch alive while callbacks run, and gives the loop a list
        // that does not shrink when touches are struck from remaining.
        std::vector<RefPtr<Touch>> touches(remaining.begin(), remaining.end());
        for (auto& touch : touches) {
            bool swallowed = false;
            for (auto& l : oneByOne) {
                auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
                // claimed_ lists the touches this listener accepted when they began. Later moves,
                // ends and cancels reach it only for those, so a listener that returned false
                // hears no more of that touch.
                auto claim = std::find(tl->claimed_.begin(), tl->claimed_.end(), touch);
                const bool claimed = claim != tl->claimed_.end();
                if (!impl_->deliverable(tl, running)) {
                    // A claimer that went away (paused, removed from the scene) loses its touch.
                    if (claimed && code != Code::BEGAN) tl->claimed_.erase(claim);
                    continue;
                }
                event->setCurrentTarget(tl->getAssociatedNode());
                bool took = false;
                if (code == Code::BEGAN) {
                    if (tl->onTouchBegan && tl->onTouchBegan(touch.get(), event)) {
                        // The callback may have removed its own listener. unregister() has then
                        // already emptied the claims, and adding one now would leave it behind;
                        // the touch still counts as taken for swallowing.
                        if (tl->isRegistered()) tl->claimed_.push_back(touch);
                        took = true;
                    }
                } else if (claimed) {
                    took = true;
                    if (code == Code::MOVED) {
                        if (tl->onTouchMoved) tl->onTouchMoved(touch.get(), event);
                    } else {
                        // The claim ends before the callback so a callback that re-enters sees it gone.
                        tl->claimed_.erase(claim);
                        if (code == Code::ENDED && tl->onTouchEnded) tl->onTouchEnded(touch.get(), event);
                        if (code == Code::CANCELLED && tl->onTouchCancelled) tl->onTouchCancelled(touch.get(), event);
                    }
                }
                // Stopping ends the whole event: the remaining touches and the all-at-once
                // listeners are not served either.
                if (event->isStopped()) {
                    event->setCurrentTarget(nullptr);
                    return;
                }
                if (took && tl->isSwallowTouches()) {
                    swallowed = true;
                    break;
                }
            }
            // With touches A and B and a swallowing listener that takes only A, remaining becomes
            // just B, and that is what the all-at-once listeners receive.
            if (swallowed) std::erase(remaining, touch.get());
        }
    }
    if (remaining.empty()) {
        event->setCurrentTarget(nullptr);
        return;
    }

    // All-at-once listeners get what was not swallowed.
    for (auto& l : impl_->collect(EventListener::Type::TOUCH_ALL_AT_ONCE, nullptr, running)) {
        if (!impl_->deliverable(l.get(), running)) continue;
        auto* al = static_cast<EventListenerTouchAllAtOnce*>(l.get());
        event->setCurrentTarget(al->getAssociatedNode());
        const EventListenerTouchAllAtOnce::Callback* cb = nullptr;
        // Points at the listener's own function, which may be empty and is then skipped. A new
        // event code needs a case here, since cb is dereferenced below.
        switch (code) {
        case Code::BEGAN: cb = &al->onTouchesBegan; break;
        case Code::MOVED: cb = &al->onTouchesMoved; break;
        case Code::ENDED: cb = &al->onTouchesEnded; break;
        case Code::CANCELLED: cb = &al->onTouchesCancelled; break;
        }
        if (*cb) (*cb)(remaining, event);
        if (event->isStopped()) break;
    }
    event->setCurrentTarget(nullptr);
}

}  // namespace engine
