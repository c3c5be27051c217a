/*
 * Makes the autoreleased listener and forwards each report to its callback, skipping an empty
 * std::function because calling one would throw.
 */
#include "social/AdListener.h"

#include <new>

AdListener* AdListener::create() {
    auto* listener = new (std::nothrow) AdListener();
    if (listener) listener->autorelease();
    return listener;
}

void AdListener::notifyOpened() {
    if (openedCallback) openedCallback();
}

void AdListener::notifyOpenFailed() {
    if (openFailedCallback) openFailedCallback();
}

void AdListener::notifyClosed(bool success) {
    if (closedCallback) closedCallback(success);
}
