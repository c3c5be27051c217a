#pragma once
// Reference-counted base object of every engine and game object.
//
// Ownership rules (one way to do it everywhere):
//  - `new` gives a count of 1 owned by the caller.
//  - `create()` functions are new + init + autorelease: the object lives until the end of the frame
//    unless somebody retains it (a parent node, a container, an action, a schedule).
//  - `copy()` returns a new autoreleased object, like `create()`.
// Counts are atomic because worker threads retain task targets and results; `autorelease` is only
// legal on the rendering thread (the pool is drained there once per frame).
//
// The scheduler does not retain a target around its callback (an atomic operation per target per frame):
// it marks the target as in a call instead, and an object whose last reference goes while it is marked (its
// own callback removing it, or a worker's release meanwhile) is freed once the scheduler's pass is over.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qx {

class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount.load(std::memory_order_relaxed); }

    // Deep copy, autoreleased; nullptr for objects that cannot be copied.
    virtual Ref* copy() const { return nullptr; }
    // Value equality for value objects; identity for everything else.
    virtual bool isEqual(const Ref* other) const { return this == other; }
    // Per-frame hook of scheduleUpdateForTarget.
    virtual void update(float dt) { (void)dt; }

protected:
    Ref() = default;
    Ref(const Ref&) : _referenceCount(1) {}
    Ref& operator=(const Ref&) { return *this; }

private:
    friend class Scheduler;
    // The scheduler's marks, set and cleared by the rendering thread only (so plain loads and stores, no
    // read-modify-write); read by whichever thread drops the last reference.
    void enterSchedulerCall() {
        _schedulerCalls.store(static_cast<uint16_t>(_schedulerCalls.load(std::memory_order_relaxed) + 1),
                              std::memory_order_relaxed);
    }
    void leaveSchedulerCall() {
        _schedulerCalls.store(static_cast<uint16_t>(_schedulerCalls.load(std::memory_order_relaxed) - 1),
                              std::memory_order_release);
    }
    // Frees the objects whose last reference went while they were marked; on the rendering thread, after a
    // pass.
    static void freeDeferred();

    std::atomic<unsigned int> _referenceCount{1};
    std::atomic<uint16_t> _schedulerCalls{0};
};

// Keeps a pointer retained for the lifetime of a scope or a member.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() {
        if (_p) _p->release();
    }
    RefPtr& operator=(T* p) {
        if (p) p->retain();
        if (_p) _p->release();
        _p = p;
        return *this;
    }
    RefPtr& operator=(const RefPtr& o) { return *this = o._p; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            if (_p) _p->release();
            _p = o._p;
            o._p = nullptr;
        }
        return *this;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset() {
        if (_p) _p->release();
        _p = nullptr;
    }

private:
    T* _p = nullptr;
};

// Two-phase construction used by every class: allocate, init, autorelease (or nothing when init fails).
template <typename T, typename... Args>
T* createWith(T* obj, Args&&... args) {
    if (obj && obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

#define QX_CREATE_FUNC(T)                \
    static T* create() {                 \
        T* obj = new (std::nothrow) T(); \
        if (obj && obj->init()) {        \
            obj->autorelease();          \
            return obj;                  \
        }                                \
        delete obj;                      \
        return nullptr;                  \
    }

#define QX_SAFE_RELEASE(p)  \
    do {                    \
        if (p) {            \
            (p)->release(); \
        }                   \
    } while (0)
#define QX_SAFE_RELEASE_NULL(p) \
    do {                        \
        if (p) {                \
            (p)->release();     \
            (p) = nullptr;      \
        }                       \
    } while (0)
#define QX_SAFE_RETAIN(p)  \
    do {                   \
        if (p) {           \
            (p)->retain(); \
        }                  \
    } while (0)

}  // namespace qx

#include <new>
