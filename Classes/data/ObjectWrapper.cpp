/*
 * Each wrapper gets its value before it is autoreleased and returned, so a caller that keeps it
 * must retain it; a failed allocation gives nullptr.
 */
#include "data/ObjectWrapper.h"

#include <new>

ObjectWrapper* ObjectWrapper::createWithObjects(std::vector<qx::Ref*> objects) {
    auto* wrapper = new (std::nothrow) ObjectWrapper();
    if (!wrapper) return nullptr;
    wrapper->_objects = std::move(objects);
    wrapper->autorelease();
    return wrapper;
}

ObjectWrapper* ObjectWrapper::createWithPoint(const qx::Vec2& point) {
    auto* wrapper = new (std::nothrow) ObjectWrapper();
    if (!wrapper) return nullptr;
    wrapper->_point = point;
    wrapper->autorelease();
    return wrapper;
}
