#include "tools/QXStack.h"

#include <new>

#include "data/Array.h"

using namespace qx;

QXStack::~QXStack() {
    QX_SAFE_RELEASE_NULL(_items);
}

bool QXStack::init() {
    if (_items) return true;
    // Owned by the container alone (not left in the frame's pool), so the items go when it lets go.
    _items = new (std::nothrow) Array();
    return _items != nullptr;
}

void QXStack::push(Ref* object) {
    if (_items) _items->addObject(object);
}

Ref* QXStack::pop() {
    if (!_items || _items->count() == 0) return nullptr;
    Ref* object = _items->lastObject();
    object->retain();
    object->autorelease();
    _items->removeLastObject();
    return object;
}

void QXStack::clear() {
    if (_items) _items->removeAllObjects();
}

int QXStack::count() const {
    return _items ? static_cast<int>(_items->count()) : 0;
}

void QXStack::dealloc() {
    QX_SAFE_RELEASE_NULL(_items);
    release();
}
