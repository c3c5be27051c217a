#pragma once
// First-in first-out queue of engine objects, unbounded unless given a maximum size. The slot stage keeps
// two of them side by side, bounded to 100 entries each: the result sets the server sends and their ids.
// A full bounded queue drops what is offered (with a console line), it never pushes out older entries.
// Game thread only.

#include <climits>

#include "base/Ref.h"

namespace qx {
class Array;
}  // namespace qx

class QXQueue : public qx::Ref {
public:
    QX_CREATE_FUNC(QXQueue)
    ~QXQueue() override;

    bool init();

    // Retained by the queue until dequeued; dropped when the queue is bounded and full.
    void enqueue(qx::Ref* object);
    // The first object, autoreleased before it leaves the queue (valid until the end of the frame); nothing
    // when the queue is empty.
    qx::Ref* dequeue();
    int count() const;

    // n <= 0 changes nothing. Objects already queued stay, even above the new bound.
    void setMaxQueueSize(int n);
    void removeMaxQueueSize();
    int getMaxQueueSize() const { return _maxQueueSize; }
    bool isBounded() const { return _bounded; }

    // The owner gives the queue up: the items go at once (later calls do nothing), then its reference.
    void dealloc();

private:
    QXQueue() = default;

    qx::Array* _items = nullptr;
    int _maxQueueSize = INT_MAX;
    bool _bounded = false;
};
