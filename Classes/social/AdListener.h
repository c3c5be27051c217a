#pragma once
// The listener of one ad started through AdsManager: three callbacks, each empty until set. AdsManager holds
// the listener of the ad on screen (one reference) until the ad closes or fails to open. Game thread only.

#include <functional>

#include "base/Ref.h"

class AdListener : public qx::Ref {
public:
    using Callback = std::function<void()>;
    using ClosedCallback = std::function<void(bool success)>;

    // A new, autoreleased listener with empty callbacks; nullptr when it cannot be allocated.
    static AdListener* create();

    void setOpenedCallback(Callback callback) { openedCallback = std::move(callback); }
    void setOpenFailedCallback(Callback callback) { openFailedCallback = std::move(callback); }
    void setClosedCallback(ClosedCallback callback) { closedCallback = std::move(callback); }

    // Each calls its callback when one is set.
    void notifyOpened();
    void notifyOpenFailed();
    void notifyClosed(bool success);

    Callback openedCallback;
    Callback openFailedCallback;
    ClosedCallback closedCallback;

private:
    AdListener() = default;
};
