/*
 * Retains its payload from construction to destruction and passes it to notifyCompletion when the
 * task executes.
 */
#include "net/CallbackTask.h"

CallbackTask::CallbackTask(qx::Ref* target, qx::SEL_CallFuncO selector, qx::Ref* payload)
    : Task(target, selector), _payload(payload) {
    QX_SAFE_RETAIN(_payload);
}

CallbackTask::~CallbackTask() {
    QX_SAFE_RELEASE(_payload);
}

void CallbackTask::onExecute() {
    notifyCompletion(_payload);
}
