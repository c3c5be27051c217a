#pragma once
// The queue between the Java ads helper and the game. The six native methods of com/util/ads/AdsNativeHelper
// post event records from Java threads; update() drains them on the game thread into the delegate, in the
// order posted. Events posted while no delegate is set wait in the queue.
//
// The one lock guards only the queue: the drain takes the whole queue under it and calls the delegate
// without it, so a delegate or listener that calls into Java, which posts back, does not deadlock; an event
// posted during a drain waits for the next one. One instance per process, made on first use by whichever
// thread comes first (thread-safe), never destroyed before exit.

#include <deque>
#include <mutex>

class AdsNativeHelperDelegate;

class AdsNativeHelperAdapter {
public:
    enum EventType {
        AD_OPENED = 1,
        AD_OPEN_FAILED = 2,
        AD_CLOSED = 3,
        OFFER_WALL_OPENED = 4,
        OFFER_WALL_CLOSED = 5,
        OFFER_WALL_REWARD_RECEIVED = 6,
    };
    struct Event {
        int type = 0;
        int value = 0;
    };

    static AdsNativeHelperAdapter* getInstance();

    // Any thread.
    void post(int type, int value);
    // Game thread.
    void setDelegate(AdsNativeHelperDelegate* delegate);
    AdsNativeHelperDelegate* getDelegate() const { return delegate; }
    void update();
    // Records waiting (tests, the host).
    size_t pendingCount();
    // Drops the waiting records (tests).
    void clear();

private:
    AdsNativeHelperAdapter() = default;
    void handle(const Event& event);

    std::mutex mutex;
    std::deque<Event> events;
    AdsNativeHelperDelegate* delegate = nullptr;
};
