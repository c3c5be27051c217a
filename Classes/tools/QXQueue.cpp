#include "tools/QXQueue.h"

#include <new>

#include "base/Log.h"
#include "data/Array.h"

using namespace qx;

QXQueue::~QXQueue() {
    QX_SAFE_RELEASE_NULL(_items);
}

bool QXQueue::init() {
    if (_items) return true;
    // Owned by the container alone (not left in the frame's pool), so the items go when it lets go.
    _items = new (std::nothrow) Array();
    removeMaxQueueSize();
    return _items != nullptr;
}

void QXQueue::enqueue(Ref* object) {
    if (!_items) return;
    if (_bounded && count() >= _maxQueueSize) {
        qx::log("trying to enqueue to a full size queue with max size allowed : %d", _maxQueueSize);
        return;
    }
    _items->addObject(object);
}

Ref* QXQueue::dequeue() {
    if (!_items || _items->count() == 0) return nullptr;
    Ref* object = _items->objectAtIndex(0);
    // The array's reference may be the last one: hand the object to the pool before letting go of it.
    object->retain();
    object->autorelease();
    _items->removeObjectAtIndex(0);
    return object;
}

int QXQueue::count() const {
    return _items ? static_cast<int>(_items->count()) : 0;
}

void QXQueue::setMaxQueueSize(int n) {
    if (n <= 0) return;
    _maxQueueSize = n;
    _bounded = true;
}

void QXQueue::removeMaxQueueSize() {
    _maxQueueSize = INT_MAX;
    _bounded = false;
}

void QXQueue::dealloc() {
    QX_SAFE_RELEASE_NULL(_items);
    release();
}
