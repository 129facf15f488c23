// Intrusive reference counting for engine objects. Factories (create...) hand back an
// auto-released object: the pool releases it at the end of the frame unless someone retained it.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

public:
    virtual ~Ref() = default;

private:
    uint32_t refCount_ = 1;
};

// Holds auto-released objects until the Director drains it once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* r) { objects_.push_back(r); }
    void clear();  // releases every object added since the last clear
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

// A strong reference. Copying retains, destruction releases.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) {
        if (p_) p_->retain();
    }
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(const RefPtr& o) {
        reset(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            if (p_) p_->release();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

// Allocates T, runs init(args...) and returns it auto-released, or nullptr when init fails.
// The usual body of a `create` factory.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace engine
