#pragma once
// Targeted (one-by-one) touch dispatch.
//
// Rules the game's screens and popups are written against:
//  - Handlers are asked in ascending priority number; at equal priority the most recently registered
//    handler is asked first. A layer registers in its onEnter before its children enter, so its
//    children and popups opened later sit in front of it at equal priority.
//  - Began: a handler claims the touch by returning true. A claiming handler that swallows hides the
//    touch from every later handler; a claiming handler that does not swallow lets it go on.
//  - Moved, ended and cancelled go only to the handlers that claimed that touch, in priority order.
//  - Registrations and removals made while an event is being dispatched take effect after that event:
//    a handler added during a touch never receives that touch; a removed handler is never called
//    again, not even for the rest of the current event.
//  - The delegate object (a Ref) is retained for the duration of each call, so a handler may remove
//    and release itself from inside its own callback. It is NOT retained while registered: a delegate
//    must unregister before it is destroyed (Layer does so on exit).
//  - Each pointer is dispatched on its own; the same Touch object is used from began to ended.
//  - While dispatch is off (during a scene transition) touches are dropped.
//  - While a hold is on (a screen opening once its pictures are decoded, see ScreenOpening.h) touches are
//    kept, and delivered in the order they came once the last hold is released: a tap lands on the screen
//    that opens, as it would have had the screen been built at once, and a second tap cannot open it twice.
//    cancelAllTouches is not held (it ends the pointers already down).
//
// Entry points take view coordinates (design units, origin top-left). Game-thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace qx {

class Event;
class Touch;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    virtual bool ccTouchBegan(Touch* touch, Event* event) {
        (void)touch;
        (void)event;
        return false;
    }
    virtual void ccTouchMoved(Touch* touch, Event* event) {
        (void)touch;
        (void)event;
    }
    virtual void ccTouchEnded(Touch* touch, Event* event) {
        (void)touch;
        (void)event;
    }
    virtual void ccTouchCancelled(Touch* touch, Event* event) {
        (void)touch;
        (void)event;
    }
};

class TouchDispatcher : public Ref {
public:
    TouchDispatcher();
    ~TouchDispatcher() override;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    // Removes the delegate and registers it again at priority (it becomes the newest of that priority).
    void setPriority(int priority, TouchDelegate* delegate);
    bool isDelegateRegistered(TouchDelegate* delegate) const;
    // Priority of a registered delegate; false when it is not registered.
    bool getPriority(TouchDelegate* delegate, int& priority) const;
    size_t getDelegateCount() const;

    void setDispatchEvents(bool dispatch) { _dispatchEvents = dispatch; }
    bool isDispatchEvents() const { return _dispatchEvents; }

    // ---- entry points (view coordinates) -----------------------------------------------------------
    void touchesBegan(int count, const int* ids, const float* xs, const float* ys);
    void touchesMoved(int count, const int* ids, const float* xs, const float* ys);
    void touchesEnded(int count, const int* ids, const float* xs, const float* ys);
    void touchesCancelled(int count, const int* ids, const float* xs, const float* ys);

    void touchBegan(int id, const Vec2& viewPoint);
    void touchMoved(int id, const Vec2& viewPoint);
    void touchEnded(int id, const Vec2& viewPoint);
    void touchCancelled(int id, const Vec2& viewPoint);

    // The same in design (GL) coordinates, origin bottom-left: for the host's scripts and tests.
    void touchBeganGL(int id, const Vec2& glPoint);
    void touchMovedGL(int id, const Vec2& glPoint);
    void touchEndedGL(int id, const Vec2& glPoint);
    void touchCancelledGL(int id, const Vec2& glPoint);
    // Began and ended at one point.
    void tapGL(const Vec2& glPoint, int id = 0);

    // Pointers currently down (began and not yet ended or cancelled).
    size_t getActiveTouchCount() const { return _touches.size(); }
    // Ends every active touch with a cancel to its claimers.
    void cancelAllTouches();

    // Holds the touches from now until releaseTouches of the returned hold (see above). Releasing a hold twice,
    // or one dropped meanwhile, does nothing.
    uint64_t holdTouches();
    void releaseTouches(uint64_t hold);
    bool isHoldingTouches() const { return !_holds.empty(); }
    // Forgets every hold and the touches kept (the director's reset).
    void dropHeldTouches();

private:
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };

    struct Handler {
        TouchDelegate* delegate = nullptr;
        Ref* ref = nullptr;
        int priority = 0;
        bool swallows = false;
        uint64_t order = 0;
        bool removed = false;
        std::vector<int> claimed;  // ids of the touches this handler claimed
        bool hasClaimed(int id) const;
        void dropClaim(int id);
    };
    using HandlerPtr = std::shared_ptr<Handler>;

    struct HeldTouch {
        Phase phase;
        int id;
        float x;
        float y;
    };

    // Keeps the touch while a hold is on, else dispatches it now.
    void dispatch(Phase phase, int id, float x, float y);
    void dispatchNow(Phase phase, int id, float x, float y);
    void dispatchBegan(Touch* touch);
    void dispatchClaimed(Phase phase, Touch* touch);
    void insertSorted(const HandlerPtr& handler);
    HandlerPtr findLive(TouchDelegate* delegate) const;
    void applyPendingChanges();

    std::vector<HandlerPtr> _handlers;  // asking order
    std::vector<HandlerPtr> _pendingAdds;
    std::map<int, Touch*> _touches;  // active pointers, retained
    uint64_t _nextOrder = 1;
    int _dispatchDepth = 0;
    bool _dispatchEvents = true;
    std::set<uint64_t> _holds;
    uint64_t _lastHold = 0;
    std::deque<HeldTouch> _held;
};

}  // namespace qx
