/*
 * Keeps Ref pointers in a vector and holds one retain per entry, so an object added twice is
 * retained twice. Adding retains, removal releases, and reads lend the pointer without a retain.
 * Removal takes entries out of the vector before releasing them, since a release may run a
 * destructor that comes back to this array. The factories return autoreleased arrays, which a
 * caller must retain to keep.
 */
#include "data/Array.h"

#include <new>

#include "base/Log.h"

namespace qx {

namespace {

// Runs on a list already detached from its array, so a destructor that changes the array cannot
// upset this loop.
void releaseAll(std::vector<Ref*>& objects) {
    for (Ref* obj : objects) obj->release();
}

}  // namespace

Array::~Array() {
    // Taken out first: an element's destructor may still look at this array.
    std::vector<Ref*> objects;
    objects.swap(_objects);
    releaseAll(objects);
}

Array* Array::create() {
    Array* obj = new (std::nothrow) Array();
    if (obj) obj->autorelease();
    return obj;
}

Array* Array::createWithCapacity(size_t capacity) {
    Array* obj = create();
    if (obj) obj->_objects.reserve(capacity);
    return obj;
}

Array* Array::createWithObject(Ref* object) {
    Array* obj = create();
    // A null object is logged by addObject, and the result is then an empty array, not nullptr.
    if (obj) obj->addObject(object);
    return obj;
}

void Array::addObject(Ref* object) {
    if (!object) {
        log("Array::addObject - null object ignored");
        return;
    }
    if (object == this) {
        log("Array::addObject - an array cannot hold itself");
        return;
    }
    object->retain();
    _objects.push_back(object);
}

void Array::insertObject(Ref* object, size_t index) {
    if (!object) {
        log("Array::insertObject - null object ignored");
        return;
    }
    if (object == this) {
        log("Array::insertObject - an array cannot hold itself");
        return;
    }
    // With 3 entries, index 3 appends and index 4 is refused.
    if (index > _objects.size()) {
        log("Array::insertObject - index %zu beyond count %zu", index, _objects.size());
        return;
    }
    object->retain();
    _objects.insert(_objects.begin() + static_cast<std::ptrdiff_t>(index), object);
}

void Array::removeObject(Ref* object) {
    // A null or absent object gives kNotFound and is passed over without a log, unlike a bad
    // index.
    size_t index = indexOfObject(object);
    if (index != kNotFound) removeObjectAtIndex(index);
}

void Array::removeObjectAtIndex(size_t index) {
    if (index >= _objects.size()) {
        log("Array::removeObjectAtIndex - index %zu beyond count %zu", index, _objects.size());
        return;
    }
    Ref* obj = _objects[index];
    // Erased before the release so that the array is consistent if the release frees the object.
    _objects.erase(_objects.begin() + static_cast<std::ptrdiff_t>(index));
    obj->release();
}

void Array::removeLastObject() {
    // Tested first because size() is unsigned: 0 - 1 would wrap to the largest size_t.
    if (_objects.empty()) {
        log("Array::removeLastObject - empty array");
        return;
    }
    removeObjectAtIndex(_objects.size() - 1);
}

void Array::removeAllObjects() {
    std::vector<Ref*> objects;
    objects.swap(_objects);
    releaseAll(objects);
}

Ref* Array::objectAtIndex(size_t index) const {
    if (index >= _objects.size()) {
        log("Array::objectAtIndex - index %zu beyond count %zu", index, _objects.size());
        return nullptr;
    }
    return _objects[index];
}

Ref* Array::lastObject() const {
    return _objects.empty() ? nullptr : _objects.back();
}

size_t Array::indexOfObject(const Ref* object) const {
    if (!object) return kNotFound;
    for (size_t i = 0; i < _objects.size(); ++i) {
        if (_objects[i] == object) return i;
    }
    return kNotFound;
}

bool Array::isEqualToArray(const Array* other) const {
    if (!other) return false;
    if (other == this) return true;
    if (other->_objects.size() != _objects.size()) return false;
    for (size_t i = 0; i < _objects.size(); ++i) {
        if (!_objects[i]->isEqual(other->_objects[i])) return false;
    }
    return true;
}

Array* Array::copy() const {
    Array* result = createWithCapacity(_objects.size());
    if (!result) return nullptr;
    for (Ref* obj : _objects) {
        Ref* c = obj->copy();
        // An element without a copy ends up in both arrays, each with its own retain, so a change
        // to it shows in both.
        result->addObject(c ? c : obj);
    }
    return result;
}

}  // namespace qx
