#include "social/AdsNativeHelperAdapter.h"

#include "platform/jni/AndroidLog.h"
#include "social/AdsNativeHelperDelegate.h"

namespace {

constexpr const char* kLogTag = "[AdsNativeHelper]";

}  // namespace

AdsNativeHelperAdapter* AdsNativeHelperAdapter::getInstance() {
    // Made once by whichever thread asks first (a Java thread posting or the launch); kept to process exit.
    static AdsNativeHelperAdapter* instance = new AdsNativeHelperAdapter();
    return instance;
}

void AdsNativeHelperAdapter::post(int type, int value) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(Event{type, value});
}

void AdsNativeHelperAdapter::setDelegate(AdsNativeHelperDelegate* newDelegate) {
    delegate = newDelegate;
}

void AdsNativeHelperAdapter::update() {
    if (!delegate) return;
    // The records are taken under the lock and handled without it: a delegate or a listener may call into
    // Java, and Java may post back at once from that thread.
    std::deque<Event> taken;
    {
        std::lock_guard<std::mutex> lock(mutex);
        taken.swap(events);
    }
    while (!taken.empty()) {
        if (!delegate) {
            // A delegate call dropped the delegate: the rest wait, ahead of anything posted since.
            std::lock_guard<std::mutex> lock(mutex);
            events.insert(events.begin(), taken.begin(), taken.end());
            return;
        }
        const Event event = taken.front();
        taken.pop_front();
        handle(event);
    }
}

size_t AdsNativeHelperAdapter::pendingCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return events.size();
}

void AdsNativeHelperAdapter::clear() {
    std::lock_guard<std::mutex> lock(mutex);
    events.clear();
}

void AdsNativeHelperAdapter::handle(const Event& event) {
    switch (event.type) {
        case AD_OPENED:
            qx::androidLogInfo(kLogTag, "onAdOpened");
            delegate->onAdOpened();
            break;
        case AD_OPEN_FAILED:
            qx::androidLogInfo(kLogTag, "onAdOpenFailed");
            delegate->onAdOpenFailed();
            break;
        case AD_CLOSED:
            // The Java flag means "not successful": the line states the success the listener will see.
            qx::androidLogInfo(kLogTag, "onAdClosed. Success: %s", event.value == 0 ? "true" : "false");
            delegate->onAdClosed(event.value > 0);
            break;
        case OFFER_WALL_OPENED:
            qx::androidLogInfo(kLogTag, "onOfferWallOpened");
            delegate->onOfferWallOpened();
            break;
        case OFFER_WALL_CLOSED:
            qx::androidLogInfo(kLogTag, "onOfferWallClosed");
            delegate->onOfferWallClosed();
            break;
        case OFFER_WALL_REWARD_RECEIVED:
            qx::androidLogInfo(kLogTag, "onOfferWallRewardReceived: %d", event.value);
            delegate->onOfferWallRewardReceived(event.value);
            break;
        default:
            break;
    }
}
