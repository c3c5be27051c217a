#pragma once
// Last-in first-out stack of engine objects, the queue's counterpart. Game thread only.

#include "base/Ref.h"

namespace qx {
class Array;
}  // namespace qx

class QXStack : public qx::Ref {
public:
    QX_CREATE_FUNC(QXStack)
    ~QXStack() override;

    bool init();

    // Retained by the stack until popped or cleared.
    void push(qx::Ref* object);
    // The last object pushed, autoreleased before it leaves the stack; nothing when the stack is empty.
    qx::Ref* pop();
    void clear();
    int count() const;

    // The owner gives the stack up: the items go at once, then its reference. The items are released
    // exactly once, whichever way the stack ends.
    void dealloc();

private:
    QXStack() = default;

    qx::Array* _items = nullptr;
};
