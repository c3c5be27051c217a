/*
 * Ends object lifetimes: the last release deletes the object, or queues it in a locked list while
 * the scheduler has it marked, until freeDeferred runs. Autorelease instead hands the caller's
 * reference to a pool, which gives it up in clear. The pool takes no lock.
 */
#include "base/Ref.h"

#include <cassert>
#include <mutex>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"

namespace qx {
namespace {

std::mutex s_deferredMutex;
std::vector<Ref*> s_deferred;

}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
    assert(getReferenceCount() > 0 && "retain of a freed object");
    _referenceCount.fetch_add(1, std::memory_order_relaxed);
}

void Ref::release() {
    // The old count comes back, so 1 means none remain.
    unsigned int before = _referenceCount.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "release of a freed object");
    if (before == 1) {
        // The count's acquire ordering makes the rendering thread's mark visible here when its release came
        // before this one; a mark cleared (release) means the scheduler is done with the object.
        if (_schedulerCalls.load(std::memory_order_acquire) != 0) {
            std::lock_guard<std::mutex> lock(s_deferredMutex);
            s_deferred.push_back(this);
            return;
        }
        delete this;
    }
}

void Ref::freeDeferred() {
    for (;;) {
        std::vector<Ref*> dead;
        {
            std::lock_guard<std::mutex> lock(s_deferredMutex);
            if (s_deferred.empty()) return;
            // Deleting happens after the lock is dropped, because a destructor may release another
            // marked object and re-enter the mutex.
            dead.swap(s_deferred);
        }
        for (Ref* obj : dead) delete obj;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::clear() {
    std::vector<Ref*> draining;
    // Destructors run below may autorelease more objects; those wait in the emptied list for the
    // next clear.
    draining.swap(_objects);
    for (Ref* obj : draining) {
        obj->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    for (const Ref* obj : _objects) {
        if (obj == object) return true;
    }
    return false;
}

}  // namespace qx
