#include "tools/QXStack.h"

#include "data/Array.h"

using namespace qx;

QXStack::~QXStack() {
    QX_SAFE_RELEASE_NULL(_items);
}

bool QXStack::init() {
    if (_items) return true;
    _items = Array::create();
    QX_SAFE_RETAIN(_items);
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
