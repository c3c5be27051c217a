/*
 * Turns raw pointer events into calls on registered delegates. The entry points that take
 * coordinates end in dispatch, which queues the event while a hold exists or passes it to
 * dispatchNow. From there a began event goes through dispatchBegan, which records claims, and the
 * later phases go through dispatchClaimed, which reads them. Handler entries are shared between
 * the sorted list and the snapshots a dispatch walks, so a removed flag set inside a callback is
 * seen at once. Changes to the list itself wait until _dispatchDepth is back at zero.
 */
#include "base/TouchDispatcher.h"

#include <algorithm>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Touch.h"

namespace qx {

bool TouchDispatcher::Handler::hasClaimed(int id) const {
    return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
}

void TouchDispatcher::Handler::dropClaim(int id) {
    claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end());
}

TouchDispatcher::TouchDispatcher() = default;

// Drops the map's reference to each pointer still down; claimers get no cancel.
TouchDispatcher::~TouchDispatcher() {
    for (auto& entry : _touches) entry.second->release();
}

// ---- registration ---------------------------------------------------------------------------------

TouchDispatcher::HandlerPtr TouchDispatcher::findLive(TouchDelegate* delegate) const {
    // Flagged entries stay listed until the dispatch unwinds. Skipping them lets a delegate
    // removed in a callback register again in that same callback.
    for (const HandlerPtr& h : _handlers) {
        if (h->delegate == delegate && !h->removed) return h;
    }
    // Waiting entries count as registered, so a second add during one dispatch is refused as well.
    for (const HandlerPtr& h : _pendingAdds) {
        if (h->delegate == delegate && !h->removed) return h;
    }
    return nullptr;
}

void TouchDispatcher::insertSorted(const HandlerPtr& handler) {
    // Lower priority first; within a priority the newest first.
    auto pos = std::find_if(_handlers.begin(), _handlers.end(), [&](const HandlerPtr& h) {
        // Finds the first entry that must come after the new one. With (priority, order) entries
        // (-1, 1), (0, 2), (5, 3), a handler (0, 4) lands before (0, 2). With no match it goes to
        // the end.
        return h->priority > handler->priority || (h->priority == handler->priority && h->order < handler->order);
    });
    _handlers.insert(pos, handler);
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) {
        log("TouchDispatcher::addTargetedDelegate - delegate is null");
        return;
    }
    if (findLive(delegate)) {
        log("TouchDispatcher::addTargetedDelegate - delegate already registered");
        return;
    }
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    // Null when the delegate is not also a Ref; such a delegate is not kept alive during its
    // calls.
    handler->ref = dynamic_cast<Ref*>(delegate);
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    // Taken at registration rather than insertion, so handlers that wait in _pendingAdds keep
    // their rank by age.
    handler->order = _nextOrder++;
    if (_dispatchDepth > 0) {
        _pendingAdds.push_back(handler);
    } else {
        insertSorted(handler);
    }
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    for (HandlerPtr& h : _handlers) {
        // Only flagged here: a dispatch in progress walks its own snapshot and tests this flag
        // before each call.
        if (h->delegate == delegate) h->removed = true;
    }
    for (HandlerPtr& h : _pendingAdds) {
        if (h->delegate == delegate) h->removed = true;
    }
    if (_dispatchDepth == 0) applyPendingChanges();
}

void TouchDispatcher::removeAllDelegates() {
    for (HandlerPtr& h : _handlers) h->removed = true;
    for (HandlerPtr& h : _pendingAdds) h->removed = true;
    if (_dispatchDepth == 0) applyPendingChanges();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    HandlerPtr handler = findLive(delegate);
    if (!handler) {
        log("TouchDispatcher::setPriority - delegate is not registered");
        return;
    }
    bool swallows = handler->swallows;
    // The old entry must be flagged first, or the add would be refused as a duplicate. The new
    // entry starts without claims, so touches this delegate had already claimed no longer reach
    // it.
    removeDelegate(delegate);
    addTargetedDelegate(delegate, priority, swallows);
}

bool TouchDispatcher::isDelegateRegistered(TouchDelegate* delegate) const {
    return delegate && findLive(delegate) != nullptr;
}

bool TouchDispatcher::getPriority(TouchDelegate* delegate, int& priority) const {
    HandlerPtr handler = findLive(delegate);
    // The output argument is left untouched in this case.
    if (!handler) return false;
    priority = handler->priority;
    return true;
}

size_t TouchDispatcher::getDelegateCount() const {
    size_t count = 0;
    // Flagged entries are left out and waiting ones included, so the count inside a callback
    // already matches the list after the dispatch.
    for (const HandlerPtr& h : _handlers) count += h->removed ? 0 : 1;
    for (const HandlerPtr& h : _pendingAdds) count += h->removed ? 0 : 1;
    return count;
}

void TouchDispatcher::applyPendingChanges() {
    // Purge first, then insert in registration order. Entries removed while still waiting are
    // never inserted.
    _handlers.erase(std::remove_if(_handlers.begin(), _handlers.end(), [](const HandlerPtr& h) { return h->removed; }),
                    _handlers.end());
    std::vector<HandlerPtr> adds;
    adds.swap(_pendingAdds);
    for (const HandlerPtr& h : adds) {
        if (!h->removed) insertSorted(h);
    }
}

// ---- dispatch -------------------------------------------------------------------------------------

void TouchDispatcher::dispatch(Phase phase, int id, float x, float y) {
    if (!_holds.empty()) {
        // Whether dispatch is switched on is tested at delivery, not here, so a touch released
        // from the queue while dispatch is off is dropped.
        _held.push_back(HeldTouch{phase, id, x, y});
        return;
    }
    dispatchNow(phase, id, x, y);
}

uint64_t TouchDispatcher::holdTouches() {
    // Ids count up from 1 and are not reset by dropHeldTouches, so a late release of a dropped
    // hold cannot end a newer one.
    _holds.insert(++_lastHold);
    return _lastHold;
}

void TouchDispatcher::releaseTouches(uint64_t hold) {
    if (_holds.erase(hold) == 0) return;
    // A touch delivered here may open another screen, whose hold keeps the rest for after it.
    while (_holds.empty() && !_held.empty()) {
        // Copied and popped before delivery, because a handler may re-enter and change _held.
        const HeldTouch touch = _held.front();
        _held.pop_front();
        dispatchNow(touch.phase, touch.id, touch.x, touch.y);
    }
}

void TouchDispatcher::dropHeldTouches() {
    _holds.clear();
    _held.clear();
}

void TouchDispatcher::dispatchNow(Phase phase, int id, float x, float y) {
    if (!_dispatchEvents) {
        // Pointers lifted while dispatch is off are forgotten, so a later touch with the same id starts clean.
        if (phase == Phase::ENDED || phase == Phase::CANCELLED) {
            auto it = _touches.find(id);
            if (it != _touches.end()) {
                Touch* touch = it->second;
                // The claims go without any callback: claimers hear neither an end nor a cancel.
                _touches.erase(it);
                for (HandlerPtr& h : _handlers) h->dropClaim(id);
                touch->release();
            }
        }
        return;
    }

    ++_dispatchDepth;
    if (phase == Phase::BEGAN) {
        auto it = _touches.find(id);
        if (it != _touches.end()) {
            // The platform lost the end of this pointer: its claimers get a cancel before it begins again.
            Touch* stale = it->second;
            // Erased before the calls so that a nested cancelAllTouches cannot cancel it a second
            // time. The map's reference is released only after the calls.
            _touches.erase(it);
            dispatchClaimed(Phase::CANCELLED, stale);
            // Claims are stored by id alone. They must outlast the cancel, which finds its
            // receivers by them, yet be gone before the new touch begins under the same id.
            for (HandlerPtr& h : _handlers) h->dropClaim(id);
            stale->release();
        }
        Touch* touch = new Touch();
        touch->setTouchInfo(id, x, y);
        _touches[id] = touch;
        // Held for the dispatch: a handler may cancel the touch (a popup it opens cancels every touch down).
        RefPtr<Touch> held(touch);
        dispatchBegan(touch);
    } else {
        auto it = _touches.find(id);
        // Unknown ids are ignored, such as the moves and the end that still arrive for a pointer
        // after cancelAllTouches.
        if (it != _touches.end()) {
            Touch* touch = it->second;
            // Needed for moves too: a handler may cancel the touch, which drops the map's
            // reference during the loop.
            touch->retain();
            touch->setTouchInfo(id, x, y);
            if (phase != Phase::MOVED) {
                // Taken out before the handlers run, so they already see it as no longer active
                // and cannot end it twice.
                _touches.erase(it);
                touch->release();  // the map's reference; ours keeps it alive through the calls
            }
            dispatchClaimed(phase, touch);
            if (phase != Phase::MOVED) {
                for (HandlerPtr& h : _handlers) h->dropClaim(id);
            }
            touch->release();
        }
    }
    // Handlers can start nested dispatches; only the outermost one may change the list.
    if (--_dispatchDepth == 0) applyPendingChanges();
}

void TouchDispatcher::dispatchBegan(Touch* touch) {
    Event event;
    // Copies the pointers, not the entries, so claims recorded through the snapshot land in the
    // registered handlers.
    const std::vector<HandlerPtr> snapshot = _handlers;
    for (const HandlerPtr& h : snapshot) {
        if (h->removed) continue;
        RefPtr<Ref> keep(h->ref);
        bool claimed = h->delegate->ccTouchBegan(touch, &event);
        // Cancelled from inside the handler: the touch has ended, nobody else is asked and nobody keeps it.
        auto active = _touches.find(touch->getID());
        // The second test covers a handler that caused the same id to begin again: the map then
        // holds a different Touch.
        if (active == _touches.end() || active->second != touch) break;
        if (!claimed) continue;
        // Recorded only after the handler returns, so one that cancels the touch inside its own
        // began gets no ccTouchCancelled for it.
        if (!h->removed) h->claimed.push_back(touch->getID());
        // Also reached when the handler removed itself during the call: its claim still hides the
        // touch from the rest.
        if (h->swallows) break;
    }
}

void TouchDispatcher::dispatchClaimed(Phase phase, Touch* touch) {
    Event event;
    const int id = touch->getID();
    const std::vector<HandlerPtr> snapshot = _handlers;
    for (const HandlerPtr& h : snapshot) {
        // Claims are tested again before each call. If a handler cancels the touch during a move,
        // the nested dispatch drops the claims and the remaining handlers get no move after their
        // cancel.
        if (h->removed || !h->hasClaimed(id)) continue;
        RefPtr<Ref> keep(h->ref);
        switch (phase) {
            case Phase::MOVED:
                h->delegate->ccTouchMoved(touch, &event);
                break;
            case Phase::ENDED:
                h->delegate->ccTouchEnded(touch, &event);
                break;
            case Phase::CANCELLED:
                h->delegate->ccTouchCancelled(touch, &event);
                break;
            case Phase::BEGAN:
                break;
        }
        // Nobody behind a swallowing claimer was asked at began, so no later entry can hold this
        // id.
        if (h->swallows) break;
    }
}

void TouchDispatcher::touchesBegan(int count, const int* ids, const float* xs, const float* ys) {
    // The three arrays run in parallel and need count entries each. Every pointer is dispatched
    // completely before the next one starts.
    for (int i = 0; i < count; ++i) dispatch(Phase::BEGAN, ids[i], xs[i], ys[i]);
}

void TouchDispatcher::touchesMoved(int count, const int* ids, const float* xs, const float* ys) {
    for (int i = 0; i < count; ++i) dispatch(Phase::MOVED, ids[i], xs[i], ys[i]);
}

void TouchDispatcher::touchesEnded(int count, const int* ids, const float* xs, const float* ys) {
    for (int i = 0; i < count; ++i) dispatch(Phase::ENDED, ids[i], xs[i], ys[i]);
}

void TouchDispatcher::touchesCancelled(int count, const int* ids, const float* xs, const float* ys) {
    for (int i = 0; i < count; ++i) dispatch(Phase::CANCELLED, ids[i], xs[i], ys[i]);
}

void TouchDispatcher::touchBegan(int id, const Vec2& viewPoint) {
    dispatch(Phase::BEGAN, id, viewPoint.x, viewPoint.y);
}

void TouchDispatcher::touchMoved(int id, const Vec2& viewPoint) {
    dispatch(Phase::MOVED, id, viewPoint.x, viewPoint.y);
}

void TouchDispatcher::touchEnded(int id, const Vec2& viewPoint) {
    dispatch(Phase::ENDED, id, viewPoint.x, viewPoint.y);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& viewPoint) {
    dispatch(Phase::CANCELLED, id, viewPoint.x, viewPoint.y);
}

void TouchDispatcher::touchBeganGL(int id, const Vec2& glPoint) {
    // Converting to view coordinates first sends these calls down the same path as platform
    // touches, holds included.
    touchBegan(id, Director::getInstance()->convertToUI(glPoint));
}

void TouchDispatcher::touchMovedGL(int id, const Vec2& glPoint) {
    touchMoved(id, Director::getInstance()->convertToUI(glPoint));
}

void TouchDispatcher::touchEndedGL(int id, const Vec2& glPoint) {
    touchEnded(id, Director::getInstance()->convertToUI(glPoint));
}

void TouchDispatcher::touchCancelledGL(int id, const Vec2& glPoint) {
    touchCancelled(id, Director::getInstance()->convertToUI(glPoint));
}

void TouchDispatcher::tapGL(const Vec2& glPoint, int id) {
    // While a hold is on, both halves are queued and later delivered in this order.
    touchBeganGL(id, glPoint);
    touchEndedGL(id, glPoint);
}

void TouchDispatcher::cancelAllTouches() {
    std::vector<int> ids;
    // The ids are copied because each cancel erases from _touches, and a handler may end other
    // pointers as well; hence the fresh lookup below.
    for (const auto& entry : _touches) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = _touches.find(id);
        if (it == _touches.end()) continue;
        // Reusing the current point leaves the location unchanged, so getDelta is zero in the
        // cancel callback.
        Vec2 p = it->second->getLocationInView();
        dispatchNow(Phase::CANCELLED, id, p.x, p.y);
    }
}

}  // namespace qx
