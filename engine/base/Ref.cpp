#include "base/Ref.h"

#include <cassert>

#include "base/AutoreleasePool.h"
#include "base/Log.h"

namespace qx {

Ref::~Ref() = default;

void Ref::retain() {
    assert(getReferenceCount() > 0 && "retain of a freed object");
    _referenceCount.fetch_add(1, std::memory_order_relaxed);
}

void Ref::release() {
    unsigned int before = _referenceCount.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "release of a freed object");
    if (before == 1) {
        delete this;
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
