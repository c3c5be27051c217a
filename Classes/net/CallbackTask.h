#pragma once
// Delivers a result to a target and selector on the game thread: the task kinds of the workers and the
// Java half's callbacks queue one on the game-thread queue, and the selector runs in a later frame.

#include "net/Task.h"

class CallbackTask : public Task {
public:
    // Keeps its own reference to the payload (may be empty) for its whole life.
    CallbackTask(qx::Ref* target, qx::SEL_CallFuncO selector, qx::Ref* payload);
    ~CallbackTask() override;

    void onExecute() override;

    qx::Ref* getPayload() const { return _payload; }

private:
    qx::Ref* _payload = nullptr;
};
